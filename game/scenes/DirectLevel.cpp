#include "game/scenes/DirectLevel.h"

#include "game/progression/GameManager.h"
#include "game/progression/LevelCatalogue.h"
#include "game/savedata/GameData.h"

namespace dirtline {

void PrepareDirectLevel(engine::Runtime& runtime, const std::string& level) {
    if (!GameManager::Instance) {
        runtime.BeginBatch();
        runtime.CreateObject("GameManager")->AddComponent<GameManager>();
        runtime.EndBatch();
    }
    // The same store the start-up scene would have left: older values transferred, the file read.
    GameData::Prepare();
    GameManager* manager = GameManager::Instance;
    if (!manager) return;
    for (const LevelCatalogue::Level& entry : LevelCatalogue::Levels())
        if (level == entry.identifier || level == entry.sceneName) {
            manager->levelIdentifier = entry.identifier;
            manager->SetCurrentChallenges(entry.identifier);
            return;
        }
}

}  // namespace dirtline
