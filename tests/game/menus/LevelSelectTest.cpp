// The level select: which level opens, panels sliding on a new selection, starting a level
// (and turning down one without its scene), the challenge texts and dots by tier, progress
// bars, the high score and its hint, the tap-to-play hint, the background and the fitting
// of the panels to the screen.
#include <gtest/gtest.h>

#include "game/menus/LevelSelectBackgroundController.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/TapToPlayController.h"
#include "game/menus/TopMessageController.h"
#include "game/menus/levelDetailsController.h"
#include "game/menus/levelItemController.h"
#include "game/menus/levelListController.h"
#include "game/menus/scaleLevelDetails.h"
#include "game/progression/LevelDetailsPanel.h"

namespace dirtline::testing {
namespace {

// Helpers for the level list and its two detail panels, "Level Details 1" and "Level Details 2",
// which take turns in the middle of the screen. The list's detailDisplayNo tells which of them is
// on show. Objects are looked up anew on each call, so the helpers also work after a test opens
// the scene a second time.
struct LevelSelectTest : MenuFixture {
    levelListController* List() { return Get<levelListController>("Levels"); }
    levelDetailsController* Details(int n) { return Get<levelDetailsController>("Level Details " + std::to_string(n)); }
    levelDetailsController* Shown() { return Details(List()->detailDisplayNo); }
    // The row of a level, by its position in the list.
    levelItemController* Item(int index) {
        // The controller sits on the row's "Wrapper" child, not on the row itself. The at() call
        // throws for an index outside the list.
        engine::Transform* wrapper = List()->rows.at(static_cast<size_t>(index))->transform().Find("Wrapper");
        return wrapper->gameObject().GetComponent<levelItemController>();
    }
    // Sends a touch down and a touch up to the middle of the row, with a frame after each so that
    // they arrive in separate frames. The row's position is read at the moment of the call.
    void TapRow(int index) {
        auto* item = Item(index);
        auto corners = item->GetComponent<engine::UISprite>()->ScreenCorners();
        // Corners 0 and 2 lie opposite each other, so their average is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
        auto& input = rt.Service<engine::InputSystem>();
        input.Inject(engine::InputEvent::TouchAt(4, engine::InputEvent::TouchDown, at));
        rt.RunFrames(1);
        input.Inject(engine::InputEvent::TouchAt(4, engine::InputEvent::TouchUp, at));
        rt.RunFrames(1);
    }
    std::vector<std::string> Texts(levelDetailsController* d) {
        return {d->challenge1Label->text, d->challenge2Label->text, d->challenge3Label->text, d->challenge4Label->text};
    }
    // The dots in the order of the challenge texts, true where one is drawn, so that entry 2
    // belongs to the third text.
    std::vector<bool> Dots(levelDetailsController* d) {
        return {d->challenge_Sprite_1->enabled(), d->challenge_Sprite_2->enabled(), d->challenge_Sprite_3->enabled(),
                d->challenge_Sprite_4->enabled()};
    }
    const std::vector<std::string>& World1() { return manager->ReturnLevelListForDifficulty(1); }
};

TEST_F(LevelSelectTest, OnlyTheChosenRowIsHighlighted) {
    // The world is chosen before the scene opens, as the list is filled from it on opening.
    manager->difficultyToLoad = 1;
    Open("New Level Select", 2);
    // Collects every highlighted index instead of checking one row, so that an old highlight left
    // behind fails the test as well as a missing one.
    auto highlighted = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < List()->rows.size(); ++i)
            if (Item(static_cast<int>(i))->GetComponent<engine::UIButton>()->defaultColor == kSelectedColor)
                out.push_back(static_cast<int>(i));
        return out;
    };
    EXPECT_EQ(highlighted(), std::vector<int>{0});
    TapRow(2);
    EXPECT_EQ(highlighted(), std::vector<int>{2});
    EXPECT_NE(Item(2)->levelNameLabel->color, kPlainColor) << "the chosen row's name reads dark on orange";
    EXPECT_EQ(Item(0)->levelNameLabel->color, kPlainColor);
}

