#pragma once
// The test track opened in a runtime for a benchmark that drives the bike itself: the game's
// named buttons and axes are unbound, so only the benchmark's own input reaches the bike.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "game/scenes/LevelScene.h"

namespace bench {

// False, with the reason in error, when the track cannot be read or opened.
inline bool OpenTestTrack(engine::Runtime& runtime, std::string& error) {
    auto& input = runtime.Service<engine::InputSystem>();
    for (const char* b : {"Pump", "Restart", "JoypadTrickModifier"}) input.bindings.buttons[b] = {};
    for (const char* a : {"Rotate", "360"}) input.bindings.axes[a] = {};
    const std::string scene = dirtline::RegisterLevelFile(runtime, dirtline::LevelFilePath("test_track"), error);
    if (scene.empty()) return false;
    if (!runtime.LoadSceneNow(scene)) {
        error = "the test track's scene did not open";
        return false;
    }
    return true;
}

}  // namespace bench
