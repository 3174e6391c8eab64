#pragma once
// A whole game on a data folder of its own: a fresh folder per test, empty preferences, a fresh
// game-data store, and (unless a test makes its own) a runtime with every game scene. What the
// game tests share, so each can say only what its scenario adds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/savedata/GameData.h"
#include "game/scenes/GameScenes.h"
#include "tests/TestFolder.h"

namespace dirtline {

struct GameFolderFixture : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Runtime> rt;

    // label names the folder ("flow", "keys", ...); makeRuntime false leaves rt to the test.
    void SetUpGame(const std::string& label, bool makeRuntime = true) {
        engine::Log::SetEchoToStderr(false);
        dir = FreshTestFolder(label);
        engine::Application::persistentDataPath = dir.string();
        prefs = std::make_unique<engine::PreferenceStore>((dir / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        GameData::Main() = GameData{};
        if (!makeRuntime) return;
        rt = std::make_unique<engine::Runtime>();
        RegisterGameScenes(*rt);
    }
    // The game's own key and pad bindings (Space pumps, R restarts, ...).
    void UseGameBindings() {
        std::string why;
        auto bindings = engine::InputBindings::Load(engine::ContentFolder::Path("input.json"), why);
        ASSERT_TRUE(bindings) << why;
        input().bindings = *bindings;
    }
    void TearDown() override {
        rt.reset();
        GameData::Main() = GameData{};
        engine::PlayerPrefs::Use(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::Log::SetEchoToStderr(true);
    }
    engine::InputSystem& input() { return rt->Service<engine::InputSystem>(); }
};

}  // namespace dirtline
