// The in-level screen's rules that need no level: tablets, titles, the message lists.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "game/hud/InGameMenuButtons.h"
#include "game/hud/UIController.h"
#include "game/hud/pauseButtonsController.h"
#include "game/progression/GameManager.h"

namespace dirtline::testing {
namespace {

// Rules of the in-level screen are checked without a level: static functions are called directly,
// and where objects are needed a test builds its own runtime with just those. The screen size and
// the time scale are static and outlive a runtime, so tests set them before use and put them back.
// Objects are created under the names the code looks for, since names decide which control is
// scaled and what a button does.
TEST(UIController, TabletsAreBigAndNotTooLong) {
    struct Case {
        int w, h;
        float dpi;
        bool tablet;
    };
    // Size is the diagonal in inches: 2048 x 1536 has a diagonal of 2560 pixels, and 2560 / 264 is
    // about 9.7. Shape counts too: 2560 x 1280 at 200 dpi is over 14 inches but exactly twice as
    // long as wide, so it fails. A density of 0 gives no size at all and is not a tablet.
    const Case cases[] = {
        {2048, 1536, 264.0f, true},   // 9.7-inch 4:3
        {2732, 2048, 264.0f, true},   // 12.9-inch 4:3
        {1136, 640, 326.0f, false},   // 4-inch phone
        {2436, 1125, 458.0f, false},  // 5.8-inch phone, over 2:1
        {2560, 1280, 200.0f, false},  // big but exactly 2:1
        {1920, 1200, 160.0f, true},   // 14-inch 16:10
        {1280, 720, 0.0f, false},     // unknown density
    };
    for (const Case& c : cases) EXPECT_EQ(UIController::IsTablet(c.w, c.h, c.dpi), c.tablet) << c.w << "x" << c.h;
}

TEST(UIController, ATabletScalesTheControlsWhenTheScreenIsMade) {
    struct Case {
        int w, h;
        float dpi;
        bool handheld, tablet;
    };
    // A desktop window measures as a large tablet at a monitor's dpi, but is not held in the hand.
    const Case cases[] = {{2048, 1536, 264.0f, true, true}, {1136, 640, 326.0f, true, false},
                          {1280, 720, 96.0f, false, false}, {1024, 768, 96.0f, false, false}};
    for (const Case& sc : cases) {
        const bool tablet = sc.tablet;
        SCOPED_TRACE(sc.w);
        engine::Runtime rt;
        // The screen is described before the controller is added, because the scaling happens
        // while it is being added: no frame is run before the checks. The controls must exist by
        // then for the same reason.
        engine::Screen::width = sc.w;
        engine::Screen::height = sc.h;
        engine::Screen::dpi = sc.dpi;
        engine::Screen::handheld = sc.handheld;
        engine::GameObject* score = rt.CreateObject("levelScore");
        // A scale other than 1 shows that a screen which is no tablet leaves the control as it was
        // set, here at 2, and does not reset it to 1.
        score->transform().SetLocalScale(glm::vec3(2.0f));
        std::vector<engine::GameObject*> controls;
        for (const char* n : {"Sprite (joystick_outer)", "Sprite (trick_modifier_ONE)", "Sprite (pump_button)",
                              "Sprite (spin_button)"})
            controls.push_back(rt.CreateObject(n));
        engine::GameObject* restart = rt.CreateObject("Sprite (restart_button)");
        rt.CreateObject("UI Root")->AddComponent<UIController>();
        EXPECT_EQ(score->transform().localScale(), glm::vec3(tablet ? 1.5f : 2.0f));
        EXPECT_EQ(restart->transform().localScale(), glm::vec3(tablet ? 0.7f : 1.0f));
        for (engine::GameObject* c : controls) EXPECT_EQ(c->transform().localScale(), glm::vec3(tablet ? 0.6f : 1.0f)) << c->name;
        // Ends this runtime before the next row makes its own.
        rt.Shutdown();
    }
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Screen::dpi = 96.0f;
    engine::Screen::handheld = false;
}

// The in-level menu's own buttons: resume lets the game run on, the menu button leaves for the
// screen the level was started from; any other name does nothing.
TEST(InGameMenuButtons, ResumeRunsTheGameOnAndMenuLeavesThroughTheLoadingScene) {
    engine::Runtime rt;
    auto* gm = rt.CreateObject("GameManager")->AddComponent<GameManager>();
    int loads = 0;
    // The counter goes up when the scene is built, so it tells whether the load really took place.
    rt.RegisterScene("Loading Scene", [&](engine::Runtime&) { ++loads; });
    rt.CreateObject("UI Root")->AddComponent<UIController>();
    // All three buttons have the same component; only the object's name tells it what to do.
    auto button = [&](const char* name) { return rt.CreateObject(name)->AddComponent<InGameMenuButtons>(); };
    auto* resume = button("1. Resume Button");
    auto* menu = button("4. Menu Button");
    auto* other = button("2. Restart Button");
    rt.RunFrames(1);
    gm->PreviousScene = "New Level Select";
    // A marker value: it stays as long as no button has asked for a level.
    gm->levelToLoad = "unchanged";

    engine::Time::timeScale = 0.0f;
    gm->isPaused = true;
    // The name of this one is not handled, so the game must stay paused.
    other->OnClick();
    rt.RunFrames(1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(gm->isPaused);
    resume->OnClick();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(gm->isPaused);
    EXPECT_EQ(gm->levelToLoad, "unchanged");

    engine::Time::timeScale = 0.0f;
    // Leaving has to start time again as well, or the next screen would open with the clock
    // standing still.
    menu->OnClick();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The destination goes to the manager, while the scene opened first is the loading scene,
    // counted below.
    EXPECT_EQ(gm->levelToLoad, "New Level Select");
    rt.RunFrames(1);
    EXPECT_EQ(loads, 1);
    rt.Shutdown();
}

// Both lookups answer an unknown name with an empty string: there are titles for tutorials 1 to 5
// only, and a label has no handler.
TEST(UIController, TutorialTitlesAndButtonHandlersByName) {
    EXPECT_EQ(UIController::TutorialTitle("tutorial_1"), "1/5. PUMPING");
    EXPECT_EQ(UIController::TutorialTitle("tutorial_5"), "5/5. GRINDS & MANUALS");
    EXPECT_EQ(UIController::TutorialTitle("tutorial_6"), "");
    EXPECT_EQ(UIController::TutorialTitle("1_starter"), "");
    EXPECT_EQ(pauseButtonsController::HandlerFor("tutorialSelectButton"), "MainMenuButtonPressed");
    EXPECT_EQ(pauseButtonsController::HandlerFor("restartButtonLarge"), "RestartButtonPressed");
    EXPECT_EQ(pauseButtonsController::HandlerFor("Label"), "");
}

// Every praise and every taunt comes up, the first and last of each list included; an unknown
// challenge type shows nothing.
TEST(UIController, RandomMessagesReachEveryEntryAndUnknownChallengesShowNothing) {
    engine::Runtime rt;
    rt.CreateObject("GameManager")->AddComponent<GameManager>();
    auto* ui = rt.CreateObject("UI Root")->AddComponent<UIController>();
    rt.RunFrames(1);
    // The ends of each list are pinned because they are what a random index that is off by one
    // would miss.
    ASSERT_EQ(ui->positiveMessages.front(), "Hell yeah!");
    ASSERT_EQ(ui->positiveMessages.back(), "Psyched!");
    ASSERT_EQ(ui->negativeMessages.front(), "Not cool!");
    ASSERT_EQ(ui->negativeMessages.back(), "Stacked it!");
    std::set<std::string> praise, taunts;
    // The sets keep one copy of each message. With twenty equally likely entries, the chance of
    // missing a given one in 2000 draws is 0.95 to the power 2000, practically nothing.
    for (int i = 0; i < 2000; ++i) {
        praise.insert(ui->RandomPositiveMessage());
        taunts.insert(ui->RandomNegativeMessage());
    }
    // Comparing whole sets also fails if a message came up that is not in the list.
    EXPECT_EQ(praise, std::set<std::string>(ui->positiveMessages.begin(), ui->positiveMessages.end()));
    EXPECT_EQ(taunts, std::set<std::string>(ui->negativeMessages.begin(), ui->negativeMessages.end()));

    // 0 and 4 lie on either side of the known types; neither may show a message or leave one
    // waiting in the queue. Type 3 then shows that a known one does come up.
    ui->ChallengeTextTweenIn(0);
    ui->ChallengeTextTweenIn(4);
    EXPECT_FALSE(ui->topTextVisible);
    EXPECT_TRUE(GameManager::Instance->messageQueue.empty());
    ui->ChallengeTextTweenIn(3);
    EXPECT_TRUE(ui->topTextVisible);
    rt.Shutdown();
}

}  // namespace
}  // namespace dirtline::testing
