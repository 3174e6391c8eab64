// The main menu: what a first launch shows and stores, the options and where they are kept,
// character select, the sub-screens and the back key, the game-services buttons and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/services/Browser.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/ModelController.h"
#include "game/menus/MenuFixture.h"

namespace dirtline::testing {
namespace {

// Opens the main menu on top of the shared fixture. Menu() searches for the controller on each
// call, so it also finds the right one after the scene has been opened again, while a pointer kept
// in a test belongs to the scene it was read from.
struct MainMenuTest : MenuFixture {
    MainMenuController* Menu() { return rt.FindObjectOfType<MainMenuController>(); }
    // The front screen is in place: the entrance has played.
    void OpenMainMenu() {
        Open("Main Menu", 90);
        ASSERT_NE(Menu(), nullptr);
    }
};

// Starts with nothing stored. The defaults must be written to storage, shown on the buttons and
// applied to the rider model, and the extras that have to be earned must be off.
TEST_F(MainMenuTest, FirstLaunchDefaults) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    // Exactly one of the three audio keys is set, with music and effects both on as the default.
    EXPECT_EQ(Int(StorageKeys::sfxAndAudioToggled), 1);
    EXPECT_EQ(Int(StorageKeys::sfxToggled), 0);
    EXPECT_EQ(Int(StorageKeys::muteToggled), 0);
    EXPECT_TRUE(Called("fadeInMenuMusic"));
    // The quality is kept in PlayerPrefs, while the other options checked here are kept in the
    // game data.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageKeys::graphicsQuality), 3);
    EXPECT_EQ(engine::Screen::requestedWidth, 0) << "the device's own render size is kept";
    EXPECT_EQ(m->selectedRiderModel, 1);
    EXPECT_EQ(m->selectedBikeTexture, 1);
    auto* model = Get<ModelController>("Rider Model");
    ASSERT_NE(model, nullptr);
    // The model has to have put the look on. The menu's own numbers above would be right even if
    // nothing had reached it.
    EXPECT_EQ(model->appliedModel, 1);
    EXPECT_EQ(model->appliedBike, 1);
    // The tutorials are pointed out.
    EXPECT_TRUE(m->isFirstPlay);
    EXPECT_EQ(ButtonColor("Tutorial Button"), kSelectedColor);
    EXPECT_TRUE(Get<engine::TweenScale>("Tutorial Button")->enabled());
    EXPECT_TRUE(Get<engine::UISprite>("Tutorial Arrow")->enabled());
    // The extras are not earned: greyed, not clickable, stored off.
    for (const char* b : {"Grinds - ON", "Grinds - OFF", "Glitch - ON", "Glitch - OFF"}) {
        EXPECT_FALSE(Get<engine::UIButton>(b)->isEnabled()) << b;
        EXPECT_EQ(LabelColor(b), kGreyedColor) << b;
    }
    EXPECT_EQ(Int(StorageKeys::advancedGrindsEnabled), 0);
    EXPECT_EQ(Int(StorageKeys::glitchModeEnabled), 0);
    // The entrance ran: the logo grew back from nothing and the buttons slid in.
    EXPECT_TRUE(m->startTweenPlayed);
    // After the 90 frames of the helper the entrance is over, so sizes and places have their final
    // values.
    EXPECT_NEAR(Get<engine::UISprite>("Logo")->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(engine::GameObject::Find("Menu Buttons")->transform().localPosition().x, -330.0f, 1e-2f);
    EXPECT_TRUE(Get<engine::TweenPosition>("Logo")->enabled()) << "the logo bounces";
    EXPECT_FALSE(engine::GameObject::Find("GPGS Buttons/GameCircle")) << "GameCircle is never shown";
}

// The rider-and-bike rows wait out of sight above and below the front screen, also on windows
// that show more than 720 units down (5:4, 4:3, square).
TEST_F(MainMenuTest, TheHiddenRowsStayOutOfSightOnTallerWindows) {
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{1000, 800}, Shape{1024, 768}, Shape{800, 800}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        // The window shape is set before the scene opens, so that the menu is laid out for it.
        engine::Screen::width = shape.w;
        engine::Screen::height = shape.h;
        OpenMainMenu();
        for (const char* row : {"Toggle buttons", "Scroll buttons"})
            for (auto* w : engine::GameObject::Find(row)->GetComponentsInChildren<engine::UIWidget>(true)) {
                // All corners of a widget must lie beyond the same edge, with y growing downwards.
                // A widget that reaches from above the top to below the bottom has corners on both
                // sides and fails, as it would cover the screen.
                bool above = true, below = true;
                for (glm::vec2 c : w->ScreenCorners()) {
                    above = above && c.y <= 0.0f;
                    below = below && c.y >= static_cast<float>(shape.h);
                }
                EXPECT_TRUE(above || below) << row << "/" << w->gameObject().name;
            }
    }
    // The size is shared by all tests, so the usual 1280 by 720 is put back.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
}

// The game-services and maker buttons keep their distance from the bottom edge on every window
// shape: taller windows show more units below the middle, and buttons placed from the middle
// rose into the rider's feet there.
TEST_F(MainMenuTest, TheCornerButtonsKeepTheirPlaceAboveTheBottomEdge) {
    struct Shape {
        int w, h;
    };
    // Measures the gap from a widget's lowest corner to the bottom edge in UI units, so that
    // windows of different sizes compare. With the corner at 877.5 on a height of 1080 and 1.5
    // pixels a unit: (1080 - 877.5) / 1.5 = 135.
    auto unitsAboveBottom = [](const char* name, int screenHeight) {
        auto* w = engine::GameObject::Find(name)->GetComponent<engine::UIWidget>();
        const float ppu = w->gameObject().GetComponentInParent<engine::UIRoot>()->pixelsPerUnit();
        // The lowest corner is the one with the greatest y, as y grows downwards.
        float lowest = 0.0f;
        for (glm::vec2 c : w->ScreenCorners()) lowest = std::max(lowest, c.y);
        return (static_cast<float>(screenHeight) - lowest) / ppu;
    };
    OpenMainMenu();
    // The gaps on the usual 1280 by 720 window are the measure for the other shapes.
    const float achievements = unitsAboveBottom("Achievements", 720);
    const float maker = unitsAboveBottom("Corvidworks", 720);
    EXPECT_NEAR(achievements, 135.0f, 2.0f);
    for (Shape shape : {Shape{1024, 768}, Shape{1280, 1024}, Shape{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        engine::Screen::width = shape.w;
        engine::Screen::height = shape.h;
        OpenMainMenu();
        EXPECT_NEAR(unitsAboveBottom("Achievements", shape.h), achievements, 1.0f);
        EXPECT_NEAR(unitsAboveBottom("Corvidworks", shape.h), maker, 1.0f);
    }
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
}

TEST_F(MainMenuTest, TheEntranceStartsWithTheLogoHidden) {
    // A single frame shows the start of the entrance, where the helper's 90 frames would show its
    // end.
    Open("Main Menu", 1);
    EXPECT_TRUE(Menu()->startTweenPlayed);
    EXPECT_LT(Get<engine::UISprite>("Logo")->transform().localScale().x, 0.01f);
    // The bounce must wait for the entrance. It is on only once the logo has grown to its full
    // size.
    EXPECT_FALSE(Get<engine::TweenPosition>("Logo")->enabled());
}

TEST_F(MainMenuTest, GraphicsQualitySetsTheRenderSizeFromTheDevicesOwnSize) {
    OpenMainMenu();
    // Low renders at 0.6 of the device's size, 1280 by 720 giving 768 by 432. Medium uses 0.8,
    // giving 1024 by 576.
    Menu()->GraphicsQualityLow();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageKeys::graphicsQuality), 1);
    EXPECT_EQ(engine::Screen::requestedWidth, 768);
    EXPECT_EQ(engine::Screen::requestedHeight, 432);
    EXPECT_EQ(ButtonColor("Graphics - LOW"), kSelectedColor);
    EXPECT_EQ(ButtonColor("Graphics - HIGH"), kPlainColor);

    // The window now reports the reduced size; coming back to the menu must not compound it.
    engine::Screen::width = 768;
    engine::Screen::height = 432;
    OpenMainMenu();
    // Taking the reduced window as the base would ask for 0.6 of 768, about 461. Staying at 768
    // shows that the device's first size is remembered.
    EXPECT_EQ(engine::Screen::requestedWidth, 768);
    Menu()->GraphicsQualityMedium();
    EXPECT_EQ(engine::Screen::requestedWidth, 1024);
    EXPECT_EQ(engine::Screen::requestedHeight, 576);
    Menu()->GraphicsQualityHigh();
    // A request of 0 stands for no size of its own, so high goes back to the device's size.
    EXPECT_EQ(engine::Screen::requestedWidth, 0) << "the device's own size again";
    EXPECT_EQ(engine::Screen::requestedHeight, 0);
    EXPECT_FALSE(engine::Screen::fullScreen) << "a windowed game stays windowed";

    // Choosing the stored quality again leaves the render size alone.
    engine::Screen::SetResolution(111, 222, false);
    Menu()->GraphicsQualityHigh();
    // The odd size 111 serves as a mark: any new request would overwrite it. The quality is
    // already high, so pressing it again must not make one.
    EXPECT_EQ(engine::Screen::requestedWidth, 111);
}

TEST_F(MainMenuTest, AStoredQualityIsPutBackInANewRun) {
    // Stored before the menu first opens, as if chosen in an earlier run.
    engine::PlayerPrefs::SetInt(StorageKeys::graphicsQuality, 2);
    OpenMainMenu();
    EXPECT_EQ(engine::Screen::requestedWidth, 1024) << "a fresh run renders at the stored quality's size";
    EXPECT_EQ(ButtonColor("Graphics - MEDIUM"), kSelectedColor);
    OpenMainMenu();
    // Opening again must not reduce further, which would give 0.8 of 1024, about 819.
    EXPECT_EQ(engine::Screen::requestedWidth, 1024);
}

// Direction 1 steps back and 2 steps forward, through 6 riders or 10 bikes, wrapping at both ends.
// Any step is stored and put on the model at once.
TEST_F(MainMenuTest, ScrollingWrapsAndStoresEachStep) {
    struct Case {
        bool rider;
        int from;
        int direction;
        int expected;
    };
    // The last case has a direction that is neither 1 nor 2. The number stays at 4, yet it is
    // still stored and put on.
    const Case cases[] = {{true, 1, 1, 6},  {true, 6, 2, 1},  {true, 3, 2, 4},   {true, 3, 1, 2},
                          {false, 1, 1, 10}, {false, 10, 2, 1}, {false, 4, 2, 5}, {false, 4, 7, 4}};
    OpenMainMenu();
    MainMenuController* m = Menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rider ? "rider " : "bike ") + std::to_string(c.from) + " dir " + std::to_string(c.direction));
        if (c.rider) {
            m->RiderButtonPressed();
            // Sets the starting look directly, after the button that picks whether Scroll changes
            // the rider or the bike.
            m->selectedRiderModel = c.from;
        } else {
            m->BikeButtonPressed();
            m->selectedBikeTexture = c.from;
        }
        // Cleared after the button press, so that only what Scroll itself puts on is counted.
        dressed.clear();
        m->Scroll(c.direction);
        EXPECT_EQ(Int(c.rider ? StorageKeys::riderModel : StorageKeys::bikeModel), c.expected);
        ASSERT_EQ(dressed.size(), 1u);
        EXPECT_EQ(dressed[0], std::make_pair(std::string(c.rider ? "rider" : "bike"), c.expected));
    }
}

