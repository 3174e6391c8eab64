/*
 * Decides after each scene load whether a ghost belongs there, and if so creates its object and
 * gives it the best run's path and time. The tests on option, replay, scene and rider come before
 * the replay is loaded, so a scene that fails them costs no file work. No pointer is kept between
 * scenes: ghost() looks the object up by name.
 */
#include "game/replay/GhostSpawner.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayLibrary.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/RiderGhost.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {
constexpr const char* kGhostObject = "Ghost Rider";
}

void GhostSpawner::SceneLoaded() {
    // A missing setting reads as 1, so the ghost is on until a 0 is stored.
    if (GameData::Main().GetInt(StorageKeys::ghostEnabled, 1) == 0) return;
    if (const auto* player = runtime_.FindService<ReplayPlayer>(); player && player->active()) return;
    const std::string scene = runtime_.activeSceneName();
    // Searching back from position 0 can only match at the start, making this a prefix test.
    if (scene.rfind("tutorial_", 0) == 0) return;
    engine::GameObject* rider = runtime_.Find("2. Player");
    if (!rider || !rider->GetComponent<bikeState>()) return;
    const std::string path = ReplayLibrary::BestTimePath(ReplayCheck::LevelKey(scene));
    std::string error;
    auto best = ReplayLibrary::LoadPlayable(path, error);
    if (!best) return;  // no best yet, or one from another game version or an edited level: nothing to race
    if (!best->result.finished || best->path.empty()) return;
    auto track = std::make_shared<const RiderPath>(std::move(best->path));
    runtime_.BeginBatch();
    engine::GameObject* o = runtime_.CreateObject(kGhostObject);
    o->AddComponent<RiderGhost>()->Follow(std::move(track), best->result.time, *rider);
    runtime_.EndBatch();
}

RiderGhost* GhostSpawner::ghost() const {
    engine::GameObject* o = runtime_.Find(kGhostObject);
    return o ? o->GetComponent<RiderGhost>() : nullptr;
}

}  // namespace dirtline
