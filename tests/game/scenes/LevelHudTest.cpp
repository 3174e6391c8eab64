// The in-level screen of a real level: the top text and its backlog, the panels and their
// buttons on real time, the time-scale ramps, the restart, and the tutorial looks.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <map>
#include <set>

#include "engine/core/Application.h"
#include "engine/platform/PreferenceStore.h"

#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/hud/UIController.h"
#include "game/menus/UnitAnchor.h"
#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/trick-catalogue/TrickCatalogue.h"
#include "game/tricks/ScoreController.h"
#include "game/tricks/TrickLineText.h"
#include "game/tricks/TrickLineTextBuilder.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

// The run's saves go to a folder of its own.
struct TempDataFolder {
    std::filesystem::path folder;
    std::unique_ptr<engine::PreferenceStore> prefs;
    TempDataFolder() {
        folder = std::filesystem::temp_directory_path() / ("dirtline-hud-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::persistentDataPath = folder.string();
        prefs = std::make_unique<engine::PreferenceStore>((folder / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
    }
    ~TempDataFolder() {
        engine::PlayerPrefs::Use(nullptr);
        engine::Application::persistentDataPath.clear();
        std::filesystem::remove_all(folder);
    }
};

struct HudRun : TempDataFolder, LevelRun {
    GameManager* gm = nullptr;
    UIController* ui = nullptr;

    // setup runs on the game manager before the level is built.
    explicit HudRun(const std::function<void(GameManager&)>& setup = {}, const std::string& level = "test_track",
                    int startFrames = 2)
        : LevelRun(level, [&setup] {
              auto* manager = engine::Runtime::Current().CreateObject("GameManager")->AddComponent<GameManager>();
              if (setup) setup(*manager);
          }) {
        gm = GameManager::Instance;
        if (engine::GameObject* root = engine::GameObject::Find("UI Root")) ui = root->GetComponent<UIController>();
        Frames(startFrames);  // the scene starts
    }
    bool ready() const { return ok() && gm && ui && ui->topTextLabel; }
    const std::string& shown() const { return ui->topTextLabel->text; }
    bool panelOn(const char* name) const {
        auto* panel = engine::GameObject::Find(name)->GetComponent<engine::UIPanel>();
        return panel && panel->enabled();
    }
    // The pause button's work: the panel, then time stopped and the game paused.
    void Pause() {
        ui->PauseTweenIn();
        ui->StopTime();
        gm->isPaused = true;
    }
    static bool Shown(const char* button) {
        auto* b = engine::GameObject::Find(button)->GetComponent<engine::UIButton>();
        return b && b->enabled();
    }
    static bool Clickable(const char* button) {
        auto* c = engine::GameObject::Find(button)->GetComponent<engine::UIBoxCollider>();
        return c && c->enabled();
    }
    static glm::vec4 LabelColour(const char* button) {
        return engine::GameObject::Find(button)->GetComponentInChildren<engine::UILabel>(true)->color;
    }
    static glm::vec3 At(const char* name) { return engine::GameObject::Find(name)->transform().position(); }
};

TEST(LevelHud, TheLevelScreenHasEveryPartAndTheGameTalksToIt) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    UIController& ui = *run.ui;
    for (void* part : std::initializer_list<void*>{
             ui.levelScoreObject, ui.joystickOuter, ui.joystickInner, ui.pump_button, ui.help_button_in_game,
             ui.help_button_in_game_pressed, ui.pause_button, ui.pause_button_pressed, ui.restart_button, ui.spin_button,
             ui.button_One_Up_Sprite, ui.button_One_Down_Sprite, ui.spinButtonSprite, ui.spinButtonSpritePressed,
             ui.restart_button_large, ui.resume_button, ui.level_select_button, ui.next_level_button,
             ui.skip_tutorial_button, ui.tutorial_select_button, ui.restartTutorialButton, ui.nextTutorialButton,
             ui.helpButton_VC, ui.pauseButton_VC, ui.trickHowToPanel, ui.trickHowToTween, ui.cheerNoise, ui.middleText,
             ui.middleTextStartPos, ui.middleTextEndPos, ui.topTextTween, ui.topTextBackground, ui.challengePanel,
             ui.challengeNotificationObjTween, ui.challengeUnlockHeadline, ui.challengeUnlockDetails,
             ui.pauseButtonsPanel, ui.pauseButtonsPanel_start, ui.pauseButtonsPanel_end, ui.trickList, ui.trickList_end,
             ui.scoreText, ui.levelScore, ui.challengeText_In, ui.inputManager_, ui.bikeState_, ui.alphaTween,
             ui.fadeOutSprite})
        EXPECT_NE(part, nullptr);
    EXPECT_EQ(ui.positiveMessages.size(), 21u);
    EXPECT_EQ(ui.negativeMessages.size(), 29u);
    EXPECT_FALSE(ui.isTutorialLevel);
    // Tutorial art goes as a level starts.
    EXPECT_EQ(engine::GameObject::Find("Tutorial Panel"), nullptr);
    EXPECT_EQ(ui.tutorialPanel, nullptr);
    EXPECT_NE(run.ui->GetComponent<TrickLineText>(), nullptr);
    // A level starts in the pause configuration.
    for (const char* b : {"resumeButton", "levelSelectButton", "nextLevelButton"}) EXPECT_TRUE(HudRun::Shown(b)) << b;
    for (const char* b : {"restartButtonLarge", "skipTutorialButton", "tutorialSelectButton", "restartTutorialButton",
                          "nextTutorialButton"})
        EXPECT_FALSE(HudRun::Shown(b)) << b;
    // The finish, the challenges and the score controller reach the screen.
    auto* end = run.player->GetComponent<EndOfLevelController>();
    auto* bike = run.player->GetComponent<bikeState>();
    ui.overlayActive = true;
    end->EndOfLevel();
    EXPECT_FALSE(bike->hasFinishedLevel) << "a panel covering play holds the finish back";
    ui.overlayActive = false;
    run.player->GetComponent<challengeController>()->challengeTextTweenIn(2);
    run.player->GetComponent<ScoreController>()->topTextTweenIn("New high score!", 0.4f);
    EXPECT_TRUE(ui.topTextVisible);
    ASSERT_EQ(run.gm->messageQueue.size(), 1u);
    EXPECT_EQ(run.gm->messageQueue[0].first, "New high score!");
    run.Frames(2);
    EXPECT_EQ(run.shown(), "Level score destroyed!");
}

// The level's own line label shows at most two rows; a line too long for them keeps its end,
// the newest tricks, after "... ", and never loses them to the row limit.
TEST(LevelHud, ALongTrickLineShowsItsNewestTricksAfterDots) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    auto* text = run.ui->GetComponent<TrickLineText>();
    ASSERT_NE(text, nullptr);
    engine::UILabel& label = *text->trickList;
    auto segment = [](int spins, std::vector<int> ids) {
        std::vector<Trick> tricks;
        for (int id : ids) tricks.push_back(*TrickCatalogue::Find(id));
        return TrickSegment(0, 1, spins, tricks, true);
    };
    const TrickLine finished = {segment(2, {24, 15}), segment(1, {9, 6}), segment(3, {20, 13}), segment(1, {22, 16})};
    const TrickSegment newest = segment(2, {18, 34});
    const std::string whole = TrickLineTextBuilder::Compose(finished, newest);
    ASSERT_GT(whole.size(), 150u);
    text->CreateCurrentTrickText(newest, finished);
    const std::vector<std::string> rows = label.WrappedLines();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 2u);
    EXPECT_EQ(label.text.rfind("... ", 0), 0u) << label.text;
    EXPECT_NE(rows.back().find("decade"), std::string::npos) << "the newest trick is on screen";
    EXPECT_EQ(label.maxLineCount, 2) << "the label keeps its own limit";