TEST_F(MainMenuTest, TheRiderAndBikeScreenNamesTheLookOnShow) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    auto* name = Get<engine::UILabel>("Scroll buttons/Look Name");
    m->RiderButtonPressed();
    m->selectedRiderModel = 2;
    m->Scroll(2);
    // The label follows the selection on the next frame, not within Scroll.
    rt.RunFrames(1);
    EXPECT_EQ(name->text, "RIDER 3 OF 6");
    m->BikeButtonPressed();
    m->selectedBikeTexture = 1;
    m->Scroll(2);
    rt.RunFrames(1);
    // Stepping on from bike 1 shows bike 2 by its name with its place in the list, while riders
    // are only numbered.
    EXPECT_EQ(name->text, "BLUE PAINT  (2 OF 10)");
    EXPECT_EQ(Get<engine::UILabel>("Scroll buttons/Look State")->text, "OPEN: READY TO RIDE");
    EXPECT_EQ(Get<engine::UILabel>("Toggle buttons/Character Title")->text, "RIDER AND BIKE");
}

TEST_F(MainMenuTest, TheScrollButtonsChangeWhatIsToggled) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    m->EnableCharacterSelect();
    // The rows slide in from outside the screen, and a tap can reach their buttons only once they
    // have arrived.
    rt.RunFrames(60);
    m->RiderButtonPressed();  // already the rider: nothing changes
    EXPECT_TRUE(m->riderToggled);
    EXPECT_EQ(ButtonColor("Rider Button"), kSelectedColor);
    Tap("Bike button");
    EXPECT_FALSE(m->riderToggled);
    EXPECT_EQ(ButtonColor("Bike button"), kSelectedColor);
    EXPECT_EQ(ButtonColor("Rider Button"), kPlainColor);
    Tap("Scroll Left");
    // From bike 1 a step to the left wraps to the last one, 10. The rider, which is not toggled,
    // keeps its number.
    EXPECT_EQ(Int(StorageKeys::bikeModel), 10);
    EXPECT_EQ(m->selectedRiderModel, 1);
    EXPECT_EQ(Get<ModelController>("Rider Model")->appliedBike, 10);
    EXPECT_EQ(Get<ModelController>("Rider Model")->appliedModel, 1);
}

