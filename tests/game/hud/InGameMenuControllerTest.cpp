// The level panel of a level: its resting display, the tier tabs, and the closing sequence at
// the end of a level (high score, reveals, unlock announcements, count-up, saving), on a small
// level screen with the real interface controller and the player's challenge and score parts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UI.h"
#include "game/hud/InGameMenuController.h"
#include "game/hud/UIController.h"
#include "game/progression/ProgressionFixture.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"
#include "game/tricks/ScoreController.h"

namespace dirtline::testing {
namespace {

// A small level scene is built in code, the finish of a level is played on it, and the labels,
// dots, highlight and stored values are read at chosen moments. A test first stores what the
// player has already done, then calls Build, which loads the scene and runs its first frame.
// Finish sets the met challenges and the score, notes the frame and starts the closing sequence.
// At then runs to a time counted from that frame, while Seconds runs on from wherever the test
// stands.
constexpr const char* kLevel = "starter_1";  // "Starter", with the shipped catalogue's targets
constexpr const char* kScene = "1_starter";

// A null parent puts the object at the top of the scene. The position is local to the parent, with
// z at 0.
engine::GameObject* Add(engine::Runtime& r, const std::string& name, engine::GameObject* parent, glm::vec2 at = {}) {
    engine::GameObject* o = r.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetLocalPosition(glm::vec3(at, 0.0f));
    return o;
}

// The component pointers stay null until Build loads the scene, because the scene function fills
// them in.
struct InGameMenuTest : ProgressionFixture {
    InGameMenuController* menu = nullptr;
    UIController* ui = nullptr;
    challengeController* challenges = nullptr;
    ScoreController* score = nullptr;
    engine::UILabel* topText = nullptr;
    engine::UIButton* nextLevel = nullptr;
    // Filled, like the review count below, by the callbacks Build gives the panel, so a test can
    // see what was asked for.
    std::vector<std::string> leaderboards;
    int reviews = 0;

    // The base set-up goes first, since manager is used right after it. The level's record is
    // chosen here, before any scene exists, so a test can still replace it ahead of Build.
    void SetUp() override {
        ProgressionFixture::SetUp();
        manager->levelIdentifier = kLevel;
        manager->SetCurrentChallenges(kLevel);
    }
    GameData& Data() { return GameData::Main(); }

