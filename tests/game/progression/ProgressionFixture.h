#pragma once
// A clean store plus a runtime holding the game manager with the shipped catalogue.
#include <string>

#include "engine/core/Engine.h"
#include "game/progression/GameManager.h"
#include "game/progression/LevelCatalogue.h"
#include "game/savedata/StorageKeys.h"
#include "game/savedata/SaveDataFixture.h"

namespace dirtline::testing {

struct ProgressionFixture : SaveDataFixture {
    engine::Runtime rt;
    GameManager* manager = nullptr;

    void SetUp() override {
        SaveDataFixture::SetUp();
        MarkTransferred();
        manager = rt.CreateObject("GameManager")->AddComponent<GameManager>();
        ASSERT_EQ(GameManager::Instance, manager);
        ASSERT_TRUE(manager->catalogueError.empty()) << manager->catalogueError;
    }

    // The ten challenge keys of a level, in counting order.
    static std::vector<std::string> ChallengeKeys(const std::string& id) {
        std::vector<std::string> keys = {StorageKeys::LevelCompleted(id)};
        for (int d = 1; d <= 3; ++d) {
            keys.push_back(StorageKeys::TargetTrick(id, d));
            keys.push_back(StorageKeys::TrickScore(id, d));
            keys.push_back(StorageKeys::LevelScore(id, d));
        }
        return keys;
    }
    // Marks n challenges done, walking the catalogue from its end and skipping one level.
    static void CompleteChallenges(int n, const std::string& skipLevel = {}) {
        const auto& levels = LevelCatalogue::Levels();
        for (auto it = levels.rbegin(); it != levels.rend() && n > 0; ++it) {
            if (it->identifier == skipLevel) continue;
            for (const std::string& key : ChallengeKeys(it->identifier)) {
                if (n-- <= 0) break;
                GameData::Main().SetInt(key, 1);
            }
        }
    }
};

}  // namespace dirtline::testing