// Each choice has its own storage key, and choosing one must clear the other two. The list of
// sound calls is compared in full and in order, so an extra or missing call fails as well.
TEST_F(MainMenuTest, AudioChoices) {
    struct Case {
        const char* button;
        const char* key;
        float volume;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"Audio - MUTE", StorageKeys::muteToggled, 0.0f, {"stopMenuMusicImmediate", "stopAmbience"}},
        {"Audio - SFX", StorageKeys::sfxToggled, 1.0f, {"stopMenuMusicImmediate", "startAmbience"}},
        {"Audio - SFX and SOUND", StorageKeys::sfxAndAudioToggled, 1.0f, {"fadeInMenuMusic", "startAmbience"}},
    };
    OpenMainMenu();
    Menu()->EnableOptions();
    rt.RunFrames(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        calls.clear();
        Tap(c.button);
        for (const char* key : {StorageKeys::sfxAndAudioToggled, StorageKeys::sfxToggled, StorageKeys::muteToggled})
            EXPECT_EQ(Int(key), std::string(key) == c.key ? 1 : 0) << key;
        EXPECT_EQ(calls, c.calls);
        // The same volume has to reach three places, the listener, the UI sounds and the UI
        // system, or some sounds would go on after muting.
        EXPECT_EQ(engine::AudioListener::volume, c.volume);
        EXPECT_EQ(engine::UiSound::volume, c.volume);
        EXPECT_EQ(rt.Service<engine::UISystem>().soundVolume, c.volume);
        EXPECT_EQ(ButtonColor(c.button), kSelectedColor);
    }
    // Coming back applies the stored choice.
    Menu()->MutePressed();
    // Turned up by hand, so that only the menu's opening can bring it back to 0.
    engine::AudioListener::volume = 1.0f;
    OpenMainMenu();
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(ButtonColor("Audio - MUTE"), kSelectedColor);
}

