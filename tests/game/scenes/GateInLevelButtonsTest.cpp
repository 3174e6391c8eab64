// The level's own buttons in a real level, pressed as a player presses them: the on-screen
// pause and help buttons (and their keys), the pause and crash panels' buttons, and the game
// going to the background.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/VirtualButton.h"
#include "engine/ui/UI.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

// Counts the restart messages the level root receives.
struct ResetCounter : engine::Component {
    int resets = 0;
    // Registers the handler under the message name, so a "Reset" message sent to the object ends
    // up in the counter.
    ResetCounter() { Answers("Reset", &ResetCounter::Reset); }
    void Reset() { ++resets; }
};

// A run on the test track with a GameManager, plus the lookups and taps the tests share. The
// pointers are borrowed from the scene and stay null when an object isn't found, so a test must
// check ready() before using them.
struct ButtonsRun : LevelRun {
    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    ResetCounter* levelResets = nullptr;

    // The callback handed to LevelRun creates the GameManager, so its Instance can be picked up in
    // the body.
    ButtonsRun()
        : LevelRun("test_track", [] { engine::Runtime::Current().CreateObject("GameManager")->AddComponent<GameManager>(); }) {
        gm = GameManager::Instance;
        if (engine::GameObject* root = engine::GameObject::Find("UI Root")) ui = root->GetComponent<UIController>();
        if (engine::GameObject* level = engine::GameObject::Find("Level")) levelResets = level->AddComponent<ResetCounter>();
        auto& bindings = runtime.Service<engine::InputSystem>().bindings;
        // Both names get an entry with nothing bound to it; the tests press them by name, not
        // through a physical key.
        for (const char* b : {"Pause", "Help"}) bindings.buttons[b] = {};
        Frames(2);
    }
    bool ready() const { return ok() && gm && ui && levelResets; }
    // The named object must exist. One without a UIPanel counts as off.
    bool panelOn(const char* name) const {
        auto* panel = engine::GameObject::Find(name)->GetComponent<engine::UIPanel>();
        return panel && panel->enabled();
    }
    // The region is x, y, width and height in pixels: (100, 40, 60, 20) has its centre at (130,
    // 50).
    static glm::vec2 KitCentre(const char* button) {
        const glm::vec4 r = engine::GameObject::Find(button)->GetComponent<engine::VirtualButton>()->PixelRegion();
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }
    // Panel buttons are placed in the UI's world space, so their position has to be converted to
    // the screen. It is read at the moment of the tap, which matters while a panel is sliding.
    static glm::vec2 PanelButtonCentre(const char* button) {
        auto* root = engine::GameObject::Find("UI Root")->GetComponent<engine::UIRoot>();
        return root->WorldToScreen(engine::GameObject::Find(button)->transform().position());
    }
    // Down and up go in separate frames, so the game sees a press and then a release. A second
    // finger number lets a test hold one button while it taps another.
    void Tap(glm::vec2 at, int finger = 1) {
        Send(engine::InputEvent::TouchAt(finger, engine::InputEvent::TouchDown, at));
        Frames(1);
        Send(engine::InputEvent::TouchAt(finger, engine::InputEvent::TouchUp, at));
        Frames(1);
    }
    void TapKit(const char* button) { Tap(KitCentre(button)); }
    void TapPanel(const char* button) { Tap(PanelButtonCentre(button)); }
    // The manager's flag and the stopped clock must agree; either one alone doesn't count as
    // paused.
    bool paused() const { return gm->isPaused && engine::Time::timeScale == 0.0f; }
};

TEST(GateInLevelButtons, PauseResumeThenACrashAndOneRestartFromItsPanel) {
    ButtonsRun run;
    ASSERT_TRUE(run.ready());
    const glm::vec3 start = run.player->transform().position();
    run.StartRun();
    ASSERT_TRUE(run.state->isActive);

    run.TapKit("Pause button");
    EXPECT_TRUE(run.paused());
    EXPECT_TRUE(run.ui->overlayActive);
    EXPECT_TRUE(run.panelOn("Pause Buttons"));
    EXPECT_FALSE(run.gm->inGameButtonsEnabled);
    const float heldAt = run.x();
    const float gameTime = engine::Time::time;
    run.Frames(30);  // the panel slides in on real time
    EXPECT_EQ(run.x(), heldAt) << "nothing moves while paused";
    EXPECT_EQ(engine::Time::time, gameTime);

    run.TapPanel("resumeButton");
    EXPECT_FALSE(run.gm->isPaused);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Time runs again right after the tap, while the overlay, the panel and the in-game buttons
    // are checked only after these frames.
    run.Frames(30);
    EXPECT_FALSE(run.ui->overlayActive);
    EXPECT_FALSE(run.panelOn("Pause Buttons"));
    EXPECT_TRUE(run.gm->inGameButtonsEnabled);
    EXPECT_GT(run.x(), heldAt) << "the ride goes on";

    // Coasting ends in a crash for going too slow; its panel offers the restart.
    ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 60 * 8));
    run.Frames(40);
    ASSERT_TRUE(run.ui->overlayActive);
    run.TapKit("Pause button");
    EXPECT_FALSE(run.gm->isPaused) << "no pause over the crash";
    // Still zero after the pause, the resume and the crash, so the count of 1 below comes from the
    // panel's restart alone.
    EXPECT_EQ(run.levelResets->resets, 0);

    // A double tap on the panel's restart restarts once.
    run.TapPanel("restartButtonLarge");
    // The first tap has already run two frames when this one starts, so the restart must have
    // taken effect and the second tap must not add another.
    run.TapPanel("restartButtonLarge");
    EXPECT_EQ(run.levelResets->resets, 1);
    EXPECT_FALSE(run.state->hasCrashed);
    EXPECT_FALSE(run.state->isActive);
    EXPECT_LT(glm::length(run.player->transform().position() - start), 1e-3f) << "the bike is back at the start";
    // A request still waiting here would restart the next run as soon as it began.
    EXPECT_FALSE(run.input->TakeRestartRequest()) << "the bike took the restart";

    run.Frames(30);
    run.StartRun();
    EXPECT_TRUE(run.state->isActive) << "the next run is not restarted again";
    EXPECT_GT(run.body->velocity.x, 4.0f);
}

