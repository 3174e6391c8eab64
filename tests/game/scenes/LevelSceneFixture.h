#pragma once
// A headless run of a level scene with scripted input, stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "game/controls/inputManager.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/LevelScene.h"

namespace dirtline::testing {

struct LevelRun {
    engine::Runtime runtime;
    engine::GameObject* player = nullptr;
    bikeState* state = nullptr;
    bikeController* controller = nullptr;
    inputManager* input = nullptr;
    engine::Rigidbody* body = nullptr;

    // before runs after the saved data is cleared and before the scene is built.
    explicit LevelRun(const std::string& level = "test_track", const std::function<void()>& before = {}) {
        engine::Time::Reset();
        // Saves made during the run go to a folder of this test program, never the working folder.
        const auto folder = std::filesystem::temp_directory_path() / ("dirtline-level-run-" + std::to_string(::getpid()));
        if (engine::Application::persistentDataPath.empty() || engine::Application::persistentDataPath == folder.string()) {
            std::filesystem::remove_all(folder);  // what an earlier run saved
            std::filesystem::create_directories(folder);
            engine::Application::persistentDataPath = folder.string();
        }
        // Every run starts from empty saved data, whatever ran before it: no game data and no
        // preferences (the older values that reads fall back on before the transfer).
        GameData::Main() = GameData{};
        engine::PlayerPrefs::DeleteAll();
        if (before) before();
        auto& bindings = runtime.Service<engine::InputSystem>().bindings;
        for (const char* b : {"Pump", "Restart", "JoypadTrickModifier"}) bindings.buttons[b] = {};
        for (const char* a : {"Rotate", "360"}) bindings.axes[a] = {};
        std::string error;
        const std::string scene = RegisterLevelFile(runtime, LevelFilePath(level), error);
        EXPECT_EQ(scene, level) << error;
        EXPECT_TRUE(runtime.LoadSceneNow(scene));
        player = engine::GameObject::Find("2. Player");
        if (!player) return;
        state = player->GetComponent<bikeState>();
        controller = player->GetComponent<bikeController>();
        input = player->GetComponent<inputManager>();
        body = player->GetComponent<engine::Rigidbody>();
    }
    ~LevelRun() { runtime.Shutdown(); }
    bool ok() const { return state && controller && input && body; }

    void Send(engine::InputEvent e) { runtime.Service<engine::InputSystem>().Inject(std::move(e)); }
    void Pump(bool down) { Send(down ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump")); }
    void Tilt(float x) { Send(engine::InputEvent::Tilt(x)); }
    void Restart() {
        Send(engine::InputEvent::Press("Restart"));
        Frames(1);
        Send(engine::InputEvent::Release("Restart"));
        Frames(1);
    }
    void Frames(int n) { runtime.RunFrames(n); }
    // Steps frames until the condition holds, at most maxFrames; returns whether it held.
    template <class F> bool RunUntil(F&& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runtime.Frame(1.0 / 60.0);
        }
        return done();
    }
    // Starts the run with a short pump press and waits for the start push to be under way.
    void StartRun() {
        Frames(5);
        Pump(true);
        Frames(2);
        Pump(false);
        Frames(40);
    }
    // Rides on, pumping whenever slower than speed, until the bike passes x.
    bool RideTo(float targetX, float speed, int maxFrames = 60 * 30) {
        bool pumping = false;
        const bool ok = RunUntil(
            [&] {
                const bool want = body->velocity.x < speed;
                if (want != pumping) Pump(want);
                pumping = want;
                return x() >= targetX || state->hasCrashed;
            },
            maxFrames);
        if (pumping) Pump(false);
        return ok && !state->hasCrashed;
    }
    float x() const { return player->transform().position().x; }
    bool anyWheelDown() const { return !state->fwInAir || !state->bwInAir; }
    bool allFourInAir() const { return state->fwInAir && state->bwInAir && state->fpInAir && state->bpInAir; }
};

}  // namespace dirtline::testing