// Being unlocked and being switched on are stored apart. The grinds have both, so ON is lit. The
// glitch mode is unlocked but was never switched on, so OFF is lit.
TEST_F(MainMenuTest, EarnedExtrasShowTheirStoredSetting) {
    GameData::Main().SetInt(StorageKeys::advancedGrindsUnlocked, 1);
    GameData::Main().SetInt(StorageKeys::advancedGrindsEnabled, 1);
    GameData::Main().SetInt(StorageKeys::glitchModeUnlocked, 1);
    OpenMainMenu();
    EXPECT_TRUE(Get<engine::UIButton>("Grinds - ON")->isEnabled());
    // The light shows the stored setting, not only that the extra has been earned.
    EXPECT_EQ(ButtonColor("Grinds - ON"), kSelectedColor);
    EXPECT_EQ(ButtonColor("Glitch - OFF"), kSelectedColor);
    Menu()->EnableOptions();
    rt.RunFrames(60);
    Tap("Glitch - ON");
    EXPECT_EQ(Int(StorageKeys::glitchModeEnabled), 1);
    Tap("Grinds - OFF");
    EXPECT_EQ(Int(StorageKeys::advancedGrindsEnabled), 0);
    // Choosing OFF must also take the light off ON, which was lit when the menu opened.
    EXPECT_EQ(ButtonColor("Grinds - ON"), kPlainColor);
}