    // A short line is shown whole.
    text->CreateCurrentTrickText(segment(0, {15}), {});
    EXPECT_EQ(label.text, " backflip table");
}

// OKAY tapped twice, at once or while the card slides away, ends the level once.
TEST(LevelHud, TheUnlockCardsOkayEndsTheLevelOnce) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.ui->UnlockMessageTweenIn("FLOW LEVELS UNLOCKED!", "details");
    run.Frames(30);
    engine::GameObject* okay = engine::GameObject::Find("Okay Button");
    ASSERT_NE(okay, nullptr);
    okay->SendMessage("OnClick");
    ASSERT_TRUE(run.ui->overlayActive);
    ASSERT_TRUE(run.gm->messageQueue.empty()) << "the praise of the end-of-level panel is under way";
    EXPECT_FALSE(HudRun::Clickable("Okay Button")) << "guarded against a double tap";
    okay->SendMessage("OnClick");
    run.Frames(15);
    okay->SendMessage("OnClick");
    EXPECT_TRUE(run.gm->messageQueue.empty()) << "no second end-of-level panel";

    // The next card takes its OKAY again.
    run.Frames(60);
    run.ui->UnlockMessageTweenIn("AM LEVELS UNLOCKED!", "details");
    EXPECT_TRUE(run.ui->unlockCardWaiting);
    okay->SendMessage("OnClick");
    EXPECT_FALSE(run.ui->unlockCardWaiting);
}

// Three messages in one frame: one at a time, in order, each 1.8 s plus its own delay after the
// previous one began to show; the line is held while the unlock card is up.
TEST(LevelHud, QueuedMessagesShowInOrderAndWaitForTheUnlockCard) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.ui->TopTextTweenIn("one", 0.0f);
    run.ui->TopTextTweenIn("two", 0.5f);
    run.ui->TopTextTweenIn("three", 0.3f);
    EXPECT_EQ(run.gm->messageQueue.size(), 2u);
    std::vector<std::pair<std::string, float>> seen;
    const float t0 = engine::Time::realtimeSinceStartup;
    std::string last;
    for (int i = 0; i < 60 * 7; ++i) {
        if (run.shown() != last) {
            last = run.shown();
            seen.emplace_back(last, engine::Time::realtimeSinceStartup - t0);
        }
        run.Frames(1);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "one");
    EXPECT_EQ(seen[1].first, "two");
    EXPECT_EQ(seen[2].first, "three");
    // Each wait ends on a frame, and the backlog takes its turn on the next.
    const float frames = 3.5f / 60.0f;
    EXPECT_NEAR(seen[1].second - seen[0].second, 1.8f + 0.5f, frames);
    EXPECT_NEAR(seen[2].second - seen[1].second, 1.8f + 0.3f, frames);
    EXPECT_FALSE(run.ui->topTextVisible);

    run.ui->UnlockMessageTweenIn("Hard challenges", "\nUnlocked!");
    EXPECT_EQ(run.ui->challengeUnlockHeadline->text, "Hard challenges");
    EXPECT_TRUE(run.ui->unlockHeader.empty() && run.ui->unlockDetails.empty());
    run.gm->messageQueue.emplace_back("held", 0.0f);
    run.Frames(120);
    EXPECT_FALSE(run.ui->topTextVisible) << "the backlog waits while the card is up";
    run.ui->DismissUnlockMessage();
    EXPECT_TRUE(run.ui->overlayActive) << "the end-of-level panel follows the card";
    run.Frames(27);  // the card's panel goes 0.5 s of game time later
    EXPECT_TRUE(run.panelOn("Unlock Panel"));
    run.Frames(6);
    EXPECT_FALSE(run.panelOn("Unlock Panel"));
    // The praise of the end-of-level panel came first; the held message follows it.
    EXPECT_TRUE(run.ui->topTextVisible);
    ASSERT_FALSE(run.gm->messageQueue.empty());
    EXPECT_EQ(run.gm->messageQueue.back().first, "held");
}

