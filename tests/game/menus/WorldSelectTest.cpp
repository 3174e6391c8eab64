// The world select: stars, locks from the unlock table, the share of challenges met counted
// up, the way into a world, the backgrounds and the tier tabs' names.
#include <gtest/gtest.h>

#include "game/menus/DifficultySelectBackgroundController.h"
#include "game/menus/LevelSelectBackgroundController.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/levelDifficultyController.h"
#include "game/menus/menuButtonDriver.h"
#include "game/menus/newDifficultyController.h"

namespace dirtline::testing {
namespace {

// Checks the difficulty and level select screens by writing progress into GameData, opening a
// scene through the menu fixture and reading back labels, sprites, colliders and the GameManager's
// load requests. The helpers turn a world number into an object path such as "World 2/Button", so
// a test names just the world. Progress is written before the scene is opened, and frames are then
// run by hand wherever a result depends on time. A few checks call static functions directly and
// need no scene.
struct WorldSelectTest : MenuFixture {
    static std::string World(int d) { return "World " + std::to_string(d) + "/Button"; }
    static levelDifficultyController* Controller(int d) { return Get<levelDifficultyController>(World(d)); }
    static engine::UILabel* Percent(int d) { return Get<engine::UILabel>(World(d) + "/Percent Complete Text"); }
    static float Bar(int d) { return Get<engine::UIProgressBar>(World(d) + "/Progress Bar")->value(); }
    // Each comparison adds 0 or 1, so the result is how many of the five stars carry the filled
    // sprite, whatever their order.
    static int FilledStars(int d) {
        int n = 0;
        for (int s = 1; s <= 5; ++s)
            n += Get<engine::UISprite>(World(d) + "/Stars/Star " + std::to_string(s))->spriteName == "newStar_filled";
        return n;
    }
    // Marks `count` challenge values of a world's levels met, level by level.
    void MeetInWorld(int d, int count) {
        // The count is a local copy that runs down across all levels, so keys are filled in list
        // order and the last level reached may be only partly met. Once it is used up the
        // remaining keys are passed over, and a count above the world's total just fills the
        // world.
        for (const std::string& id : manager->ReturnLevelListForDifficulty(d))
            for (const std::string& key : ChallengeKeys(id))
                if (count-- > 0) GameData::Main().SetInt(key, 1);
    }
};

TEST_F(WorldSelectTest, StarsAndLocksOnANewGame) {
    CompleteChallenges(29);  // one short of the second world
    Open("Difficulty Select");
    for (int d = 1; d <= 5; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(FilledStars(d), d);
        EXPECT_EQ(Controller(d)->WorldLocked(), d != 1);
        EXPECT_EQ(Get<engine::UIBoxCollider>(World(d))->enabled(), d == 1);
    }
    // The number shown is the threshold less the 29 completed: 30 - 29 = 1 for world 2, 50 - 29 =
    // 21 for world 3 and 220 - 29 = 191 for world 5. One left takes the singular wording.
    EXPECT_EQ(Percent(2)->text, "1 CHALLENGE TO UNLOCK!");
    EXPECT_EQ(Percent(2)->color, kSelectedColor);
    EXPECT_EQ(Percent(3)->text, "21 CHALLENGES TO UNLOCK!");
    EXPECT_EQ(Percent(5)->text, "191 CHALLENGES TO UNLOCK!");
    EXPECT_EQ(levelDifficultyController::ChallengesToUnlockText(2), "2 CHALLENGES TO UNLOCK!");
}

TEST_F(WorldSelectTest, ALockedWorldCannotBeEntered) {
    Open("Difficulty Select", 60);
    Tap(World(2));
    // These frames give a wrongly started scene change time to show. The same kind of tap on world
    // 1 then does change the scene, so the first result is not just a tap that missed.
    rt.RunFrames(5);
    EXPECT_EQ(rt.activeSceneName(), "Difficulty Select");
    Tap(World(1));
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene");
    EXPECT_EQ(manager->levelToLoad, "New Level Select");
    EXPECT_EQ(manager->difficultyToLoad, 1);
    EXPECT_EQ(manager->PreviousScene, "Difficulty Select");
}

TEST_F(WorldSelectTest, ALockedWorldShowsItsLockAndATapSaysWhatOpensIt) {
    CompleteChallenges(29);
    Open("Difficulty Select", 60);
    EXPECT_EQ(engine::GameObject::Find(World(1) + "/Lock"), nullptr) << "an open world has no lock";
    ASSERT_NE(engine::GameObject::Find(World(3) + "/Lock"), nullptr);
    EXPECT_EQ(engine::GameObject::Find(World(3) + "/Progress Bar"), nullptr) << "the lock stands in its place";
    auto* message = Get<engine::UILabel>(kMenuMessageObject);
    EXPECT_EQ(message->text, "");
    Tap(World(3));
    EXPECT_EQ(message->text, "WORLD 3 OPENS AT 50 COMPLETED CHALLENGES: 21 MORE TO GO");
    Tap(World(2));
    EXPECT_EQ(message->text, "WORLD 2 OPENS AT 30 COMPLETED CHALLENGES: 1 MORE TO GO");
    EXPECT_EQ(rt.activeSceneName(), "Difficulty Select");
}

TEST_F(WorldSelectTest, TheShareMetCountsUpAfterItsDelaysAndEndsExactly) {
    // The stored flag opens world 2 directly, so its label shows a share instead of the unlock
    // text.
    GameData::Main().SetInt(StorageKeys::UnlockWorld(2), 1);
    MeetInWorld(2, 60);  // of 90: two thirds
    Open("Difficulty Select");
    const float twoThirds = 60.0f / 90.0f;
    rt.RunFrames(38);  // 0.65 s
    EXPECT_EQ(Bar(2), 0.0f);
    EXPECT_EQ(Percent(2)->text, "0% COMPLETE");
    rt.RunFrames(12);  // 0.85 s: both have started
    EXPECT_GT(Bar(2), 0.0f);
    EXPECT_LT(Bar(2), twoThirds);
    EXPECT_NE(Percent(2)->text, "0% COMPLETE");
    rt.RunFrames(90);
    // The end value is compared exactly: the bar has to land on the same float as 60 / 90, not
    // merely close to it. The label drops the fraction of 66.67.
    EXPECT_EQ(Bar(2), twoThirds);
    EXPECT_EQ(Percent(2)->text, "66% COMPLETE") << "truncated, never rounded up";
    // An open world with nothing met shows an empty bar at once and keeps its text.
    EXPECT_EQ(Bar(1), 0.0f);
    EXPECT_EQ(Percent(1)->text, "0% COMPLETE");
    EXPECT_FALSE(Controller(1)->IsSequenceRunning("AnimateSlider"));
}

TEST_F(WorldSelectTest, PercentagesOfWholeWorlds) {
    struct Case {
        int met;
        const char* text;
    };
    // World 1 has 80 challenge values: 1 / 80 is 1.25% and shows as 1, and 56 / 80 must show 70,
    // which a float product falling just under 70 would truncate to 69.
    const Case cases[] = {{1, "1% COMPLETE"}, {56, "70% COMPLETE"}, {80, "100% COMPLETE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.met);
        // Wiping the store comes first, or the values met in the previous case would add to this
        // one's count.
        GameData::Main() = GameData{};
        MarkTransferred();
        MeetInWorld(1, c.met);
        Open("Difficulty Select", 150);
        EXPECT_EQ(Percent(1)->text, c.text);
        EXPECT_EQ(Bar(1), static_cast<float>(c.met) / 80.0f);
    }
}

TEST_F(WorldSelectTest, TheBackgroundFollowsTheFurthestWorldOpened) {
    struct Case {
        std::vector<int> unlocked;
        int picture;
    };
    // An unlocked world 5 does not change the picture: with worlds 2 to 5 open it stays at 4, and
    // with 5 alone it stays at 1.
    const Case cases[] = {{{}, 1}, {{2}, 2}, {{2, 3}, 3}, {{2, 3, 4}, 4}, {{2, 3, 4, 5}, 4}, {{5}, 1}};
    for (const Case& c : cases) {
        GameData::Main() = GameData{};
        for (int w : c.unlocked) GameData::Main().SetInt(StorageKeys::UnlockWorld(w), 1);
        EXPECT_EQ(DifficultySelectBackgroundController::PictureForProgress(), c.picture);
    }
    // The last case left world 5 unlocked, so the store now holds 3 and 5 without 2. Picture 3 is
    // still expected, so a gap below the furthest world does not hold the background back.
    GameData::Main().SetInt(StorageKeys::UnlockWorld(3), 1);
    Open("Difficulty Select");
    auto* bg = Get<DifficultySelectBackgroundController>("Background");
    EXPECT_EQ(bg->shown, 3);
    EXPECT_EQ(Get<engine::UISprite>("Background")->color, bg->w3.tint);
}

TEST_F(WorldSelectTest, TheMenuButtonGoesBackOneScreen) {
    Open("Difficulty Select");
    Tap("Menu Button/Sprite");
    EXPECT_EQ(manager->levelToLoad, "Main Menu");
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene");

    // Both values are set away from what the back key should leave, so the checks below can tell a
    // reset from a value that was never touched.
    manager->lastPlayedLevel = "starter_1";
    manager->LevelSelectBackgroundType = 3;
    Open("New Level Select");
    PressKey("escape");  // the device's back key does the same
    EXPECT_EQ(manager->levelToLoad, "Difficulty Select");
    EXPECT_TRUE(manager->lastPlayedLevel.empty());
    EXPECT_EQ(manager->LevelSelectBackgroundType, 1);

    // From anywhere else it opens the level select with its scroll position forgotten.
    rt.RegisterScene("Elsewhere", [](engine::Runtime& r) { r.CreateObject("Menu Button")->AddComponent<menuButtonDriver>(); });
    manager->panelPosition = {5.0f, 6.0f, 7.0f};
    manager->clippingPanelPosition = {1.0f, 2.0f};
    // The z of 9 has to survive: the spring position is cleared in x and y only, while the panel
    // position is cleared in all three.
    manager->springPanelPosition = {3.0f, 4.0f, 9.0f};
    Open("Elsewhere");
    Get<menuButtonDriver>("Menu Button")->Go();
    EXPECT_EQ(manager->levelToLoad, "New Level Select");
    EXPECT_EQ(manager->panelPosition, glm::vec3(0.0f));
    EXPECT_EQ(manager->clippingPanelPosition, glm::vec2(0.0f));
    EXPECT_EQ(manager->springPanelPosition, glm::vec3(0.0f, 0.0f, 9.0f));
}

TEST(TierTabs, OnlyTheThreeTabNamesChooseATier) {
    EXPECT_EQ(newDifficultyController::TierOfTab("3a. Easy"), 1);
    EXPECT_EQ(newDifficultyController::TierOfTab("3b. Medium"), 2);
    EXPECT_EQ(newDifficultyController::TierOfTab("3c. Hard"), 3);
    // The whole name has to match, including prefix and letter case; anything else, the empty name
    // too, gives 0 for no tier.
    for (const char* other : {"3d. Hard", "Easy", "3a. easy", ""}) EXPECT_EQ(newDifficultyController::TierOfTab(other), 0);
}

}  // namespace
}  // namespace dirtline::testing