TEST_F(MainMenuTest, TheGhostOptionIsOnUntilTurnedOffAndShowsWhatIsStored) {
    OpenMainMenu();
    EXPECT_EQ(ButtonColor("Ghost - ON"), kSelectedColor) << "on when never chosen";
    EXPECT_EQ(ButtonColor("Ghost - OFF"), kPlainColor);
    Menu()->EnableOptions();
    rt.RunFrames(60);
    Tap("Ghost - OFF");
    // The fallback is 1, so a 0 read here proves that the choice was really written and was not
    // just missing.
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::ghostEnabled, 1), 0);
    EXPECT_EQ(ButtonColor("Ghost - OFF"), kSelectedColor);
    EXPECT_EQ(ButtonColor("Ghost - ON"), kPlainColor);
    // A newly opened menu can know the choice only from storage.
    OpenMainMenu();
    EXPECT_EQ(ButtonColor("Ghost - OFF"), kSelectedColor) << "the stored choice comes back";
    Menu()->EnableOptions();
    rt.RunFrames(60);
    Tap("Ghost - ON");
    EXPECT_EQ(Int(StorageKeys::ghostEnabled), 1);
}

TEST_F(MainMenuTest, TheTutorialsButtonOpensTheTutorialsAndEndsTheFirstPlayHint) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    Tap("Tutorial Button");
    EXPECT_TRUE(m->tutorialEnabled);
    // Opening the tutorials ends the hint for this visit, and the stored key ends it for later
    // ones.
    EXPECT_FALSE(m->isFirstPlay);
    EXPECT_EQ(Int(StorageKeys::hasPlayedBefore), 1);
    EXPECT_TRUE(Get<engine::UIPanel>("Tutorial Panel")->enabled());
    rt.RunFrames(60);
    // The highlight and the arrow are checked after a second of frames, by when the button must
    // look plain again.
    EXPECT_EQ(ButtonColor("Tutorial Button"), kPlainColor);
    EXPECT_FALSE(Get<engine::UISprite>("Tutorial Arrow")->enabled());
    // The camera has moved to the tutorial spot and the tutorials are in place.
    const glm::vec3 spot = engine::GameObject::Find("Main Camera Tutorial Select")->transform().position();
    EXPECT_LT(glm::distance(engine::GameObject::Find("Main Camera")->transform().position(), spot), 1e-3f);
    EXPECT_NEAR(engine::GameObject::Find("Tutorials")->transform().localPosition().x, 0.0f, 1e-2f);
    // The 60 frames since the tap are one second, just past the logo's 0.9.
    EXPECT_FALSE(Get<engine::UISprite>("Logo")->enabled()) << "the logo goes after 0.9 s";
}

