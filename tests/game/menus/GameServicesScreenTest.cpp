// The achievements and leaderboard screens drawn from the local game-services store.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/services/GameServicesStore.h"
#include "game/menus/GameServicesScreen.h"

namespace dirtline::testing {
namespace {

// Unix time in seconds. The clock below runs one hour past it, so dates shown in UTC come out as
// 2024-05-01.
constexpr int64_t kMay1st2024 = 1714521600;  // 2024-05-01 00:00 UTC

// Gives each test its own signed-in store. The screen's row functions take no store argument, so
// the store is made current through GameServicesStore::Use, and the tests then write to it
// directly.
struct GameServicesScreenTest : MenuFixture {
    std::unique_ptr<engine::GameServicesStore> store;
    void SetUp() override {
        MenuFixture::SetUp();
        store = std::make_unique<engine::GameServicesStore>(":memory:");
        engine::GameServicesStore::Use(store.get());
        // A fixed clock makes the unlock and score dates predictable: an hour after midnight is
        // still the same UTC day.
        store->SetClock([] { return kMay1st2024 + 3600; });
        store->signIn().SignIn([](engine::GameServicesStatus) {});
        // The sign-in result is delivered before the check below. A failed assertion in SetUp
        // skips the test body, so no test runs signed out.
        store->DeliverPending();
        ASSERT_TRUE(store->IsAuthenticated());
    }
    void TearDown() override {
        // Use was given a raw pointer and the store member outlives TearDown, so the pointer is
        // cleared here before the store is destroyed.
        engine::GameServicesStore::Use(nullptr);
        MenuFixture::TearDown();
    }
    std::string FirstLevelBoard() const { return manager->ReturnChallengesForLevel(manager->difficulty1_Challenges[0])->leaderboardId; }
};

TEST_F(GameServicesScreenTest, AchievementsShowTheirProgressAndTheDayTheyWereUnlocked) {
    ASSERT_TRUE(store->achievements().DefineAchievements({{"spins", "SPIN CITY", "Spin 3000 times"}, {"runs", "RUNNER", "Finish a run"}}));
    store->achievements().ReportProgress("spins", 51.7);
    store->achievements().Unlock("runs");
    store->DeliverPending();
    const auto rows = GameServicesScreen::AchievementRows();
    ASSERT_EQ(rows.size(), 2u);
    // The order of the rows is not part of the rule, so each row is picked by its title. The size
    // check above makes both indexes valid.
    const auto& spins = rows[0].title == "SPIN CITY" ? rows[0] : rows[1];
    const auto& runs = rows[0].title == "RUNNER" ? rows[0] : rows[1];
    // The text is cut down, not rounded: 51.7 gives "51%" where rounding would give "52%". The bar
    // keeps the fraction, 51.7 / 100 = 0.517.
    EXPECT_EQ(spins.value, "51%");
    EXPECT_NEAR(spins.progress, 0.517f, 1e-4f);
    EXPECT_EQ(spins.detail, "Spin 3000 times");
    EXPECT_EQ(runs.value, "UNLOCKED 2024-05-01");
    EXPECT_EQ(runs.progress, 1.0f);
}

TEST_F(GameServicesScreenTest, BoardsShowThisDevicesBestWithItsDateAndOnlyTheLevelsWithAScore) {
    // An empty id asks for all boards. With no scores at all there is still one row to say so,
    // which is why front() can be read.
    EXPECT_EQ(GameServicesScreen::LeaderboardRows("").front().title, "NO SCORES YET");
    const std::string board = FirstLevelBoard();
    store->leaderboards().SubmitScore(board, 1200);
    store->leaderboards().SubmitScore(board, 900);  // not a best
    store->DeliverPending();
    const auto all = GameServicesScreen::LeaderboardRows("");
    // The lower 900 neither replaces the 1200 nor adds a row, and levels without a score are left
    // out of the full list.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].title, manager->ReturnChallengesForLevel(manager->difficulty1_Challenges[0])->levelName);
    EXPECT_EQ(all[0].detail, "WORLD 1");
    EXPECT_EQ(all[0].value, "1200   2024-05-01");
    // One level's board without a score says so.
    const std::string other = manager->ReturnChallengesForLevel(manager->difficulty2_Challenges[0])->leaderboardId;
    // Asking for a single board by its id gives its row even when it has no score, unlike the full
    // list above.
    const auto one = GameServicesScreen::LeaderboardRows(other);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].value, "NO SCORE YET");
    EXPECT_EQ(one[0].detail, "WORLD 2");
}

TEST_F(GameServicesScreenTest, TheScreenCoversTheMenuAndTheBackKeyClosesOnlyIt) {
    // Install comes before the store is asked for its achievements UI, since the test expects that
    // store call to open this screen.
    GameServicesScreen::Install();
    Open("Main Menu", 90);
    auto* menu = Get<MainMenuController>(MainMenuController::kRootObject);
    // The options are opened first so that there is something underneath which the escape key
    // could close by mistake.
    menu->EnableOptions();
    rt.RunFrames(60);
    store->achievements().ShowAchievementsUI();
    rt.RunFrames(2);
    ASSERT_TRUE(GameServicesScreen::IsOpen());
    ASSERT_TRUE(engine::GameObject::Find(GameServicesScreen::kObjectName));
    // Nothing of the options can be reached under it: the keys find only the screen's back button.
    const auto targets = rt.Service<engine::UINavigation>().Targets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].object->name, "Back Button");
    PressKey("escape");
    rt.RunFrames(1);
    EXPECT_FALSE(GameServicesScreen::IsOpen());
    EXPECT_TRUE(menu->optionsEnabled) << "the key that closed the screen does not close the options too";
    // With the screen gone the same key reaches the options, so each press closes one layer.
    PressKey("escape");
    EXPECT_FALSE(menu->optionsEnabled);
}