TEST(LevelHud, CuttingAMessageInItsDelayHidesItAndOrangeLeavesInWhite) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.ui->TopTextTweenIn("never", 0.5f);
    run.Frames(10);
    run.ui->TopTextTweenOutNow();
    run.Frames(60);
    EXPECT_NE(run.shown(), "never");
    EXPECT_FALSE(run.ui->topTextVisible);

    run.gm->topTextShouldBeOrange = true;
    run.ui->TopTextTweenIn("Too soon! keep holding 'pump'.", 0.5f);
    run.ui->TopTextTweenIn("next", 0.0f);
    EXPECT_FALSE(run.gm->topTextShouldBeOrange);
    run.Frames(40);
    EXPECT_EQ(run.shown(), "Too soon! keep holding 'pump'.");
    EXPECT_EQ(run.ui->topTextLabel->color, UIController::orange);
    run.Frames(60 * 2);
    EXPECT_EQ(run.shown(), "next");
    EXPECT_EQ(run.ui->topTextLabel->color, UIController::white);
}

// Pausing while a message shows: time stops at once, the message leaves within 0.2 s of real
// time, "Paused!" follows and both panels slide in while the time scale is 0.
TEST(LevelHud, PausingShowsPausedAndSlidesThePanelsInOnRealTime) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.ui->TopTextTweenIn("Trick score smashed!", 0.0f);
    run.Frames(30);
    run.Pause();
    EXPECT_TRUE(run.ui->overlayActive);
    EXPECT_TRUE(run.panelOn("Middle Text"));
    EXPECT_TRUE(run.panelOn("Pause Buttons"));
    // The cut message leaves in 0.2 s; the backlog's next turn shows "Paused!".
    const double pausedAt = engine::Time::realtimeExact;
    ASSERT_TRUE(run.RunUntil([&] { return run.shown() == "Paused!"; }, 30));
    const double took = engine::Time::realtimeExact - pausedAt;
    EXPECT_GE(took, 0.2 - 1e-6);
    EXPECT_LE(took, 0.2 + 2.0 / 60.0 + 1e-6);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    run.Frames(10);  // the slides: 0.3 s and 0.35 s
    EXPECT_NEAR(glm::distance(HudRun::At("Pause Buttons"), HudRun::At("Pause Buttons End Position")), 0.0f, 0.5f);
    EXPECT_NEAR(glm::distance(HudRun::At("Middle Text"), HudRun::At("Middle Text End Position")), 0.0f, 0.5f);
    EXPECT_FALSE(run.gm->inGameButtonsEnabled) << "the riding controls are off under the panels";
}

// Resuming at once: time 1, both panels out, controls back after 0.15 s of game time, and the
// overlay holds a further pause off for 0.2 s.
TEST(LevelHud, ResumingSlidesOutAndHoldsAnotherPauseOffForAFifthOfASecond) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.Pause();
    run.Frames(30);
    engine::Time::timeScale = 1.0f;
    run.ui->TweenOutMenu();
    EXPECT_FALSE(run.gm->isPaused);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(run.gm->inGameButtonsEnabled);
    auto* fade = engine::GameObject::Find("In Game UI Panel")->GetComponent<engine::TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->direction(), engine::UITweener::Direction::Reverse) << "still faded out";
    run.Frames(11);
    EXPECT_EQ(fade->direction(), engine::UITweener::Direction::Forward) << "the controls fade back in";
    EXPECT_TRUE(run.ui->overlayActive);
    run.Frames(2);
    EXPECT_FALSE(run.ui->overlayActive);
    EXPECT_FALSE(run.panelOn("Middle Text"));
    EXPECT_FALSE(run.panelOn("Pause Buttons"));
    EXPECT_NEAR(glm::distance(HudRun::At("Pause Buttons"), HudRun::At("Pause Buttons Start Position")), 0.0f, 0.5f);
}

// A crash shows the end-of-level buttons without the level panel; a restart slides them out,
// and 0.3 s later the resume button is back and the large restart button gone.
TEST(LevelHud, RestartingFromTheCrashPanelPutsThePauseButtonsBack) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.ui->CrashTweenIn();
    run.ui->CrashMessage();
    EXPECT_TRUE(run.ui->overlayActive);
    EXPECT_FALSE(run.panelOn("Middle Text")) << "no level panel at a crash";
    EXPECT_TRUE(HudRun::Shown("restartButtonLarge"));
    EXPECT_FALSE(HudRun::Shown("resumeButton"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "play goes on under the crash panel";
    run.Frames(30);
    const std::set<std::string> taunts(run.ui->negativeMessages.begin(), run.ui->negativeMessages.end());
    EXPECT_TRUE(taunts.count(run.shown())) << run.shown();
    EXPECT_TRUE(run.ui->topTextBackground->enabled()) << "the line has a backing while the controls are off";

    run.ui->Reset();
    run.Frames(1);
    EXPECT_FALSE(run.ui->overlayActive);
    EXPECT_FALSE(run.ui->topTextVisible);
    EXPECT_TRUE(run.gm->messageQueue.empty());
    EXPECT_TRUE(HudRun::Shown("restartButtonLarge")) << "the swap waits 0.3 s";
    run.Frames(19);
    EXPECT_FALSE(HudRun::Shown("restartButtonLarge"));
    EXPECT_TRUE(HudRun::Shown("resumeButton"));
    EXPECT_FALSE(run.ui->endOfLevelButtonConfigActive);
}

TEST(LevelHud, ARestartWhilePausedSlidesThePanelsOutAndStartsTime) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.Pause();
    run.Frames(20);
    run.ui->Reset();
    run.Frames(1);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(run.gm->isPaused);
    EXPECT_FALSE(run.ui->overlayActive);
    run.Frames(20);
    EXPECT_FALSE(run.panelOn("Pause Buttons"));
}