    // A level screen holding only what the panel works with.
    void Build(const std::string& scene = kScene) {
        // Registering only stores the function; its body runs when the scene is loaded, and
        // through the captured fixture it sets the pointers the tests use.
        rt.RegisterScene(scene, [this](engine::Runtime& r) {
            engine::GameObject* root = Add(r, "UI Root", nullptr);
            ui = root->AddComponent<UIController>();
            topText = Add(r, "2. Top Text", root)->AddComponent<engine::UILabel>();
            engine::GameObject* next = Add(r, "nextLevelButton", root);
            next->AddComponent<engine::UISprite>();
            next->AddComponent<engine::UIBoxCollider>();
            nextLevel = next->AddComponent<engine::UIButton>();
            next->AddComponent<engine::TweenScale>()->SetEnabled(false);

            engine::GameObject* middle = Add(r, "Middle Text", root);
            middle->AddComponent<engine::UIPanel>();
            auto label = [&](const char* name, engine::GameObject* parent = nullptr) {
                return Add(r, name, parent ? parent : middle)->AddComponent<engine::UILabel>();
            };
            label("1. High Score");
            // The tween starts switched off, so finding it enabled later means the finish turned
            // it on.
            Add(r, "0. High score button", middle)->AddComponent<engine::TweenScale>()->SetEnabled(false);
            label("2. Level Title");
            // The score starts transparent because it shares the title's place: the count-up fades
            // the name out and the score in.
            label("2a. Level Score")->SetAlpha(0.0f);
            // The highlight starts on the Easy marker. The markers stand 200 apart at the same
            // height, so tiers 1, 2 and 3 read as x = -200, 0 and 200 in the tests.
            Add(r, "3d. Difficulty Highlight", middle, {-200, 72});
            Add(r, "3d. Easy_Position", middle, {-200, 72});
            Add(r, "3d. Medium_Position", middle, {0, 72});
            Add(r, "3d. Hard_Position", middle, {200, 72});
            engine::GameObject* bar = Add(r, "4. Progress Bar", middle);
            bar->AddComponent<engine::UIProgressBar>()->SetValue(0.0f);
            const char* rows[] = {"5. Challenge1", "6. Challenge2", "7. Challenge3", "8. Challenge4"};
            // The row names count from 5 but the sprites from 1: i = 0 pairs "5. Challenge1" with
            // "Challenge_Sprite_1" and its dot. The dot hangs under the ring and the ring under
            // the row.
            for (int i = 0; i < 4; ++i) {
                engine::GameObject* row = &label(rows[i])->gameObject();
                const std::string n = std::to_string(i + 1);
                engine::GameObject* ring = Add(r, "Challenge_Sprite_" + n, row);
                Add(r, "Challenge_Sprite_" + n + "_dot", ring)->AddComponent<engine::UISprite>();
            }
            auto& sounds = r.Service<engine::AudioSystem>().sounds;
            middle->AddComponent<engine::AudioSource>()->clip = sounds.Get("challenge");
            menu = middle->AddComponent<InGameMenuController>();
            menu->difficultySwipe = sounds.Get("difficulty_swipe");
            menu->requestInAppReview = [this] { ++reviews; };
            menu->showLeaderboard = [this](const std::string& id) { leaderboards.push_back(id); };

            engine::GameObject* player = Add(r, "2. Player", nullptr);
            // The riding state is present but disabled, so it does not update itself while the
            // panel is tested.
            player->AddComponent<bikeState>()->SetEnabled(false);
            challenges = player->AddComponent<challengeController>();
            score = player->AddComponent<ScoreController>();
            player->AddComponent<EndOfLevelController>();
        });
        // Loading runs the scene function at once and fills the pointers. The frame after it lets
        // the panel set up its resting display, which several tests read straight after Build.
        ASSERT_TRUE(rt.LoadSceneNow(scene));
        rt.RunFrames(1);
    }
    // The frame count at which Finish was called; At measures from it.
    int finishFrame = 0;
    // Time is counted in frames at 60 a second, and adding 0.5 rounds to the nearest one: 0.2 s is
    // 12 frames, 1.4 s is 84. Because frames are counted, this also works while the time scale is
    // 0.
    void Seconds(float s) { rt.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Runs on to t seconds after the finish.
    void At(float t) {
        // The target is absolute, so rounding does not add up over several calls. 0.45 s gives
        // frame 27 and 0.55 s frame 33, either side of a reveal due at frame 30. A time already
        // passed runs nothing.
        const int target = finishFrame + static_cast<int>(t * 60.0f + 0.5f);
        if (target > engine::Time::frameCount) rt.RunFrames(target - engine::Time::frameCount);
    }
    // The top text shows this message within so many seconds (it may wait behind another).
    bool TopTextShows(const std::string& text, float within) {
        // The text is looked at before each frame, so a message already showing costs no time, and
        // a match leaves the clock where it was found. For 4 s that is up to 240 frames.
        for (int i = 0; i < static_cast<int>(within * 60.0f); ++i) {
            if (topText->text == text) return true;
            rt.RunFrames(1);
        }
        // Looks once more, for a message that came up on the last frame run.
        return topText->text == text;
    }
    // The order is that of the rows: level complete, level score, trick score, target trick.
    std::array<bool, 4> Dots() const {
        return {menu->challenge_Sprite_1->enabled(), menu->challenge_Sprite_2->enabled(),
                menu->challenge_Sprite_3->enabled(), menu->challenge_Sprite_4->enabled()};
    }
    std::array<std::string, 4> Rows() const {
        return {menu->challenge1Label->text, menu->challenge2Label->text, menu->challenge3Label->text,
                menu->challenge4Label->text};
    }
    // The rows a tier of the level shows, with its targets as the catalogue sets them.
    std::array<std::string, 4> RowsOfTier(int shown, int open) const {
        std::string rows[4];
        InGameMenuController::ChallengeTexts(*menu->levelData, shown, open, rows);
        return {rows[0], rows[1], rows[2], rows[3]};
    }
    // Puts the score row together from the record itself, so tests that compare Rows with
    // RowsOfTier also have a check that does not go through ChallengeTexts. Any tier other than 1
    // and 2 reads the third score.
    std::string ScoreRow(int tier) const {
        const LevelChallenge& r = *menu->levelData;
        return "Score " + std::to_string(tier == 1 ? r.levelScore1 : tier == 2 ? r.levelScore2 : r.levelScore3) + " points";
    }
    glm::vec3 Highlight() const { return menu->difficultyHighlight->transform().localPosition(); }
    // Finishes the level having met these challenges of the open tier with this score.
    void Finish(bool completed, bool levelScore, bool trickScore, bool target, int levelScoreMade) {
        // The flags and the score must be in place before the sequence starts, since it works from
        // them. Note the order of the arguments: level score comes before trick score, though the
        // reveals run the other way round.
        challenges->levelCompleted = completed;
        challenges->levelScoreCompleted = levelScore;
        challenges->levelTrickScoreCompleted = trickScore;
        challenges->levelTrickCompleted = target;
        score->currentLevelScore = levelScoreMade;
        // Taken before the sequence starts, so times given to At begin where the sequence does.
        finishFrame = engine::Time::frameCount;
        menu->EndOfLevelSequence();
    }
};

TEST_F(InGameMenuTest, AtTheStartThePanelShowsTheHighestOpenTierItsDotsAndTheProgress) {
    // Stored before Build, because the panel takes its resting display from these values.
    Data().SetInt(StorageKeys::Difficulty(kLevel), 2);
    Data().SetInt(StorageKeys::HighScore(kLevel), 1234);
    Data().SetInt(StorageKeys::LevelCompleted(kLevel), 1);
    Data().SetInt(StorageKeys::LevelScore(kLevel, 1), 1);
    Data().SetInt(StorageKeys::LevelScore(kLevel, 2), 1);
    Data().SetInt(StorageKeys::TargetTrick(kLevel, 1), 1);
    Build();
    EXPECT_EQ(menu->levelNumber, kLevel);
    EXPECT_EQ(menu->unlockedDifficulty, 2);
    EXPECT_EQ(menu->currentDifficulty, 2);
    EXPECT_EQ(menu->highScoreLabel->text, "HIGH SCORE: 1234");
    EXPECT_EQ(menu->levelNameLabel->text, "Starter");
    EXPECT_EQ(menu->levelScoreLabel->text, "Starter");
    EXPECT_EQ(Rows(), RowsOfTier(2, 2));
    EXPECT_EQ(Rows()[1], ScoreRow(2));
    // Completion is stored once for the whole level, so it lights the first dot on tier 2 as well.
    // The level score of tier 2 lights the second, while the target trick met on tier 1 does not
    // show here.
    EXPECT_EQ(Dots(), (std::array<bool, 4>{true, true, false, false}));  // tier 2's own dots
    EXPECT_EQ(Highlight(), glm::vec3(0, 72, 0));
    EXPECT_EQ(menu->difficultyHighlightPosition, 2);
    // Four of the ten values are met: the bar grows to 0.4 and stops there.
    Seconds(0.2f);
    // The ten values are completion plus three challenges in each of three tiers. Met here are
    // completion, two level scores and one target trick, so 4 / 10 = 0.4. After 12 frames the bar
    // is still on its way.
    EXPECT_GT(menu->progressSlider->value(), 0.0f);
    EXPECT_LT(menu->progressSlider->value(), 0.4f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(menu->progressSlider->value(), 0.4f);
}

TEST_F(InGameMenuTest, ANeverPlayedLevelOpensOnEasyWithAnEmptyBar) {
    Build();
    // With no difficulty stored the panel settles on tier 1, not 0.
    EXPECT_EQ(menu->currentDifficulty, 1);
    EXPECT_EQ(menu->highScoreLabel->text, "HIGH SCORE: 0");
    EXPECT_EQ(Rows(), RowsOfTier(1, 1));
    EXPECT_EQ(Rows()[1], ScoreRow(1));
    EXPECT_EQ(Dots(), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_FLOAT_EQ(menu->progressSlider->value(), 0.0f);
}

// ChallengeTexts is static and works from the record and two tier numbers alone, so this needs no
// scene.
TEST_F(InGameMenuTest, ChallengeTextsFollowTheTierShownAndTheOpenTier) {
    LevelChallenge r;
    r.levelScore1 = 100, r.levelScore2 = 200, r.levelScore3 = 300;
    r.trickScore1 = 10, r.trickScore2 = 20, r.trickScore3 = 30;
    r.targetTrickName1 = "Ollie Hop", r.targetTrickName2 = "Barspin", r.targetTrickName3 = "ollie";
    struct Case {
        int shown, open;
        std::array<std::string, 4> rows;
    };
    // A tier above the open one hides its three targets, as with 2 shown and 1 open, while a tier
    // below it keeps them, as with 1 shown and 3 open. The first row is the same on every tier and
    // is not hidden.
    const Case cases[] = {
        {1, 1, {"Level complete", "Score 100 points", "Do a 10 point trick", "Do an ollie hop"}},
        {2, 2, {"Level complete", "Score 200 points", "Do a 20 point trick", "Do a barspin"}},
        {2, 1, {"Level complete", "Locked!", "Locked!", "Locked!"}},
        {3, 2, {"Level complete", "Locked!", "Locked!", "Locked!"}},
        // The article is chosen before lowering: a lower-case vowel takes "a".
        {3, 3, {"Level complete", "Score 300 points", "Do a 30 point trick", "Do a ollie"}},
        {1, 3, {"Level complete", "Score 100 points", "Do a 10 point trick", "Do an ollie hop"}},
    };
    for (const Case& c : cases) {
        std::string rows[4];
        InGameMenuController::ChallengeTexts(r, c.shown, c.open, rows);
        EXPECT_EQ((std::array<std::string, 4>{rows[0], rows[1], rows[2], rows[3]}), c.rows) << c.shown << "/" << c.open;
    }
}

TEST_F(InGameMenuTest, ALockedTabShowsLockedRowsAndTheHighlightSlidesWithTheSwipe) {
    Build();
    // Nothing is stored, so only tier 1 is open and the second tab is a locked one.
    menu->UpdateAndAnimateDisplayedInfo(2);
    EXPECT_EQ(Rows(), (std::array<std::string, 4>{"Level complete", "Locked!", "Locked!", "Locked!"}));
    EXPECT_TRUE(menu->challengeSound->isPlaying());  // the swipe
    // The position number jumps to the new tier at once, while the highlight object is still
    // sliding there.
    EXPECT_EQ(menu->difficultyHighlightPosition, 2);
    // It slides on real time, so it moves while the game is paused.
    engine::Time::timeScale = 0.0f;
    // Ten frames catch the slide between the Easy marker at -200 and the Medium one at 0; 24 more
    // are enough for it to arrive.
    rt.RunFrames(10);
    EXPECT_GT(Highlight().x, -200.0f);
    EXPECT_LT(Highlight().x, 0.0f);
    Seconds(0.4f);
    EXPECT_EQ(Highlight(), glm::vec3(0, 72, 0));
    // The tab of the tier already shown makes no sound.
    menu->challengeSound->Stop();
    // The sound was stopped just before, so if it plays now only this second call can have started
    // it.
    menu->UpdateAndAnimateDisplayedInfo(2);
    EXPECT_FALSE(menu->challengeSound->isPlaying());
    // Without the animation the highlight stays.
    menu->UpdateDisplayedInfo(1);
    EXPECT_EQ(Rows()[1], ScoreRow(1));
    EXPECT_EQ(Highlight(), glm::vec3(0, 72, 0));
    // The time scale is static and not part of the fixture, so it is set back by hand.
    engine::Time::timeScale = 1.0f;
}

TEST_F(InGameMenuTest, AFirstFinishRevealsLevelCompleteAfterHalfASecondAndCountsTheScoreUp) {
    Build();
    Finish(true, false, false, false, 5000);
    EXPECT_EQ(reviews, 1);
    // The new score is in the store at once, but the file is written only when the reveals are
    // over, as the checks on SavePath show.
    EXPECT_EQ(Data().GetInt(StorageKeys::HighScore(kLevel)), 5000);
    EXPECT_TRUE(menu->highScoreButtonTween->enabled());  // a new high score pulses
    EXPECT_FALSE(Dots()[0]);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    At(0.45f);
    EXPECT_FALSE(Dots()[0]);
    At(0.55f);
    EXPECT_TRUE(Dots()[0]);
    EXPECT_TRUE(menu->challengeSound->isPlaying());
    EXPECT_TRUE(menu->tween1->enabled());
    At(0.95f);
    // The reveal at 0.5 s is followed by another 0.5 s, so the save and the count-up come at about
    // 1 s.
    EXPECT_EQ(menu->levelScoreLabel->alpha(), 0.0f);  // the count-up has not begun
    At(1.05f);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));  // saved once the reveals are over
    EXPECT_FALSE(menu->saveOwed());
    EXPECT_EQ(menu->currentDifficulty, 1);

    // The count-up: 1 s, the name fades for the score, 0.5 s, then 50 frames to the score.
    At(1.3f);
    EXPECT_EQ(menu->levelScoreLabel->text, "0");
    EXPECT_LT(menu->levelNameLabel->alpha(), 0.01f);
    EXPECT_GT(menu->levelScoreLabel->alpha(), 0.99f);
    // Counting starts at 1 + 0.5 = 1.5 s. With 5000 points each frame adds 100, so 25 frames give
    // about 2500; the wide limits below leave room for a few frames either way.
    At(1.5f + 25.0f / 60.0f);
    const int halfway = std::stoi(menu->levelScoreLabel->text);
    EXPECT_GT(halfway, 1000);
    EXPECT_LT(halfway, 4000);
    // The old high score was 0, so the high score label climbs together with the score.
    EXPECT_EQ(menu->highScoreLabel->text, "HIGH SCORE: " + std::to_string(halfway));
    // Two frames beyond the 50 that the count needs.
    At(1.5f + 52.0f / 60.0f);
    EXPECT_EQ(menu->levelScoreLabel->text, "5000");
    EXPECT_EQ(menu->highScoreLabel->text, "HIGH SCORE: 5000");
    // Held for 4 s, then the name comes back.
    At(6.3f);
    // The count ends at about 2.33 s, and 4 s of holding lead to about 6.33 s, so at 6.3 s the
    // name is still hidden. By 7 s the fade back is over.
    EXPECT_LT(menu->levelNameLabel->alpha(), 0.01f);
    At(7.0f);
    EXPECT_GT(menu->levelNameLabel->alpha(), 0.99f);
    EXPECT_LT(menu->levelScoreLabel->alpha(), 0.01f);
    EXPECT_NE(topText->text, "Medium challenges unlocked!");  // nothing unlocked
    EXPECT_FALSE(menu->IsSequenceRunning("UpdateScore"));
}

TEST_F(InGameMenuTest, AllOfTierOneRevealsInOrderAnnouncesMediumOnceAndMovesOnToTierTwo) {
    Build();
    Finish(true, true, true, true, 20000);
    // Unlocking is stored during the Finish call itself, before the first reveal; the panel goes
    // on showing tier 1 until its dots are done.
    EXPECT_EQ(Data().GetInt(StorageKeys::MediumChallengesUnlocked(kLevel)), 1);
    EXPECT_EQ(menu->unlockedDifficulty, 2);  // the save opened tier 2
    // Reveals every 0.5 s in the order level complete, trick score, level score, target trick.
    std::vector<std::array<bool, 4>> seen;
    // The first sample falls just before the first reveal, the others 0.05 s after each one.
    for (float t : {0.45f, 0.55f, 1.05f, 1.55f, 2.05f}) {
        At(t);
        seen.push_back(Dots());
    }
    EXPECT_EQ(seen[0], (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(seen[1], (std::array<bool, 4>{true, false, false, false}));
    // The trick score is revealed second but sits in the third row, so index 2 lights before index
    // 1.
    EXPECT_EQ(seen[2], (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(seen[3], (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(seen[4], (std::array<bool, 4>{true, true, true, true}));
    At(2.55f);
    // All four shown: tier 2 with its own dots, the highlight sliding to Medium.
    EXPECT_EQ(Rows()[1], ScoreRow(2));
    // Only completion carries over to tier 2; its three own challenges are still to be met.
    EXPECT_EQ(Dots(), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(menu->difficultyHighlightPosition, 2);
    At(3.0f);
    EXPECT_EQ(Highlight(), glm::vec3(0, 72, 0));
    // Behind "New high score!" on the top text.
    EXPECT_TRUE(TopTextShows("Medium challenges unlocked!", 4.0f));

    // Tier 1 done again some other day on a level whose marker is set: no announcement.
    Data().SetInt(StorageKeys::Difficulty(kLevel), 1);
    Data().SetInt(StorageKeys::LevelScore(kLevel, 1), 0);
    topText->text.clear();
    menu->ResetDisplayedInfo();
    // Messages left from the first finish are dropped and the top text is sent away, so what shows
    // later can only come from the second finish.
    ui->ClearMessageQueue();
    ui->TopTextTweenOutNow();
    Seconds(1.0f);
    topText->text.clear();
    // The challenge part keeps its own tier number, which has to match the difficulty stored
    // above.
    challenges->currentChallengeDifficulty = 1;
    Finish(true, true, true, true, 20000);
    Seconds(3.0f);
    EXPECT_NE(topText->text, "Medium challenges unlocked!");
    // The announcement is not merely waiting its turn behind another message.
    EXPECT_TRUE(manager->messageQueue.empty());
}

TEST_F(InGameMenuTest, AllOfTierThreeIsAnnouncedAndPointsTheWayOn) {
    Data().SetInt(StorageKeys::Difficulty(kLevel), 3);
    // Completion and the trick score are already met, so this finish has only the level score and
    // the target trick to reveal.
    Data().SetInt(StorageKeys::LevelCompleted(kLevel), 1);
    Data().SetInt(StorageKeys::TrickScore(kLevel, 3), 1);
    Build();
    EXPECT_EQ(Dots(), (std::array<bool, 4>{true, false, true, false}));
    Finish(true, true, true, true, 50000);
    EXPECT_EQ(nextLevel->defaultColor, UIController::orange);
    EXPECT_EQ(Data().GetInt(StorageKeys::AllChallengeCompleted(kLevel)), 1);
    At(1.55f);  // two reveals: level score, then target trick
    EXPECT_EQ(Dots(), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(TopTextShows("Level challenges destroyed!", 4.0f));
    // There is no fourth tier to move on to, so the panel and the highlight stay on Hard.
    EXPECT_EQ(menu->currentDifficulty, 3);
    EXPECT_EQ(Highlight(), glm::vec3(200, 72, 0));
}

TEST_F(InGameMenuTest, WithGlitchModeANewHighScoreLeavesTheHighScoreAlone) {
    Data().SetInt(StorageKeys::HighScore(kLevel), 100);
    Data().SetInt(StorageKeys::glitchModeEnabled, 1);
    Build();
    Finish(true, false, false, false, 9000);
    EXPECT_FALSE(menu->highScoreButtonTween->enabled());
    EXPECT_EQ(Data().GetInt(StorageKeys::HighScore(kLevel)), 100);
    // The label is checked on every frame because the count-up could change it on the way. The 180
    // frames outlast the count, which ends at about 1.5 + 50/60 = 2.33 s.
    for (int i = 0; i < 3 * 60; ++i) {
        rt.RunFrames(1);
        ASSERT_EQ(menu->highScoreLabel->text, "HIGH SCORE: 100") << "frame " << i;
    }
    EXPECT_EQ(menu->levelScoreLabel->text, "9000");
}

TEST_F(InGameMenuTest, GoingBackToRestStopsTheCountUpAndStillSavesWhatWasMet) {
    Build();
    Finish(true, false, false, false, 5000);
    Seconds(0.2f);  // before the reveal and its save
    ASSERT_TRUE(menu->saveOwed());
    // 12 + 84 frames bring the test to 1.6 s, just after counting starts at 1.5 s.
    Seconds(1.4f);
    ASSERT_NE(menu->levelScoreLabel->text, "Starter");
    ASSERT_LT(menu->levelNameLabel->alpha(), 0.5f) << "the count-up has the name faded out";
    menu->ResetDisplayedInfo();
    EXPECT_GT(menu->levelNameLabel->alpha(), 0.99f) << "the name is back at once";
    // Three frames are enough for a fade that was still running to pull the name below 0.99.
    Seconds(0.05f);
    EXPECT_GT(menu->levelNameLabel->alpha(), 0.99f) << "and no fade takes it down again";
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(menu->highScoreButtonTween->enabled());
    // Stopping the pulse also puts the button back to its normal size, whatever point of the pulse
    // it had reached.
    EXPECT_EQ(menu->highScoreButtonTween->transform().localScale(), glm::vec3(1.0f));
    // Long enough for a count-up that had not been stopped to write to the labels again.
    Seconds(2.0f);
    EXPECT_EQ(menu->levelScoreLabel->text, "");
    EXPECT_LT(menu->levelScoreLabel->alpha(), 0.01f);
    EXPECT_GT(menu->levelNameLabel->alpha(), 0.99f);
    EXPECT_EQ(menu->levelNameLabel->text, "Starter");
    EXPECT_EQ(menu->highScoreLabel->text, "HIGH SCORE: 5000");
    EXPECT_FALSE(menu->IsSequenceRunning("UpdateScore"));
    EXPECT_FALSE(menu->tween1->enabled());
}

TEST_F(InGameMenuTest, TheCountUpAlwaysReachesTheScore) {
    struct Case {
        int score;
        // The length of the frame in sixtieths of a second: 1 at 60 frames per second, 2 at 30.
        float m;
        int step;
    };
    // The step is score * m / 50, kept between 1 and the score: 5000 * 2 / 50 = 200, and 5000 * 60
    // / 50 = 6000 is cut to 5000. 30 / 50 would round down to 0 and never move, so the step is at
    // least 1, even for a score of 0.
    const Case cases[] = {
        {5000, 1.0f, 100},  // 50 steps at 60 frames per second
        {5000, 2.0f, 200},  // 25 steps at 30
        {30, 1.0f, 1},      // fewer points than steps
        {5000, 60.0f, 5000},  // a frame longer than 50/60 s: one step
        {0, 1.0f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(InGameMenuController::CountUpStep(c.score, c.m), c.step) << c.score << " " << c.m;

    Build();
    Finish(false, false, false, false, 30);
    // At one point a frame, 30 points take 30 frames from 1.5 s on; 40 leave ten to spare.
    Seconds(1.5f + 40.0f / 60.0f);
    EXPECT_EQ(menu->levelScoreLabel->text, "30");
}

TEST_F(InGameMenuTest, TheEndOfALevelRunsThePanelsSequence) {
    Build();
    engine::GameObject* player = engine::GameObject::Find("2. Player");
    // The finish counted, with the level panel decided on: the screen answers it.
    player->GetComponent<EndOfLevelController>()->decision = EndOfLevelController::endOfLevelSequenceDecision;
    score->currentLevelScore = 700;
    // The sequence is started by the ride event here and not by Finish, so finishFrame is not set
    // and the wait below uses Seconds.
    RideEvents::Raise(*player, RideEvents::finished);
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(menu->IsSequenceRunning("UpdateScore"));
    Seconds(1.0f);
    EXPECT_FALSE(menu->saveOwed());
}

TEST_F(InGameMenuTest, TapsReloadTheLevelAndOpenItsLeaderboard) {
    // An empty scene under this name gives the reload somewhere to go.
    rt.RegisterScene("Loading Scene", [](engine::Runtime&) {});
    Build();
    menu->HighScoreClicked();
    EXPECT_EQ(leaderboards, std::vector<std::string>{"dirtline_lb_starter_1"});
    // The scene to reload is taken from the manager, so it must be known before the tap.
    manager->CurrentScene = kScene;
    menu->OnClick();
    EXPECT_EQ(manager->PreviousScene, kScene);
    EXPECT_EQ(manager->levelToLoad, kScene);  // the scene's name, which the loading scene opens
    rt.RunFrames(1);
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene");
}

TEST_F(InGameMenuTest, AnUnknownLevelOpensNoLeaderboard) {
    // Replaces the level chosen in SetUp; this has to happen before Build, when the panel takes
    // over its level number.
    manager->levelIdentifier = "no_such_level";
    Build();
    menu->HighScoreClicked();
    EXPECT_TRUE(leaderboards.empty());
}

TEST_F(InGameMenuTest, InTutorialsThePanelSwitchesItselfOff) {
    // The scene's name alone makes it a tutorial; the objects in it are the same as elsewhere.
    Build("tutorial_3");
    EXPECT_FALSE(menu->enabled());
    // The panel goes off before it has started, so its level number keeps the value "none".
    EXPECT_FALSE(menu->started());
    EXPECT_EQ(menu->levelNumber, "none");
}

TEST_F(InGameMenuTest, ASceneOpenedDirectlyFindsItsRecordByItsSceneName) {
    // Drops the record SetUp chose, as when a scene is opened without a level select. The panel
    // must then find it through the scene name "1_starter" and hand the same record to the
    // manager.
    manager->currentLevelChallenges = nullptr;
    Build();
    ASSERT_TRUE(menu->levelData);
    EXPECT_EQ(menu->levelData->levelName, "Starter");
    EXPECT_EQ(manager->currentLevelChallenges, menu->levelData);
}

}  // namespace
}  // namespace dirtline::testing