TEST_F(MainMenuTest, TheBackKeyClosesOneSubScreenAtATime) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    m->EnableOptions();
    // Sets the flag directly, without opening the screen, to get a state with two screens open at
    // once. The options have to be the first to close, and the tutorials need a second press.
    m->tutorialEnabled = true;  // as if both were open
    PressKey("escape");
    EXPECT_FALSE(m->optionsEnabled);
    EXPECT_TRUE(m->tutorialEnabled);
    PressKey("escape");
    EXPECT_FALSE(m->tutorialEnabled);
    // The menu buttons need time to slide back to the place where the entrance left them, x =
    // -330.
    rt.RunFrames(90);
    EXPECT_NEAR(engine::GameObject::Find("Menu Buttons")->transform().localPosition().x, -330.0f, 1e-2f);
    EXPECT_TRUE(Get<engine::UISprite>("Logo")->enabled());
}

// The other two flags are checked too, so that a handler which closed or toggled more than its own
// screen would be caught.
TEST_F(MainMenuTest, TheBackButtonClosesOnlyItsOwnScreen) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    m->EnableCharacterSelect();
    rt.RunFrames(60);
    Tap("menuButtonWrapper/Sprite");
    EXPECT_FALSE(m->charSelectEnabled);
    EXPECT_FALSE(m->optionsEnabled);
    EXPECT_FALSE(m->tutorialEnabled);
}

// The three back buttons sit in the same corner: a tap there must close whichever screen is
// open, not only the one whose button was made first.
TEST_F(MainMenuTest, TheSharedCornerClosesEachScreen) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    // Pairs each back button with the method that opens its screen and the flag that tells whether
    // it is open, so one loop can go through all three.
    struct Case {
        const char* button;
        void (MainMenuController::*open)();
        bool MainMenuController::*flag;
    };
    const Case cases[] = {
        {"menuButtonWrapper/Sprite", &MainMenuController::EnableCharacterSelect, &MainMenuController::charSelectEnabled},
        {"Tutorial menuButtonWrapper/Sprite", &MainMenuController::EnableTutorialSelect, &MainMenuController::tutorialEnabled},
        {"Options menuButtonWrapper/Sprite", &MainMenuController::EnableOptions, &MainMenuController::optionsEnabled},
    };
    for (const Case& c : cases) {
        (m->*c.open)();
        rt.RunFrames(60);
        // Makes sure that the screen really opened. Without this the check after the tap would
        // pass for a screen that was never open.
        ASSERT_TRUE(m->*c.flag) << c.button;
        Tap(c.button);
        EXPECT_FALSE(m->*c.flag) << c.button;
        // Lets the closed screen slide out, so the next one opens from the front screen.
        rt.RunFrames(60);
    }
}

TEST_F(MainMenuTest, TheCreditsReplaceTheOptionsAndLeaveWithThem) {
    OpenMainMenu();
    MainMenuController* m = Menu();
    m->EnableOptions();
    rt.RunFrames(60);
    Tap("Read Credits");
    // The credits slide to the middle while the options are pushed more than 1000 units to the
    // side.
    rt.RunFrames(60);
    EXPECT_TRUE(m->creditsShowing);
    EXPECT_NEAR(engine::GameObject::Find("Credits")->transform().localPosition().x, 0.0f, 1e-2f);
    EXPECT_GT(engine::GameObject::Find("Options")->transform().localPosition().x, 1000.0f);
    // Closing the options also has to move the credits out. The flag itself stays set.
    m->DisableOptions();
    rt.RunFrames(60);
    EXPECT_GT(engine::GameObject::Find("Credits")->transform().localPosition().x, 1000.0f);
    EXPECT_TRUE(m->creditsShowing) << "kept while the scene lives";
}