// SpeedUpTime: 0, 0.09, ... 0.99 on twelve frames, 1 on the thirteenth. SlowDownTime halves the
// scale each frame at 60 Hz and reaches 0 in about eleven. Neither writes while a panel has
// paused the game.
TEST(LevelHud, TimeRampsTakeTheirFramesAndHoldWhilePaused) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    engine::Time::timeScale = 0.0f;
    run.ui->SpeedUpTime();
    std::vector<float> scales{engine::Time::timeScale};
    for (int i = 0; i < 13; ++i) {
        run.Frames(1);
        scales.push_back(engine::Time::timeScale);
    }
    ASSERT_EQ(scales.size(), 14u);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(scales[i], 0.09f * i, 1e-4f) << i;
    EXPECT_EQ(scales[12], 1.0f);

    run.ui->SlowDownTime();
    int frames = 0;
    std::vector<float> falling{engine::Time::timeScale};
    while (engine::Time::timeScale > 0.0f && frames < 30) {
        run.Frames(1);
        falling.push_back(engine::Time::timeScale);
        ++frames;
    }
    EXPECT_NEAR(falling[1], 0.5f, 0.01f);
    EXPECT_NEAR(falling[2], 0.25f, 0.01f);
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 12);

    // A ramp under way while the game is paused leaves the paused time scale alone.
    engine::Time::timeScale = 0.0f;
    run.ui->SpeedUpTime();
    run.Frames(2);
    run.gm->isPaused = true;
    engine::Time::timeScale = 0.0f;
    run.Frames(20);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    run.gm->isPaused = false;
    run.Frames(20);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// The next-level button opens a level on its details: time stands still until a tap anywhere,
// which starts it at once; the level panel goes 0.5 s later.
TEST(LevelHud, ATapDismissesTheStartOfLevelDetails) {
    HudRun run([](GameManager& gm) { gm.shouldDisplayInfoAtStart = true; });
    ASSERT_TRUE(run.ready());
    EXPECT_FALSE(run.gm->shouldDisplayInfoAtStart);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(run.gm->isPaused);
    EXPECT_TRUE(run.ui->overlayActive);
    EXPECT_TRUE(run.panelOn("Middle Text"));
    EXPECT_NEAR(glm::distance(HudRun::At("Middle Text"), HudRun::At("Middle Text End Position")), 0.0f, 0.5f);
    run.Frames(30);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "no time passes under the details";
    EXPECT_EQ(engine::GameObject::Find("In Game UI Panel")->GetComponent<engine::UIPanel>()->alpha, 0.0f)
        << "the riding controls are faded out under the details";

    // Beside the level panel (a tap on its card plays the level again).
    const glm::vec2 middle(engine::Screen::width * 0.5f, engine::Screen::height * 0.04f);
    run.Send(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchDown, middle));
    run.Frames(1);
    run.Send(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchUp, middle));
    run.Frames(1);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(run.gm->isPaused);
    EXPECT_FALSE(run.ui->overlayActive) << "clears at once after the details";
    EXPECT_FALSE(run.ui->GetComponent<engine::UIBoxCollider>()->enabled()) << "the tap catcher is off again";
    run.Frames(28);
    EXPECT_TRUE(run.panelOn("Middle Text"));
    run.Frames(4);
    EXPECT_FALSE(run.panelOn("Middle Text"));
    EXPECT_FALSE(run.state->isActive) << "the tap did not reach the riding controls";
}

// The first tutorial hides what it does not teach yet, keeps its card, and shows its title
// 0.75 s after its first frame.
TEST(LevelHud, TheFirstTutorialHidesUntaughtControlsAndShowsItsTitle) {
    HudRun run({}, "tutorial_1", 1);
    ASSERT_TRUE(run.ready());
    EXPECT_TRUE(run.ui->isTutorialLevel);
    EXPECT_NE(run.ui->tutorialPanel, nullptr) << "a tutorial keeps its card";
    for (engine::GameObject* hidden : {run.ui->spin_button, run.ui->joystickOuter, run.ui->joystickInner})
        EXPECT_EQ(hidden->GetComponent<engine::UIWidget>()->alpha(), 0.0f) << hidden->name;
    EXPECT_EQ(run.ui->button_One_Up_Sprite->alpha(), 0.0f);
    EXPECT_FALSE(run.input->joystick->enabled());
    EXPECT_FALSE(run.input->spinButton->enabled());
    EXPECT_FALSE(run.input->trickModifierButton->enabled());
    EXPECT_FALSE(run.ui->helpButton_VC->enabled());
    EXPECT_TRUE(run.ui->pauseButton_VC->enabled());
    EXPECT_FALSE(run.input->pauseButton->hitArea->enabled()) << "the pause button is shown but not yet touchable";
    EXPECT_EQ(run.ui->pump_button->GetComponent<engine::UIWidget>()->alpha(), 1.0f);
    const double firstFrameEnd = engine::Time::realtimeExact;
    ASSERT_TRUE(run.RunUntil([&] { return run.shown() == "1/5. PUMPING"; }, 120));
    EXPECT_NEAR(engine::Time::realtimeExact - firstFrameEnd, 0.75, 1.5 / 60.0);
}