TEST_F(GameServicesScreenTest, PagesTurnWithTheirButtons) {
    std::vector<engine::AchievementDefinition> many;
    // Two definitions more than fit on one page make exactly two pages, the second with only two
    // rows.
    for (int i = 0; i < GameServicesScreen::rowsPerPage + 2; ++i) many.push_back({"a" + std::to_string(i), "A", ""});
    ASSERT_TRUE(store->achievements().DefineAchievements(many));
    Open("Main Menu", 1);
    GameServicesScreen* screen = GameServicesScreen::ShowAchievements(rt);
    rt.RunFrames(1);
    EXPECT_EQ(screen->pageCount(), 2);
    // On the first page there is nothing to go back to, so the button is disabled.
    EXPECT_FALSE(engine::GameObject::Find("Game Services Screen/Previous Page")->GetComponent<engine::UIButton>()->isEnabled());
    // Press reports whether the button took the press: true here, and false below once the last
    // page has disabled it.
    ASSERT_TRUE(rt.Service<engine::UINavigation>().Press(engine::GameObject::Find("Game Services Screen/Next Page")));
    rt.RunFrames(1);
    // The page field counts from 0 while the object names count from 1, so page 1 is the object
    // "Page 2".
    EXPECT_EQ(screen->page, 1);
    // Row numbers run on across pages: page 2 holds two rows, so a "Row 7" there could not come
    // from a count that starts again.
    EXPECT_TRUE(engine::GameObject::Find("Game Services Screen/Rows/Page 2/Row 7"));
    EXPECT_FALSE(engine::GameObject::Find("Game Services Screen/Rows/Page 1"));
    EXPECT_FALSE(rt.Service<engine::UINavigation>().Press(engine::GameObject::Find("Game Services Screen/Next Page")))
        << "greyed on the last page";
}

// The colour a sprite lays down at its middle: its atlas texel there times its own colour.
glm::vec4 DrawnMiddle(const engine::UISprite& sprite) {
    const engine::UIAtlas* atlas = sprite.resolvedAtlas();
    const engine::UIAtlas::Sprite* s = atlas ? atlas->GetSprite(sprite.spriteName) : nullptr;
    if (!s || !atlas->texture()) return glm::vec4(-1.0f);
    const auto& pixels = atlas->texture()->pixels();
    // Row times texture width plus column, times 4 bytes a pixel. An 8 by 4 sprite at (10, 20) in
    // a texture 64 wide has its middle at (14, 22): (22 * 64 + 14) * 4 = 5688.
    const size_t at = (static_cast<size_t>(s->y + s->height / 2) * static_cast<size_t>(atlas->texture()->width()) +
                       static_cast<size_t>(s->x + s->width / 2)) * 4;
    const glm::vec4 texel{pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f};
    return texel * sprite.color;
}

// Blends by the top colour's alpha, which must not be multiplied in beforehand. White at alpha
// 0.25 over black gives 0.25 in each channel.
glm::vec3 Over(glm::vec4 top, glm::vec3 under) { return glm::vec3(top) * top.w + under * (1.0f - top.w); }

// The Rec. 709 weights for red, green and blue. They add up to 1, so white gives 1.
float Luminance(glm::vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// An empty progress bar shows as a trough on the panel, not as a hole in it.
TEST_F(GameServicesScreenTest, AnEmptyProgressBarStandsOutFromThePanel) {
    // Defined but with no progress reported, so its bar is drawn empty.
    ASSERT_TRUE(store->achievements().DefineAchievements({{"spins", "SPIN CITY", "Spin 3000 times"}}));
    store->DeliverPending();
    Open("Main Menu", 1);
    GameServicesScreen::ShowAchievements(rt);
    rt.RunFrames(1);
    auto* panel = engine::GameObject::Find("Game Services Screen/Panel")->GetComponent<engine::UISprite>();
    auto* track = engine::GameObject::Find("Game Services Screen/Rows/Page 1/Row 1/Progress Bar")->GetComponent<engine::UISprite>();
    ASSERT_TRUE(panel && track);
    // The layers are blended from the back: the panel over black first, then the track over that
    // result. A translucent track takes some of the panel's colour, so its own colour alone would
    // not tell what is seen.
    const glm::vec3 behind = Over(DrawnMiddle(*panel), glm::vec3(0.0f));
    const glm::vec3 empty = Over(DrawnMiddle(*track), behind);
    // The difference is signed: the trough has to be brighter than the panel by 0.1. One that is
    // darker by the same amount fails.
    EXPECT_GE(Luminance(empty) - Luminance(behind), 0.1f)
        << "the empty bar is (" << empty.x << ", " << empty.y << ", " << empty.z << ") on a panel of (" << behind.x
        << ", " << behind.y << ", " << behind.z << ")";
}

}  // namespace
}  // namespace dirtline::testing