TEST_F(LevelSelectTest, OpensOnTheFirstLevelOrTheOneJustPlayed) {
    manager->difficultyToLoad = 1;
    Open("New Level Select", 2);
    ASSERT_EQ(List()->rows.size(), World1().size());
    EXPECT_EQ(List()->currentlySelectedLevel, World1()[0]);
    EXPECT_EQ(Details(1)->levelNameLabel->text, manager->ReturnChallengesForLevel(World1()[0])->levelName);
    EXPECT_EQ(Item(3)->levelNameLabel->text, manager->ReturnChallengesForLevel(World1()[3])->levelName);

    // The state left by a play of the fifth level. Opening the scene again selects that row in
    // place of the first.
    manager->lastPlayedLevel = World1()[4];
    manager->levelIdentifier = World1()[4];
    Open("New Level Select", 2);
    EXPECT_EQ(List()->currentlySelectedLevel, World1()[4]);
    // The opening selection fills panel 1 directly and does not switch panels, as a tap on another
    // row would.
    EXPECT_EQ(List()->detailDisplayNo, 1);
    EXPECT_EQ(Details(1)->levelNumber, World1()[4]);
}

// Follows both directions of the slide. Going down the list, the old panel ends at "Details In".
// Going up, the old panel leaves to "Details Out" while the other one returns from "Details In".
// The panel numbers swap on each selection.
TEST_F(LevelSelectTest, ANewSelectionSlidesTheOtherPanelIn) {
    Open("New Level Select", 2);
    const glm::vec3 in = engine::GameObject::Find("Details In")->transform().localPosition();
    const glm::vec3 middle = engine::GameObject::Find("Details Middle")->transform().localPosition();
    const glm::vec3 out = engine::GameObject::Find("Details Out")->transform().localPosition();
    auto position = [](levelDetailsController* d) { return d->transform().localPosition(); };

    TapRow(2);  // further down the list
    EXPECT_EQ(List()->currentlySelectedLevel, World1()[2]);
    // The panel number changes at once with the tap, before the slide has finished.
    EXPECT_EQ(List()->detailDisplayNo, 2);
    EXPECT_EQ(Details(2)->levelNumber, World1()[2]);
    EXPECT_EQ(rt.activeSceneName(), "New Level Select") << "one tap only selects";
    // One second at 60 frames a second, enough for both panels to reach their places.
    rt.RunFrames(60);
    EXPECT_LT(glm::distance(position(Details(1)), in), 1e-2f);
    EXPECT_LT(glm::distance(position(Details(2)), middle), 1e-2f);

    TapRow(0);  // back up the list: the shown panel leaves towards "Details Out"
    EXPECT_EQ(List()->detailDisplayNo, 1);
    // Three frames leave both panels on their way, so the direction of each can be read from its
    // height against the middle.
    rt.RunFrames(3);
    EXPECT_LT(position(Details(2)).y, middle.y) << "heading for Details Out";
    EXPECT_GT(position(Details(1)).y, middle.y) << "coming from Details In";
    rt.RunFrames(60);
    EXPECT_LT(glm::distance(position(Details(2)), out), 1e-2f);
    EXPECT_LT(glm::distance(position(Details(1)), middle), 1e-2f);
    EXPECT_EQ(Details(1)->levelNumber, World1()[0]);
}

TEST_F(LevelSelectTest, TappingTheSelectedRowStartsItsLevel) {
    const std::string id = World1()[1];
    const auto record = manager->ReturnChallengesForLevel(id);
    // An empty scene under the level's file name is enough for the level to count as present and
    // be started.
    rt.RegisterScene(record->levelFileName, [](engine::Runtime&) {});
    Open("New Level Select", 2);
    // Row 0 is selected on opening, so the first tap on row 1 only selects it and the second one
    // starts the level.
    TapRow(1);
    EXPECT_EQ(rt.activeSceneName(), "New Level Select");
    TapRow(1);
    // The level is not opened directly: the loading scene comes first, and levelToLoad holds the
    // scene that is to follow it.
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene");
    EXPECT_EQ(manager->levelToLoad, record->levelFileName);
    EXPECT_EQ(manager->levelIdentifier, id);
    EXPECT_EQ(manager->lastPlayedLevel, id);
    EXPECT_EQ(manager->currentLevelChallenges, record);
    EXPECT_EQ(manager->PreviousScene, "New Level Select");
    EXPECT_TRUE(Called("stopMenuMusic"));
}