TEST(LevelHud, LockedControlsAreHiddenAndUntouchable) {
    HudRun run([](GameManager& gm) {
        gm.tricks1Unlocked = false;
        gm.spinUnlocked = false;
    });
    ASSERT_TRUE(run.ready());
    for (engine::GameObject* locked : {run.ui->joystickOuter, run.ui->joystickInner, run.ui->spin_button})
        EXPECT_EQ(locked->GetComponent<engine::UIWidget>()->alpha(), 0.0f) << locked->name;
    EXPECT_FALSE(run.input->joystick->hitArea->enabled());
    EXPECT_FALSE(run.input->spinButton->hitArea->enabled());
    EXPECT_EQ(run.ui->button_One_Up_Sprite->alpha(), 1.0f) << "the trick modifier stays";
    EXPECT_TRUE(run.input->trickModifierButton->hitArea->enabled());
    // A pause and a resume bring every touch area back; the locked controls still take none.
    run.Pause();
    run.Frames(10);
    engine::Time::timeScale = 1.0f;
    run.ui->TweenOutMenu();
    run.Frames(30);
    EXPECT_TRUE(run.input->trickModifierButton->hitArea->enabled());
    EXPECT_FALSE(run.input->spinButton->isActiveAndEnabled());
    EXPECT_FALSE(run.input->joystick->isActiveAndEnabled());
}

TEST(LevelHud, TheWayOnHighlightFallsToTheLevelSelectAndClearsOnReset) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    run.ui->HighlightNextLevelButton();
    EXPECT_EQ(HudRun::LabelColour("nextLevelButton"), UIController::orange);
    run.ui->DisableNextLevelHighlight();
    EXPECT_EQ(run.ui->next_level_button->GetComponent<engine::UIButton>()->defaultColor, UIController::white);
    EXPECT_FALSE(run.ui->next_level_button->GetComponent<engine::TweenScale>()->enabled());
    EXPECT_EQ(HudRun::LabelColour("nextLevelButton"), UIController::white);

    // The last level of its list: the next-level button cannot be clicked.
    run.ui->next_level_button->GetComponent<engine::UIButton>()->SetIsEnabled(false);
    ASSERT_FALSE(HudRun::Clickable("nextLevelButton"));
    run.ui->HighlightNextLevelButton();
    EXPECT_EQ(HudRun::LabelColour("levelSelectButton"), UIController::orange);
    EXPECT_TRUE(run.ui->level_select_button->GetComponent<engine::TweenScale>()->enabled()) << "it pulses";
    EXPECT_NE(HudRun::LabelColour("nextLevelButton"), UIController::orange);
    // Neither clickable: nothing changes.
    run.ui->level_select_button->GetComponent<engine::UIButton>()->SetIsEnabled(false);
    run.ui->level_select_button->GetComponent<engine::UIButton>()->defaultColor = UIController::grey;
    run.ui->HighlightNextLevelButton();
    EXPECT_EQ(run.ui->level_select_button->GetComponent<engine::UIButton>()->defaultColor, UIController::grey);
}

