/*
 * Gives menu tests a scripted run. SetUp puts the shared statics into a known state, points the
 * MenuHooks at lambdas that write into this fixture, and registers the scenes. A test then loads a
 * screen with Open, drives it with Tap or PressKey, and reads the outcome from the recorded
 * vectors, the store or the widgets. Tap and the look-ups find objects by path, so a screen has to
 * be open first.
 */
#pragma once
// A run with the game manager and a clean store, the menu screens registered under their
// scene names, and fakes for the music, the ambience and the game services that record what
// the menus asked of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/UiSound.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuHooks.h"
#include "game/menus/MenuScreens.h"
#include "game/progression/ProgressionFixture.h"

namespace dirtline::testing {

struct MenuFixture : ProgressionFixture {
    std::vector<std::string> calls;  // what the menus asked of the music, ambience and services
    std::vector<std::pair<std::string, int>> dressed;  // rider looks and bike paints put on the model
    // Read anew on each query, so a test can flip it mid-run. The signIn fake leaves it alone.
    bool signedIn = false;
    // Empty until a menu asks to sign in; the test then calls it with the result it wants. A
    // second request replaces the first.
    std::function<void(bool)> pendingSignIn;
    // Kept apart from `calls`, so Called() does not see leaderboard requests.
    std::vector<std::string> leaderboards;

    void SetUp() override {
        ProgressionFixture::SetUp();
        // Statics outlive a test, so a shape set by one test must not reach the next.
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Screen::requestedWidth = engine::Screen::requestedHeight = 0;
        MainMenuController::screenSizeOfRun.reset();
        engine::AudioListener::volume = 1.0f;
        engine::UiSound::volume = 1.0f;
        MenuHooks::Clear();
        // Stays false even after fadeInMenuMusic has been recorded: the fakes log requests and
        // keep no playing state.
        MenuHooks::menuMusicPlaying = [] { return false; };
        MenuHooks::fadeInMenuMusic = [this] { calls.push_back("fadeInMenuMusic"); };
        MenuHooks::stopMenuMusicImmediate = [this] { calls.push_back("stopMenuMusicImmediate"); };
        MenuHooks::stopMenuMusic = [this] { calls.push_back("stopMenuMusic"); };
        MenuHooks::startAmbience = [this] { calls.push_back("startAmbience"); };
        MenuHooks::stopAmbience = [this] { calls.push_back("stopAmbience"); };
        MenuHooks::isSignedIn = [this] { return signedIn; };
        MenuHooks::signIn = [this](std::function<void(bool)> done) {
            calls.push_back("signIn");
            pendingSignIn = std::move(done);
        };
        MenuHooks::showAchievements = [this] { calls.push_back("showAchievements"); };
        MenuHooks::showLeaderboard = [this](const std::string& id) { leaderboards.push_back(id); };

        RiderModelMaker rider;
        rider.applyRiderLook = [this](engine::GameObject&, int n) { dressed.emplace_back("rider", n); };
        rider.applyBikePaint = [this](engine::GameObject&, int n) { dressed.emplace_back("bike", n); };
        // `rider` is captured by value because the builder runs after SetUp has returned.
        rt.RegisterScene("Main Menu", [rider](engine::Runtime& r) { BuildMainMenuScreen(r, rider); });
        rt.RegisterScene("Difficulty Select", [](engine::Runtime& r) { BuildDifficultySelectScreen(r); });
        rt.RegisterScene("New Level Select", [](engine::Runtime& r) { BuildLevelSelectScreen(r); });
        // Builds nothing, so a test can see that the run arrived here.
        rt.RegisterScene("Loading Scene", [](engine::Runtime&) {});
        rt.Service<engine::InputSystem>();
    }
    void TearDown() override {
        // The hooks hold `this`, so they must go before the fixture is destroyed.
        MenuHooks::Clear();
        engine::Screen::requestedWidth = engine::Screen::requestedHeight = 0;
        MainMenuController::screenSizeOfRun.reset();
        engine::AudioListener::volume = 1.0f;
        engine::UiSound::volume = 1.0f;
        ProgressionFixture::TearDown();
    }

    void Open(const std::string& scene, int frames = 1) {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(rt.LoadSceneNow(scene));
        rt.RunFrames(frames);
    }
    // A touch down and up on the middle of a widget, through the input frame and UI camera.
    void Tap(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* widget = o->GetComponent<engine::UIWidget>();
        ASSERT_NE(widget, nullptr) << path;
        const auto corners = widget->ScreenCorners();
        // Corners 0 and 2 are opposite: (100, 50) and (300, 90) give (200, 70).
        const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
        auto& input = rt.Service<engine::InputSystem>();
        input.Inject(engine::InputEvent::TouchAt(3, engine::InputEvent::TouchDown, at));
        // Press and release each get a frame. The release uses the point worked out before the
        // press, even if the widget has moved.
        rt.RunFrames(1);
        input.Inject(engine::InputEvent::TouchAt(3, engine::InputEvent::TouchUp, at));
        rt.RunFrames(1);
    }
    void PressKey(const std::string& key) {
        auto& input = rt.Service<engine::InputSystem>();
        input.Inject(engine::InputEvent::Key(key, true));
        rt.RunFrames(1);
        input.Inject(engine::InputEvent::Key(key, false));
        rt.RunFrames(1);
    }
    template <class T>
    static T* Get(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static int Int(const std::string& key) { return GameData::Main().GetInt(key); }
    static glm::vec4 ButtonColor(const std::string& path) {
        auto* b = Get<engine::UIButton>(path);
        // No channel of a real colour is -1, so a missing button shows up as a mismatch.
        return b ? b->defaultColor : glm::vec4(-1.0f);
    }
    static glm::vec4 LabelColor(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        auto* l = o ? o->GetComponentInChildren<engine::UILabel>() : nullptr;
        return l ? l->color : glm::vec4(-1.0f);
    }
    // Compares whole names, so "stopMenuMusicImmediate" does not count as "stopMenuMusic". Clear
    // `calls` first to ask only about later steps.
    bool Called(const std::string& what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
};

}  // namespace dirtline::testing