// Each press from a fresh level in play; "nothing" means time runs and no panel comes up.
TEST(GateInLevelButtons, PauseAndHelpComeUpOnlyInPlayWithNoPanelUp) {
    struct Case {
        const char* name;
        // Runs first and brings the level into the state under test; press follows with no frames
        // in between unless before runs some itself.
        std::function<void(ButtonsRun&)> before;
        std::function<void(ButtonsRun&)> press;
        bool pauses;
        const char* panel;  // the panel shown, when it pauses
    };
    auto none = [](ButtonsRun&) {};
    auto tapPause = [](ButtonsRun& r) { r.TapKit("Pause button"); };
    auto tapHelp = [](ButtonsRun& r) { r.TapKit("Help Button"); };
    // Builds a press and release of the named button. The pointer is captured by value, which
    // holds because the callers pass string literals.
    auto key = [](const char* button) {
        return [button](ButtonsRun& r) {
            r.Send(engine::InputEvent::Press(button));
            r.Frames(1);
            r.Send(engine::InputEvent::Release(button));
            r.Frames(1);
        };
    };
    auto escape = [](ButtonsRun& r) {
        r.Send(engine::InputEvent::Key("escape", true));
        r.Frames(1);
        r.Send(engine::InputEvent::Key("escape", false));
        r.Frames(1);
    };
    // Goes to the background and comes back. The checks run after the return, so a pause must
    // outlast it: coming back to the game doesn't resume the ride.
    auto background = [](ButtonsRun& r) {
        r.runtime.SetApplicationPaused(true);
        r.Frames(1);
        r.runtime.SetApplicationPaused(false);
        r.Frames(1);
    };
    // Sets only the flag instead of riding into a crash, so the case tests whether the buttons
    // heed the state itself.
    auto crashed = [](ButtonsRun& r) { r.state->hasCrashed = true; };
    auto finished = [](ButtonsRun& r) { r.state->hasFinishedLevel = true; };
    auto helpUp = [&](ButtonsRun& r) {
        r.TapKit("Help Button");
        ASSERT_TRUE(r.paused());
        // Gives the help panel time to come up before the next press.
        r.Frames(20);
    };
    const std::vector<Case> cases = {
        {"pause button", none, tapPause, true, "Pause Buttons"},
        {"pause key", none, key("Pause"), true, "Pause Buttons"},
        {"escape", none, escape, true, "Pause Buttons"},
        {"to the background", none, background, true, "Pause Buttons"},
        {"help button", none, tapHelp, true, "Trick Display Panel"},
        {"help key", none, key("Help"), true, "Trick Display Panel"},
        {"pause after a crash", crashed, tapPause, false, nullptr},
        {"help after a crash", crashed, tapHelp, false, nullptr},
        {"background after a crash", crashed, background, false, nullptr},
        {"pause after the finish", finished, tapPause, false, nullptr},
        {"help after the finish", finished, key("Help"), false, nullptr},
        {"background after the finish", finished, background, false, nullptr},
        {"help with the restart button held",
         none,
         [](ButtonsRun& r) {
             // Finger 2 goes down on the restart button and is never lifted, so the button is
             // still held when finger 1 taps help.
             r.Send(engine::InputEvent::TouchAt(2, engine::InputEvent::TouchDown, ButtonsRun::KitCentre("Restart button")));
             r.TapKit("Help Button");
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonsRun run;
        ASSERT_TRUE(run.ready());
        // The level settles without StartRun, so pause and help must already work before the ride
        // has been started.
        run.Frames(20);
        c.before(run);
        c.press(run);
        EXPECT_EQ(run.paused(), c.pauses);
        // The overlay flag must follow the pause in both directions: an overlay without a pause is
        // as wrong as a pause without one.
        EXPECT_EQ(run.ui->overlayActive, c.pauses);
        if (c.panel) {
            EXPECT_TRUE(run.panelOn(c.panel));
        }
        // Both panels are checked, since a refused press must not bring up the other one either.
        if (!c.pauses) {
            EXPECT_FALSE(run.panelOn("Pause Buttons"));
            EXPECT_FALSE(run.panelOn("Trick Display Panel"));
        }
    }

    // With the help panel up, neither pause nor the background puts the pause panel over it.
    for (const auto& press : std::vector<std::function<void(ButtonsRun&)>>{tapPause, escape, background}) {
        ButtonsRun run;
        ASSERT_TRUE(run.ready());
        run.Frames(20);
        helpUp(run);
        press(run);
        // Still paused also means that pause and escape don't act as a toggle here: neither one
        // resumes the game from under the help panel.
        EXPECT_TRUE(run.paused());
        EXPECT_FALSE(run.panelOn("Pause Buttons"));
        EXPECT_TRUE(run.panelOn("Trick Display Panel"));
    }
}

}  // namespace
}  // namespace dirtline::testing