TEST_F(LevelSelectTest, ALevelWithoutItsSceneIsTurnedDownAndNothingChanges) {
    Open("New Level Select", 2);
    // The premise of the test: no scene is registered for the level, so starting it has to be
    // refused.
    ASSERT_FALSE(rt.HasScene(manager->ReturnChallengesForLevel(World1()[0])->levelFileName));
    // Captured from before the tap, so that the warning raised by it is seen.
    engine::LogCapture log;
    Tap("Level Details 1");
    rt.RunFrames(3);
    EXPECT_EQ(rt.activeSceneName(), "New Level Select");
    // Neither the level to load nor the last played level is recorded on a refusal, and the menu
    // music goes on.
    EXPECT_TRUE(manager->levelToLoad.empty());
    EXPECT_TRUE(manager->lastPlayedLevel.empty());
    EXPECT_FALSE(Called("stopMenuMusic"));
    const std::string scene = manager->ReturnChallengesForLevel(World1()[0])->levelFileName;
    EXPECT_NE(Get<engine::UILabel>(kMenuMessageObject)->text.find(scene), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, scene));
}

TEST_F(LevelSelectTest, ChallengeTextsAndDotsByTier) {
    const std::string id = World1()[0];
    auto r = manager->ReturnChallengesForLevel(id);
    // Stores tier 2 as open with two of its challenges met: completing the level, which has one
    // key for all tiers, and the trick score, which has a key for each tier.
    GameData::Main().SetInt(StorageKeys::Difficulty(id), 2);
    GameData::Main().SetInt(StorageKeys::LevelCompleted(id), 1);
    GameData::Main().SetInt(StorageKeys::TrickScore(id, 2), 1);
    GameData::Main().SetInt(StorageKeys::HighScore(id), 4321);
    Open("New Level Select", 2);
    levelDetailsController* d = Details(1);
    EXPECT_EQ(d->currentDifficulty, 2) << "opens on the highest open tier";
    EXPECT_EQ(d->highScoreLabel->text, "HIGH SCORE: 4321");
    // The numbers come from the level's record, so a change to its targets does not break the
    // test. The wording is compared exactly, down to the lower-case "score" of this tier.
    const std::vector<std::string> medium = {"Level complete", "score " + std::to_string(r->levelScore2) + " points",
                                             "Do a " + std::to_string(r->trickScore2) + " point trick",
                                             LevelDetailsPanel::TargetTrickText(r->targetTrickName2)};
    EXPECT_EQ(Texts(d), medium);
    // Dots 1 and 3 stand for the two challenges stored above. The 4321 points kept as the high
    // score do not light the second dot.
    EXPECT_EQ(Dots(d), (std::vector<bool>{true, false, true, false}));

    // The tier above the open one can still be looked at. It shows what is missing in place of its
    // targets, and the first dot stays lit because completion is not stored by tier.
    Tap("Level Details 1/3c. Hard");
    EXPECT_EQ(d->currentDifficulty, 3);
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"Level complete", "Locked!", "Meet all four MEDIUM challenges first", ""}));
    EXPECT_EQ(Dots(d), (std::vector<bool>{true, false, false, false}));
    Tap("Level Details 1/3a. Easy");
    EXPECT_EQ(Texts(d)[1], "Score " + std::to_string(r->levelScore1) + " points");
    // The highlight slides after a tap, so it gets 40 frames to arrive.
    rt.RunFrames(40);
    EXPECT_LT(glm::distance(d->difficultyHighlight->transform().localPosition(), d->highlightEasy->localPosition()), 1e-2f);

    // A stored tier beyond the last one is held to 3, and the fresh value is read when the level
    // is shown again.
    GameData::Main().SetInt(StorageKeys::Difficulty(id), 99);
    d->UpdateDisplayedLevel(id);
    EXPECT_EQ(d->unlockedDifficulty, 3);
    // No frame has run since the update, so an exact match shows that the highlight is placed at
    // once here and does not slide.
    EXPECT_EQ(d->difficultyHighlight->transform().localPosition(), d->highlightHard->localPosition());
}

// The article is chosen from the first letter as it is given, and the name is put in lower case:
// "Icepick" takes "an" but "icepick" takes "a". An empty name gives the bare start of the
// sentence.
TEST(TargetTrickText, TheArticleFollowsAnUpperCaseVowel) {
    EXPECT_EQ(LevelDetailsPanel::TargetTrickText("Icepick"), "Do an icepick");
    EXPECT_EQ(LevelDetailsPanel::TargetTrickText("Old School"), "Do an old school");
    EXPECT_EQ(LevelDetailsPanel::TargetTrickText("Toboggan"), "Do a toboggan");
    EXPECT_EQ(LevelDetailsPanel::TargetTrickText("icepick"), "Do a icepick");
    EXPECT_EQ(LevelDetailsPanel::TargetTrickText(""), "Do a ");
}