// The tutorial panels' button looks, and the last tutorial's greyed skip and next buttons.
TEST(LevelHud, TutorialPanelsSetEveryButton) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    struct Case {
        const char* scene;
        void (UIController::*apply)();
        std::vector<const char*> shown, hidden;
        std::vector<const char*> greyed, highlighted;
    };
    const std::vector<Case> cases = {
        {"tutorial_2", &UIController::EnablePauseTutorialButtons, {"resumeButton", "tutorialSelectButton", "skipTutorialButton"},
         {"restartButtonLarge", "levelSelectButton", "nextLevelButton", "restartTutorialButton", "nextTutorialButton"}, {}, {}},
        {"tutorial_5", &UIController::EnablePauseTutorialButtons, {"resumeButton", "tutorialSelectButton"},
         {"levelSelectButton", "nextLevelButton", "restartTutorialButton"}, {"skipTutorialButton"}, {}},
        {"tutorial_3", &UIController::EnableTutorialCrashButtons, {"tutorialSelectButton", "skipTutorialButton"},
         {"resumeButton", "restartButtonLarge", "levelSelectButton", "nextLevelButton", "nextTutorialButton"}, {},
         {"restartTutorialButton"}},
        {"tutorial_5", &UIController::EnableTutorialCrashButtons, {"tutorialSelectButton"}, {"resumeButton", "nextTutorialButton"},
         {"skipTutorialButton"}, {"restartTutorialButton"}},
        {"tutorial_1", &UIController::EnableEndOfTutorialButtons, {"tutorialSelectButton", "restartTutorialButton"},
         {"resumeButton", "restartButtonLarge", "levelSelectButton", "nextLevelButton", "skipTutorialButton"}, {},
         {"nextTutorialButton"}},
        {"tutorial_5", &UIController::EnableEndOfTutorialButtons, {"restartTutorialButton"},
         {"skipTutorialButton", "resumeButton"}, {"nextTutorialButton"}, {"tutorialSelectButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene));
        run.gm->CurrentScene = c.scene;
        (run.ui->*c.apply)();
        for (const char* b : c.shown) {
            EXPECT_TRUE(HudRun::Shown(b)) << b;
            EXPECT_TRUE(HudRun::Clickable(b)) << b;
        }
        for (const char* b : c.hidden) EXPECT_FALSE(HudRun::Shown(b)) << b;
        for (const char* b : c.greyed) {
            EXPECT_FALSE(HudRun::Clickable(b)) << b;
            EXPECT_EQ(HudRun::LabelColour(b), UIController::grey) << b;
        }
        for (const char* b : c.highlighted) {
            EXPECT_TRUE(HudRun::Clickable(b)) << b;
            EXPECT_EQ(HudRun::LabelColour(b), UIController::orange) << b;
        }
    }
    // At a tutorial crash the retry button takes the next button's place; at the end, skip's.
    run.gm->CurrentScene = "tutorial_2";
    run.ui->EnableTutorialCrashButtons();
    EXPECT_EQ(run.ui->restartTutorialButton->transform().localPosition(), run.ui->nextTutorialButton->transform().localPosition());
    run.ui->EnableEndOfTutorialButtons();
    EXPECT_EQ(run.ui->restartTutorialButton->transform().localPosition(), run.ui->skip_tutorial_button->transform().localPosition());
}

TEST(LevelHud, ModifierLooksFollowTheTrickModifierAndTheOppositeSpin) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    EXPECT_EQ(run.ui->button_One_Up_Sprite->spriteName, "alt_trick_button1");
    run.ui->ToggleAltTrickTexture(3);
    EXPECT_EQ(run.ui->currentTrickModifierTexture, 1);
    EXPECT_EQ(run.ui->button_One_Up_Sprite->spriteName, "alt_trick_button1");
    run.input->trickModifier = true;
    run.ui->trickModifierToggle();
    EXPECT_EQ(run.ui->currentTrickModifierTexture, 2);
    EXPECT_EQ(run.ui->button_One_Up_Sprite->spriteName, "alt_trick_button2");
    EXPECT_EQ(run.ui->button_One_Down_Sprite->spriteName, "alt_trick_button2_pressed");
    EXPECT_TRUE(run.ui->button_One_Up_Sprite->hasSprite());

    run.state->oppoSpinEnabled = true;
    run.ui->SpinModifierToggle();
    EXPECT_EQ(run.ui->spinButtonSprite->spriteName, "oppo_spin_button");
    EXPECT_EQ(run.ui->spinButtonSpritePressed->spriteName, "oppo_spin_button_pressed");
    EXPECT_TRUE(run.ui->spinButtonSprite->hasSprite());
    run.state->oppoSpinEnabled = false;
    run.ui->SpinModifierToggle();
    EXPECT_EQ(run.ui->spinButtonSprite->spriteName, "spin_button");
    EXPECT_EQ(run.ui->currentSpinTexture, 1);
}