TEST_F(MainMenuTest, OptionsHideTheSignInButtonWhenSignedIn) {
    OpenMainMenu();
    Menu()->EnableOptions();
    EXPECT_TRUE(Menu()->gpgsSignoutButton->activeSelf());
    Menu()->DisableOptions();
    // The button is set when the options open, so they are closed and opened again to see the new
    // state.
    signedIn = true;
    Menu()->EnableOptions();
    EXPECT_FALSE(Menu()->gpgsSignoutButton->activeSelf());
}

// Not signed in, the button starts a sign-in and leaves the opening to its callback. The fixture
// holds that callback in pendingSignIn, so the test decides when it is answered and how.
TEST_F(MainMenuTest, AchievementsSignInFirstThenOpen) {
    OpenMainMenu();
    Tap("Achievements");
    EXPECT_TRUE(Called("signIn"));
    EXPECT_FALSE(Called("showAchievements"));
    ASSERT_TRUE(pendingSignIn);
    signedIn = true;
    // Answers the sign-in. The achievements have to open exactly once, without a second tap.
    pendingSignIn(true);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showAchievements"), 1);
    // A failed sign-in does nothing.
    calls.clear();
    signedIn = false;
    Menu()->AchievementsPressed();
    // Answers with a failure. The press must end there and open nothing.
    pendingSignIn(false);
    EXPECT_FALSE(Called("showAchievements"));
    Tap("Leaderboards");
    // An empty id asks for all boards. They open straight from the tap, though signedIn is false
    // at this point.
    EXPECT_EQ(leaderboards, std::vector<std::string>{""}) << "every leaderboard";
}

TEST_F(MainMenuTest, LinksOpenInTheBrowser) {
    std::vector<std::string> opened;
    // Stands in for the real browser: it keeps the address and reports success, so no page is
    // opened by the test.
    engine::Browser::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    OpenMainMenu();
    Tap("Corvidworks");
    ASSERT_EQ(opened, std::vector<std::string>{MainMenuController::kMakerUrl});
    // Cleared so that each check below sees only the address of its own tap.
    opened.clear();
    Menu()->EnableOptions();
    rt.RunFrames(90);
    Tap("Read Credits");
    rt.RunFrames(90);
    // Every credit with a page opens exactly that page; the game's own credit has none.
    const auto& credits = MainMenuController::Credits();
    for (size_t i = 0; i < credits.size(); ++i) {
        // The credit objects are named by their place in the list, counted from 0.
        Tap("Credit " + std::to_string(i));
        const std::string url = credits[i].url;
        if (url.empty()) {
            EXPECT_TRUE(opened.empty()) << credits[i].name;
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{url}) << credits[i].name;
            // Searching backwards from position 0 can match only at the start, so this means
            // "begins with".
            EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        }
        opened.clear();
    }
    // The first index past the end and the first one before the start. Both must be turned away
    // without reading the list.
    Menu()->CreditLinkPressed(static_cast<int>(credits.size()));
    Menu()->CreditLinkPressed(-1);
    EXPECT_TRUE(opened.empty()) << "no credit past either end";
    // The opener refers to the local list of addresses, which ends with this test, so it must not
    // stay installed.
    engine::Browser::SetOpener({});
}