TEST_F(LevelSelectTest, ProgressBarsStopOnTheShareMet) {
    const std::string a = World1()[0], b = World1()[1];
    for (const std::string& key : ChallengeKeys(a)) GameData::Main().SetInt(key, 1);
    // Three met keys are expected to give 0.3, a share of one tenth for each key.
    for (int i = 0; i < 3; ++i) GameData::Main().SetInt(ChallengeKeys(b)[static_cast<size_t>(i)], 1);
    Open("New Level Select", 2);
    rt.RunFrames(10);
    // Early on the bar is between empty and its goal, which shows that it counts up and does not
    // jump.
    EXPECT_GT(Item(0)->progressSlider->value(), 0.0f);
    EXPECT_LT(Item(0)->progressSlider->value(), 1.0f) << "counting up";
    rt.RunFrames(80);
    // Exact comparisons: the bar has to stop on the share itself, not close to it or past it.
    EXPECT_EQ(Item(0)->progressSlider->value(), 1.0f);
    EXPECT_EQ(Item(1)->progressSlider->value(), 0.3f);
    EXPECT_EQ(Item(2)->progressSlider->value(), 0.0f);
    // The first level is the one selected on opening, so the details panel shows the same full
    // share as its row.
    EXPECT_EQ(Details(1)->progressSlider->value(), 1.0f);
}

TEST_F(LevelSelectTest, TheHighScoreOpensTheLeaderboardAndAHintThatDoesNotRestart) {
    Open("New Level Select", 2);
    auto* hintLabel = Get<engine::UILabel>("Level Details 1/Top Message Panel/Enable GC Label");
    ASSERT_NE(hintLabel, nullptr);
    EXPECT_FALSE(hintLabel->enabled()) << "not drawn until asked for, so no panel slide carries it";
    Tap("Level Details 1/1. High Score");
    EXPECT_TRUE(hintLabel->enabled());
    ASSERT_EQ(leaderboards.size(), 1u);
    EXPECT_EQ(leaderboards[0], manager->ReturnChallengesForLevel(World1()[0])->leaderboardId);
    auto* hint = Get<TopMessageController>("Level Details 1/Top Message Panel");
    EXPECT_TRUE(hint->textIsVisible);
    rt.RunFrames(60);
    Tap("Level Details 1/1. High Score");  // while showing: the hint is not restarted
    // The second tap comes about 60 frames after the first. Had it started the hint's 2 seconds
    // again, the hint would stay until about frame 180. It is already gone at the check near frame
    // 164, after still being on its way out near frame 124.
    rt.RunFrames(64);                       // 2 s after the first tap it leaves
    EXPECT_TRUE(hint->textIsVisible);
    rt.RunFrames(40);
    EXPECT_FALSE(hint->textIsVisible);
    EXPECT_FALSE(hintLabel->enabled()) << "gone again once it has slid out";

    // An unknown level id has no record and so no board, and the click must open none. The list is
    // cleared first so that the earlier tap does not count.
    Details(1)->levelNumber = "no_such_level";
    leaderboards.clear();
    Details(1)->HighScoreClicked();
    EXPECT_TRUE(leaderboards.empty());
}

TEST_F(LevelSelectTest, TheTapToPlayHintWaitsSevenSecondsAfterTheLastChange) {
    Open("New Level Select", 1);
    auto* panel = Get<engine::UIPanel>("Tap to play PANEL");
    rt.RunFrames(60 * 5);
    TapRow(1);  // a change starts the wait again
    // Eleven seconds after opening but only six after the tap. A wait counted from the opening
    // would already show the hint.
    rt.RunFrames(60 * 6);
    EXPECT_EQ(panel->alpha, 0.0f);
    // Eight seconds after the tap the hint is fading in. Two seconds later it has reached its full
    // strength of 0.9.
    rt.RunFrames(60 * 2);
    EXPECT_GT(panel->alpha, 0.0f);
    EXPECT_LT(panel->alpha, 0.9f);
    rt.RunFrames(60 * 2);
    EXPECT_NEAR(panel->alpha, 0.9f, 1e-4f);
    // Another selection hides the hint at once, without a fade, and it stays hidden while the new
    // wait runs.
    TapRow(2);
    EXPECT_EQ(panel->alpha, 0.0f);
    rt.RunFrames(30);
    EXPECT_EQ(panel->alpha, 0.0f);
}