TEST(LevelHud, TheTutorialCardStopsTimeAndRampsItBack) {
    HudRun run;
    ASSERT_TRUE(run.ready());
    // A level keeps no tutorial card; a card-only screen shows the timing without one.
    run.ui->TutorialTweenIn(true);
    run.Frames(1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(run.gm->isPaused);
    run.gm->tutorialDisplayInProgress = true;
    run.ui->TutorialTweenOut();
    run.Frames(5);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "more cards follow: time stays stopped";
    run.gm->tutorialDisplayInProgress = false;
    run.ui->TutorialTweenOut();
    EXPECT_FALSE(run.gm->isPaused);
    run.Frames(6);
    EXPECT_GT(engine::Time::timeScale, 0.0f);
    EXPECT_LT(engine::Time::timeScale, 1.0f) << "ramped, not at once";
    run.Frames(8);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace dirtline::testing

namespace dirtline::testing {
namespace {

// Every panel, at rest where it comes in, lies on the screen, and the panel buttons of a row
// keep apart: on a 16:9 and a 4:3 screen.
TEST(LevelHud, PanelsFitWideAndSquareScreens) {
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{1280, 720}, Shape{1024, 768}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        engine::Screen::width = shape.w;
        engine::Screen::height = shape.h;
        engine::Screen::dpi = 0.0f;  // a phone: nothing scaled
        {
            HudRun run;
            ASSERT_TRUE(run.ready());
            auto place = [](const char* object, const char* marker) {
                engine::GameObject::Find(object)->transform().SetPosition(HudRun::At(marker));
            };
            place("Pause Buttons", "Pause Buttons End Position");
            place("Middle Text", "Middle Text End Position");
            place("2. Top Text", "Top Text End Position");
            run.ui->trickHowToObject->transform().SetLocalPosition(run.ui->trickHowToTween->to);
            auto* unlock = run.ui->challengeNotificationObjTween;
            unlock->transform().SetLocalPosition(unlock->to);
            auto onScreen = [&](engine::UIWidget* w) {
                for (glm::vec2 c : w->ScreenCorners()) {
                    EXPECT_GE(c.x, -0.5f) << w->gameObject().name;
                    EXPECT_LE(c.x, shape.w + 0.5f) << w->gameObject().name;
                    EXPECT_GE(c.y, -0.5f) << w->gameObject().name;
                    EXPECT_LE(c.y, shape.h + 0.5f) << w->gameObject().name;
                }
            };
            for (const char* panel : {"Pause Buttons", "Middle Text", "Trick Display Panel", "Unlock Panel"})
                for (auto* w : engine::GameObject::Find(panel)->GetComponentsInChildren<engine::UIWidget>(true)) onScreen(w);
            onScreen(run.ui->topTextBackground);
            // The three places of a row of panel buttons do not overlap.
            std::vector<glm::vec4> boxes;
            for (const char* b : {"levelSelectButton", "resumeButton", "nextLevelButton"}) {
                auto corners = engine::GameObject::Find(b)->GetComponentInChildren<engine::UISprite>(true)->ScreenCorners();
                boxes.push_back({corners[0].x, corners[2].x, std::min(corners[0].y, corners[2].y),
                                 std::max(corners[0].y, corners[2].y)});
            }
            for (size_t i = 1; i < boxes.size(); ++i) EXPECT_LT(boxes[i - 1].y, boxes[i].x) << i;
        }
    }
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Screen::dpi = 96.0f;
}

// With the level panel and the button panel at rest, the upper row of buttons (REPLAY, SAVE
// RUN) keeps the same gap below the panel's card as between the two rows, on every shape.
TEST(LevelHud, TheButtonRowsKeepOneMarginBelowTheLevelPanel) {
    struct Shape {
        int w, h;
    };
    // Top and bottom of a widget on the screen, in pixels from the bottom.
    auto span = [](const char* name, const char* child) {
        engine::Transform* t = engine::GameObject::Find(name)->transform().Find(child);
        auto corners = t->gameObject().GetComponent<engine::UISprite>()->ScreenCorners();
        const float h = static_cast<float>(engine::Screen::height);
        float lo = h, hi = 0.0f;
        for (glm::vec2 c : corners) lo = std::min(lo, h - c.y), hi = std::max(hi, h - c.y);
        return glm::vec2(lo, hi);
    };
    for (Shape shape : {Shape{1280, 720}, Shape{2340, 1080}, Shape{1024, 768}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        engine::Screen::width = shape.w;
        engine::Screen::height = shape.h;
        engine::Screen::dpi = 0.0f;
        {
            HudRun run;
            ASSERT_TRUE(run.ready());
            engine::GameObject::Find("Pause Buttons")->transform().SetPosition(HudRun::At("Pause Buttons End Position"));
            run.Frames(1);  // the card's place and size for this screen
            engine::GameObject::Find("Middle Text")->transform().SetPosition(HudRun::At("Middle Text End Position"));
            const glm::vec2 card = span("Middle Text", "Middle Text Background");
            const glm::vec2 upper = span("Pause Buttons", "replayButton/Background");
            const glm::vec2 beside = span("Pause Buttons", "recordButton/Background");
            const glm::vec2 lower = span("Pause Buttons", "resumeButton/Background");
            const float rowGap = upper.x - lower.y;
            EXPECT_GT(rowGap, 0.0f);
            EXPECT_NEAR(card.x - upper.y, rowGap, 1.0f);
            EXPECT_NEAR(beside.y, upper.y, 0.5f);
            EXPECT_GT(lower.x, 0.0f);  // the lower row stays on the screen
        }
    }
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Screen::dpi = 96.0f;
}

// On screens narrower than 16:9 the paused level panel's card, at its 16:9 size and place,
// would reach the level score's plate in the top-left corner: it keeps clear of the plate, and
// the plate (and its score) still draw over the card, not under it.
TEST(LevelHud, TheLevelScoreKeepsClearOfAndDrawsOverThePausedLevelPanelOnNarrowScreens) {
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{1024, 768}, Shape{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        engine::Screen::width = shape.w;
        engine::Screen::height = shape.h;
        engine::Screen::dpi = 0.0f;
        {
            HudRun run;
            ASSERT_TRUE(run.ready());
            run.Pause();
            run.Frames(1);  // the card's place and size for this screen
            engine::GameObject::Find("Middle Text")->transform().SetPosition(HudRun::At("Middle Text End Position"));
            auto rect = [](engine::UIWidget* w) {
                auto c = w->ScreenCorners();
                return glm::vec4(std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                                 std::max(c[0].y, c[2].y));
            };
            auto* plate = engine::GameObject::Find("levelScore/Score Plate")->GetComponent<engine::UISprite>();
            auto* card = engine::GameObject::Find("Middle Text Background")->GetComponent<engine::UISprite>();
            const glm::vec4 p = rect(plate), c = rect(card);
            EXPECT_FALSE(p.x < c.y && c.x < p.y && p.z < c.w && c.z < p.w) << "the plate and the card meet";
            auto* cardPanel = card->GetComponentInParent<engine::UIPanel>();
            ASSERT_NE(cardPanel, nullptr);
            for (engine::UIWidget* w : {static_cast<engine::UIWidget*>(plate), static_cast<engine::UIWidget*>(run.ui->levelScore)}) {
                auto* panel = w->GetComponentInParent<engine::UIPanel>();
                ASSERT_NE(panel, nullptr) << w->gameObject().name;
                EXPECT_GT(panel->depth, cardPanel->depth) << w->gameObject().name;
            }
        }
    }
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Screen::dpi = 96.0f;
}

// The riding and panel controls are laid out for 16:9 and held to their nearest corner at every
// other shape: the same distance from that corner and the same size in interface units, clear
// of a phone's safe-area inset, never overlapping one another, and each control's touch region
// is where its sprite is drawn. A window resized while the level runs lays them out again.
TEST(LevelHud, ControlsKeepTheirCornersAndTouchWhereTheyAreDrawnAtEveryShape) {
    struct Shape {
        int w, h;
    };
    struct Placed {
        glm::vec2 centre;  // pixels, y down
        glm::vec2 fromCorner;  // interface units from the nearest corner
        float side;  // interface units
        glm::vec2 touch;  // the touch region's size, interface units
    };
    // Every control's sprite and touch region as the screen stands.
    auto gather = [](std::map<std::string, Placed>& out) {
        auto* root = engine::GameObject::Find("UI Root")->GetComponent<engine::UIRoot>();
        const float ppu = root->pixelsPerUnit();
        const glm::vec2 screen{static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
        for (const char* panel : {"In Game UI Panel", "Joystick Panel"})
            for (engine::Transform* t : engine::GameObject::Find(panel)->transform().children()) {
                auto* vc = t->gameObject().GetComponent<engine::VirtualControl>();
                if (!vc) continue;
                engine::UISprite* sprite = nullptr;
                for (engine::Transform* c : t->children()) {
                    const std::string& n = c->gameObject().name;
                    if (n.find("_pressed") == std::string::npos && n.find("joystick_inner") == std::string::npos)
                        sprite = c->gameObject().GetComponent<engine::UISprite>();
                    if (sprite) break;
                }
                if (!sprite) continue;
                auto corners = sprite->ScreenCorners();
                const glm::vec2 lo = glm::min(corners[0], corners[2]), hi = glm::max(corners[0], corners[2]);
                const glm::vec2 centre = (lo + hi) * 0.5f;
                const glm::vec4 r = vc->PixelRegion();
                EXPECT_NEAR(r.x + r.z * 0.5f, centre.x, 1.0f) << t->gameObject().name;
                EXPECT_NEAR(r.y + r.w * 0.5f, centre.y, 1.0f) << t->gameObject().name;
                // On the screen, and clear of the safe-area inset at the short sides.
                const float inset = UnitAnchor::SafeInset(engine::Screen::width, engine::Screen::height) * ppu;
                EXPECT_GE(lo.x, inset - 0.5f) << t->gameObject().name;
                EXPECT_LE(hi.x, screen.x - inset + 0.5f) << t->gameObject().name;
                EXPECT_GE(std::min(lo.y, hi.y), -0.5f) << t->gameObject().name;
                EXPECT_LE(std::max(lo.y, hi.y), screen.y + 0.5f) << t->gameObject().name;
                const glm::vec2 away{std::min(centre.x - inset, screen.x - inset - centre.x), std::min(centre.y, screen.y - centre.y)};
                out[t->gameObject().name] = {centre, away / ppu, (hi.x - lo.x) / ppu, glm::vec2(r.z, r.w) / ppu};
            }
        // No two controls overlap.
        for (auto a = out.begin(); a != out.end(); ++a)
            for (auto b = std::next(a); b != out.end(); ++b) {
                const glm::vec2 d = glm::abs(a->second.centre - b->second.centre) / ppu;
                const float reach = (a->second.side + b->second.side) * 0.5f;
                EXPECT_TRUE(d.x >= reach || d.y >= reach) << a->first << " meets " << b->first;
            }
    };
    auto setShape = [](Shape shape) {
        engine::Screen::width = shape.w;
        engine::Screen::height = shape.h;
        engine::Screen::dpi = 0.0f;  // a phone: nothing scaled
    };
    std::map<std::string, Placed> design;
    setShape({1280, 720});
    {
        HudRun run;
        ASSERT_TRUE(run.ready());
        gather(design);
    }
    ASSERT_GE(design.size(), 8u);  // pump, spin, modifier, pause, help, restart, recording, stick
    auto sameAsDesign = [&](const std::map<std::string, Placed>& placed) {
        ASSERT_EQ(placed.size(), design.size());
        for (const auto& [name, p] : placed) {
            EXPECT_NEAR(p.fromCorner.x, design[name].fromCorner.x, 0.5f) << name;
            EXPECT_NEAR(p.fromCorner.y, design[name].fromCorner.y, 0.5f) << name;
            EXPECT_NEAR(p.side, design[name].side, 0.5f) << name;
            EXPECT_NEAR(p.touch.x, design[name].touch.x, 0.5f) << name;
            EXPECT_NEAR(p.touch.y, design[name].touch.y, 0.5f) << name;
        }
    };
    for (Shape shape : {Shape{1024, 768}, Shape{1280, 1024}, Shape{2340, 1080}, Shape{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        setShape(shape);
        HudRun run;
        ASSERT_TRUE(run.ready());
        std::map<std::string, Placed> placed;
        gather(placed);
        sameAsDesign(placed);
        // The window is resized while the level runs: 16:9 again, then a phone's shape.
        for (Shape next : {Shape{1920, 1080}, Shape{2340, 1080}}) {
            SCOPED_TRACE("resized to " + std::to_string(next.w) + "x" + std::to_string(next.h));
            setShape(next);
            run.Frames(2);
            std::map<std::string, Placed> again;
            gather(again);
            sameAsDesign(again);
        }
    }
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Screen::dpi = 96.0f;
}

// The level score's plate keeps clear of the recording button above it at every shape.
TEST(LevelHud, TheLevelScoreKeepsClearOfTheRecordingButton) {
    for (glm::ivec2 shape : {glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        engine::Screen::width = shape.x;
        engine::Screen::height = shape.y;
        engine::Screen::dpi = 0.0f;
        HudRun run;
        ASSERT_TRUE(run.ready());
        auto rect = [](const char* path) {
            auto c = engine::GameObject::Find(path)->GetComponent<engine::UISprite>()->ScreenCorners();
            return glm::vec4(glm::min(c[0], c[2]), glm::max(c[0], c[2]));  // x0, y0, x1, y1
        };
        const glm::vec4 plate = rect("levelScore/Score Plate");
        const glm::vec4 record = rect("Record button top/Sprite (stop_recording_button)");
        EXPECT_TRUE(plate.x >= record.z || record.x >= plate.z || plate.y >= record.w || record.y >= plate.w)
            << "the plate meets the recording button";
    }
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Screen::dpi = 96.0f;
}

}  // namespace
}  // namespace dirtline::testing