// The credits page says what the game is made of: the game and its developers first, then every
// library and shipped file that the packaged list of third-party work names, with its licence.
TEST(MainMenuCredits, NameTheGameThenEveryShippedWorkWithItsLicence) {
    // Reads the packaged list and looks each entry up in the credits, so a work added to the
    // package fails here until it is credited too.
    const auto& credits = MainMenuController::Credits();
    EXPECT_STREQ(credits[0].role, "dirtline");
    EXPECT_STREQ(credits[0].name, "the dirtline developers");
    std::ifstream in(std::string(DIRTLINE_SOURCE_DIR) + "/packaging/THIRD-PARTY.md");
    ASSERT_TRUE(in) << "packaging/THIRD-PARTY.md";
    // Table rows: | name | used for | licence | package |, and | file | what | licence | for files.
    std::vector<std::pair<std::string, std::string>> listed;  // first column, licence column
    for (std::string line; std::getline(in, line);) {
        // Keeps only the table rows, leaving out other text and the lines of dashes under the
        // headings.
        if (line.rfind("| ", 0) != 0 || line.find("---") != std::string::npos) continue;
        std::vector<std::string> cells;
        // The position stays on the space before a cell, and each cell ends at the next " |". In
        // "| zlib | ..." it starts at 1 and finds the end at 6, so the cell is the 4 characters
        // from 2, "zlib", and the next search starts at 8.
        for (size_t at = 1, next; (next = line.find(" |", at)) != std::string::npos; at = next + 2)
            cells.push_back(line.substr(at + 1, next - at - 1));
        // Leaves out the heading rows of both tables and rows too short to have a licence in the
        // third column.
        if (cells.size() < 3 || cells[0] == "library" || cells[0] == "file") continue;
        listed.emplace_back(cells[0], cells[2]);
    }
    // A list that could not be taken apart would come out empty and the loop below would pass
    // without checking anything.
    ASSERT_GE(listed.size(), 10u);
    for (const auto& [work, licence] : listed) {
        // A shipped file is named by its path ("content/ui/fonts/DejaVuSans.ttf").
        const bool isFile = work.find('/') != std::string::npos;
        // Starts after the game's own credit. A library's credited name must be the start of its
        // listed name, while a file's credited name may stand anywhere in its path.
        const auto found = std::find_if(credits.begin() + 1, credits.end(), [&](const MainMenuController::Credit& c) {
            std::string squeezed = c.name;
            // File names have no spaces, so a credit "DejaVu Sans" has to become "DejaVuSans" to
            // be found in "content/ui/fonts/DejaVuSans.ttf".
            squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
            return isFile ? work.find(squeezed) != std::string::npos : work.rfind(c.name, 0) == 0;
        });
        // Stops the test here, as the next lines read the credit that was found.
        ASSERT_NE(found, credits.end()) << work << " is shipped but not credited";
        if (!isFile) {
            // The listed licence may say more than the credit but has to begin with it. For files
            // only the name is checked.
            EXPECT_EQ(licence.rfind(found->licence, 0), 0u) << work << ": " << licence << " vs " << found->licence;
        }
    }
}

TEST_F(MainMenuTest, AButtonForAMissingSceneIsTurnedDown) {
    OpenMainMenu();
    Menu()->EnableTutorialSelect();
    GameData::Main().SetInt(StorageKeys::hasPlayedBefore, 0);
    rt.RunFrames(60);
    // Set up before the tap, so that the warning naming the missing scene is caught.
    engine::LogCapture log;
    Tap("Tutorial 2");
    rt.RunFrames(5);
    EXPECT_EQ(rt.activeSceneName(), "Main Menu");
    // The player is told as well as the log: the message on screen names the scene.
    EXPECT_NE(Get<engine::UILabel>(kMenuMessageObject)->text.find("tutorial_2"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "tutorial_2"));
    EXPECT_TRUE(Menu()->tutorialEnabled) << "the menu stays as it was";
}

TEST_F(MainMenuTest, PlayGoesToTheWorldsThroughTheLoadingScene) {
    OpenMainMenu();
    Tap("Play");
    // Play does not open the worlds directly. It leaves their name in levelToLoad and goes to the
    // loading scene.
    EXPECT_EQ(manager->levelToLoad, "Difficulty Select");
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene");
    // Playing ends the first-play hint just as opening the tutorials does.
    EXPECT_EQ(Int(StorageKeys::hasPlayedBefore), 1);
}

}  // namespace
}  // namespace dirtline::testing