TEST_F(LevelSelectTest, TheBackgroundOpensWithoutAFadeAndCrossFadesLater) {
    // A level of another environment than the list's first.
    const auto& list = manager->ReturnLevelListForDifficulty(2);
    const int firstWorld = manager->ReturnChallengesForLevel(list[0])->levelWorld;
    // Stays at -1 when every level shares the first one's environment, which the assertion below
    // turns into a failure. The loop has no break, so the last differing level is used.
    int other = -1;
    for (size_t i = 1; i < list.size(); ++i)
        if (manager->ReturnChallengesForLevel(list[i])->levelWorld != firstWorld) other = static_cast<int>(i);
    ASSERT_GE(other, 0) << "world 2 mixes environments";
    manager->difficultyToLoad = 2;
    // A value that differs from the first level's environment, so the opening really has a picture
    // to change and a fade would show.
    manager->LevelSelectBackgroundType = firstWorld == 1 ? 2 : 1;  // left over from an earlier visit
    Open("New Level Select", 3);
    auto* bg = Get<LevelSelectBackgroundController>("Anchor");
    auto* upper = Get<engine::UISprite>("Background Sprite");
    auto* lower = Get<engine::UISprite>("Background Sprite 2");
    EXPECT_EQ(bg->displayedImage, firstWorld);
    const glm::vec3 wanted = glm::vec3(bg->Picture(firstWorld).tint);
    // Either sprite can hold the current picture, and displayedPanel tells which. Only the colour
    // is compared, since the alpha belongs to the fade.
    EXPECT_TRUE(glm::vec3(bg->displayedPanel == 1 ? upper->color : lower->color) == wanted);
    // The upper sprite covers the lower one, so its alpha alone decides what is seen: 1 for panel
    // 1, 0 for panel 2.
    EXPECT_EQ(upper->alpha(), bg->displayedPanel == 1 ? 1.0f : 0.0f) << "no fade on opening";

    TapRow(other);
    const int target = manager->ReturnChallengesForLevel(list[static_cast<size_t>(other)])->levelWorld;
    EXPECT_EQ(manager->LevelSelectBackgroundType, target);
    // Either 0 or 1, depending on which sprite is on show. The fade runs to the opposite value, so
    // 1 - before is right in both directions.
    const float before = upper->alpha();
    rt.RunFrames(15);  // a quarter second: half way
    EXPECT_GT(upper->alpha(), 0.2f);
    EXPECT_LT(upper->alpha(), 0.8f);
    rt.RunFrames(30);
    EXPECT_EQ(upper->alpha(), 1.0f - before);
}

TEST_F(LevelSelectTest, PanelsShrinkToANarrowScreenAndNeverGrow) {
    Open("New Level Select", 2);
    auto* fit = rt.FindObjectOfType<scaleLevelDetails>();
    ASSERT_NE(fit, nullptr);
    ASSERT_GT(fit->detailsSize, 0.0f);
    // Where there is room the scale stays at exactly 1 and does not grow to fill it.
    EXPECT_EQ(engine::GameObject::Find("Level Details 1")->transform().localScale().x, 1.0f);
    const float wide = fit->detailsSize;

    engine::Screen::width = 800;  // 0.62 of 800 is less than the panel's width
    rt.RunFrames(1);
    // The panel may take 0.62 of the screen, 496 pixels at a width of 800. A panel 620 wide would
    // be scaled by 496 / 620 = 0.8.
    const float s = 0.62f * 800.0f / wide;
    // Makes sure that this width really calls for shrinking. Otherwise the checks below would not
    // test it.
    ASSERT_LT(s, 1.0f);
    EXPECT_NEAR(engine::GameObject::Find("Level Details 1")->transform().localScale().x, s, 1e-4f);
    EXPECT_NEAR(engine::GameObject::Find("Level Details 2")->transform().localScale().y, s, 1e-4f);
    EXPECT_NEAR(engine::GameObject::Find("Levels")->transform().localScale().z, s, 1e-4f);
    // The slide's end points are scaled like the panels, as is the list.
    EXPECT_NEAR(engine::GameObject::Find("Details Out")->transform().localScale().x, s, 1e-4f);
    // The shown panel sits at 0.32 of the width, half way down.
    auto* root = Get<engine::UIRoot>("UI Root");
    // Measured on the screen, not in UI units: 0.32 of 800 is 256 across, and 360 is half of a
    // height of 720.
    const glm::vec2 at = root->WorldToScreen(engine::GameObject::Find("Level Details 1")->transform().position());
    EXPECT_NEAR(at.x, 0.32f * 800.0f, 0.5f);
    EXPECT_NEAR(at.y, 360.0f, 0.5f);
}

}  // namespace
}  // namespace dirtline::testing
