// Start-up, the forwarding scene and the loading scene: the way into "Main Menu" and every
// scene change through "Loading Scene".
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "engine/render/Resources.h"
#include "engine/ui/TweenRotation.h"
#include "game/progression/gameInit.h"
#include "game/progression/levelLoader.h"
#include "game/progression/loadMainMenu.h"
#include "game/savedata/PlayerPrefsKeys.h"

namespace dirtline::testing {
namespace {

// A start-up scene as the game builds it (the game manager and gameInit), an empty menu and
// a level to go to.
struct StartupTest : SaveDataFixture {
    // Held by pointer so that a test can destroy the runtime midway, which stands for closing the
    // game.
    std::unique_ptr<engine::Runtime> rt;
    // Run by the scene builder right after gameInit is added, so a test can replace its sign-in
    // before start-up uses it. It must be set before Startup is loaded.
    std::function<void(gameInit&)> configure;
    gameInit* init = nullptr;

    void SetUp() override {
        SaveDataFixture::SetUp();
        // A value start-up does not use, so finding 60 later proves that gameInit set it. The
        // setting is global and could otherwise be left from an earlier test.
        engine::Application::targetFrameRate = -1;
        rt = std::make_unique<engine::Runtime>();
        rt->RegisterScene("Startup", [this](engine::Runtime& r) {
            engine::GameObject* o = r.CreateObject("GameManager");
            o->AddComponent<GameManager>();
            init = o->AddComponent<gameInit>();
            if (configure) configure(*init);
        });
        rt->RegisterScene("Main Menu", [](engine::Runtime& r) { r.CreateObject("Menu"); });
    }
    // The runtime goes first because closing it can write the save, which needs the store and
    // files the base fixture is about to take down.
    void TearDown() override {
        rt.reset();
        SaveDataFixture::TearDown();
    }
};

TEST_F(StartupTest, ReachesTheMainMenuWithTheSavedDataLoaded) {
    // With the mark present, start-up reads the save file and does not copy older settings.
    MarkTransferred();
    WriteSaveFile(R"({"IntValues":{"numRunsCompleted":12,"TotalProgress":3,"diff2Unlocked":1,"diff4Unlocked":1}})");
    ASSERT_TRUE(rt->LoadSceneNow("Startup"));
    rt->RunFrames(1);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(rt->activeSceneName(), "Main Menu");
    EXPECT_EQ(GameData::Main().GetInt("numRunsCompleted", 0), 12);
    ASSERT_NE(GameManager::Instance, nullptr) << "the game manager lives on into the menus";
    EXPECT_EQ(GameManager::Instance->CurrentScene, "Main Menu");
    // The manager wakes before the load; its world flags are those of the loaded save.
    EXPECT_TRUE(GameManager::Instance->diff2Unlocked);
    EXPECT_FALSE(GameManager::Instance->diff3Unlocked);
    EXPECT_TRUE(GameManager::Instance->diff4Unlocked);
}

// With no mark, the old value must reach the store and the file, and the mark must be set so that
// the next start does not copy again.
TEST_F(StartupTest, CopiesOlderSettingsOnceWhenTheMarkIsAbsent) {
    const std::string& oldKey = PlayerPrefsKeys::PrefsData().front();
    prefs->SetInt(oldKey, 7);
    ASSERT_TRUE(rt->LoadSceneNow("Startup"));
    rt->RunFrames(1);
    EXPECT_EQ(rt->activeSceneName(), "Main Menu");
    EXPECT_TRUE(prefs->HasKey("HasTransferredPlayerPrefs"));
    // Checked before the lookup below, since indexing a map adds an absent key with 0 and would
    // hide that nothing was copied.
    ASSERT_EQ(GameData::Main().IntValues.count(oldKey), 1u);
    EXPECT_EQ(GameData::Main().IntValues[oldKey], 7);
    EXPECT_NE(ReadSaveFile().find(oldKey), std::string::npos) << "the transferred values are on disk";
}

TEST_F(StartupTest, LeavesTheStoreAloneOnceTransferred) {
    MarkTransferred();
    const std::string& oldKey = PlayerPrefsKeys::PrefsData().front();
    prefs->SetInt(oldKey, 7);
    ASSERT_TRUE(rt->LoadSceneNow("Startup"));
    rt->RunFrames(1);
    EXPECT_NE(GameData::Main().GetInt(oldKey, 0), 7) << "the older value is not copied again";
}

TEST_F(StartupTest, AFailedSignInStillLoadsTheDataAndOpensTheMenu) {
    MarkTransferred();
    WriteSaveFile(R"({"IntValues":{"numOfSlams":4}})");
    bool asked = false;
    configure = [&](gameInit& g) {
        // Answers false at once, inside the call. Start-up must cope with an answer that arrives
        // before authenticate has returned, and a refusal must not hold back the data or the menu.
        g.authenticate = [&](std::function<void(bool)> done) {
            asked = true;
            done(false);
        };
    };
    ASSERT_TRUE(rt->LoadSceneNow("Startup"));
    rt->RunFrames(1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(rt->activeSceneName(), "Main Menu");
    EXPECT_EQ(GameData::Main().GetInt("numOfSlams", 0), 4);
}

TEST_F(StartupTest, WaitsForASlowSignInAndLoadsOnlyOnce) {
    MarkTransferred();
    std::function<void(bool)> answer;
    // Keeps the callback without calling it, so sign-in stays pending until the test answers.
    configure = [&](gameInit& g) { g.authenticate = [&](std::function<void(bool)> done) { answer = done; }; };
    int menus = 0;
    // Adds one for each change to the main menu; a second load would make it 2.
    rt->SubscribeActiveSceneChanged([&](const std::string&, const std::string& next) { menus += next == "Main Menu"; });
    ASSERT_TRUE(rt->LoadSceneNow("Startup"));
    // Thirty frames without an answer: start-up neither gives up nor loads the data early.
    rt->RunFrames(30);
    EXPECT_EQ(rt->activeSceneName(), "Startup");
    EXPECT_FALSE(init->dataLoaded);
    ASSERT_TRUE(answer);
    // The answer arrives on the main loop, inside a frame; a second answer is ignored.
    struct Answerer : engine::Component {
        std::function<void()> now;
        void Update() override {
            // The function is taken out before it runs, so later updates do not answer again. Both
            // answers therefore fall in the same frame.
            if (now) std::exchange(now, nullptr)();
        }
    };
    rt->CreateObject("answer")->AddComponent<Answerer>()->now = [&] {
        answer(true);
        answer(true);
    };
    rt->RunFrames(1);
    EXPECT_EQ(rt->activeSceneName(), "Main Menu");
    // Two more frames give a wrongly queued second load time to happen before the count is
    // checked.
    rt->RunFrames(2);
    EXPECT_EQ(menus, 1);
}

// What the store holds is written to the device when the game goes to the background and
// when it closes; before the saved data is in there is nothing to write over it with.
TEST_F(StartupTest, TheDataIsKeptWhenTheGameIsPausedOrClosedOnceLoaded) {
    MarkTransferred();
    WriteSaveFile(R"({"IntValues":{"numRunsCompleted":12}})");
    std::function<void(bool)> answer;
    configure = [&](gameInit& g) { g.authenticate = [&](std::function<void(bool)> done) { answer = done; }; };
    ASSERT_TRUE(rt->LoadSceneNow("Startup"));
    rt->RunFrames(2);
    // Changes the store while sign-in is still pending. Writing now would replace the saved 12
    // runs with a store that has not read them.
    GameData::Main().SetInt("muteToggled", 1);
    rt->SetApplicationPaused(true);
    EXPECT_EQ(ReadSaveFile().find("muteToggled"), std::string::npos) << "not loaded yet: the file is left alone";

    ASSERT_TRUE(answer);
    answer(true);
    rt->RunFrames(1);
    ASSERT_EQ(rt->activeSceneName(), "Main Menu");
    GameData::Main().SetInt("riderModel", 3);
    // Now that the data is in, the same call writes the file. riderModel was set after loading, so
    // finding it proves this pause saved it.
    rt->SetApplicationPaused(true);
    EXPECT_NE(ReadSaveFile().find("\"riderModel\": 3"), std::string::npos) << ReadSaveFile();
    // Changed after the last pause, so only the closing below can have written it.
    GameData::Main().SetInt("bikeModel", 7);
    rt.reset();  // the game closes
    EXPECT_NE(ReadSaveFile().find("\"bikeModel\": 7"), std::string::npos) << ReadSaveFile();
    // The value from the original file survives both writes, which shows the save was loaded
    // before it was written over.
    EXPECT_NE(ReadSaveFile().find("\"numRunsCompleted\": 12"), std::string::npos);
}

// This runtime has no GameManager, since Startup is not loaded here, so the forwarding component
// must work without one.
TEST_F(StartupTest, TheForwardingSceneOpensTheMainMenu) {
    rt->RegisterScene("Forward", [](engine::Runtime& r) { r.CreateObject("forward")->AddComponent<loadMainMenu>(); });
    ASSERT_TRUE(rt->LoadSceneNow("Forward"));
    rt->RunFrames(1);
    EXPECT_EQ(rt->activeSceneName(), "Main Menu");
}

// The loading scene with its spinning animation, a menu and two levels.
struct LoaderTest : ProgressionFixture {
    levelLoader* loader = nullptr;
    // Read when the loading scene is built, so a test has to change it before loading that scene.
    // The short default lets tests that are not about the animation finish quickly.
    float spinSeconds = 0.25f;
    std::vector<std::pair<std::string, double>> entered;  // scene, game time

    void SetUp() override {
        ProgressionFixture::SetUp();
        rt.RegisterScene("Loading Scene", [this](engine::Runtime& r) {
            engine::GameObject* spinner = r.CreateObject("Spinner");
            auto* tween = spinner->AddComponent<engine::TweenRotation>();
            tween->to = glm::vec3(0.0f, 0.0f, -360.0f);
            tween->duration = spinSeconds;
            // Left off so that it does not start turning by itself; the loader receives it through
            // loadingTween.
            tween->SetEnabled(false);
            loader = r.CreateObject("Loader")->AddComponent<levelLoader>();
            loader->loadingTween = tween;
        });
        // The only targets with a scene. Another name, such as 5_the_cave, exercises the fallback.
        for (const char* scene : {"Main Menu", "1_starter"})
            rt.RegisterScene(scene, [](engine::Runtime& r) { r.CreateObject("content"); });
        rt.SubscribeActiveSceneChanged([this](const std::string&, const std::string& next) {
            entered.emplace_back(next, engine::Time::timeExact);
        });
    }
    // Gives the time of the first entry into a scene, or -1 if it was not entered, which fails the
    // lower bounds the tests check.
    double EnteredAt(const std::string& scene) const {
        for (auto& [name, t] : entered)
            if (name == scene) return t;
        return -1.0;
    }
};

TEST_F(LoaderTest, WaitsForTheMusicFadeThenHalfASecondOfGameTime) {
    manager->levelToLoad = "1_starter";
    manager->menuMusicIsFading = true;
    rt.LoadSceneNow("Loading Scene");
    // At 60 frames a second this is two seconds, well past the 0.25 s spin and the half-second
    // delay, so the music flag alone is holding the loader.
    rt.RunFrames(120);
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene") << "held while the menu music fades";
    const double cleared = engine::Time::timeExact;
    manager->menuMusicIsFading = false;
    rt.RunFrames(60);
    ASSERT_EQ(rt.activeSceneName(), "1_starter");
    const double waited = EnteredAt("1_starter") - cleared;
    // The half second counts from the end of the fade, not from the start of the scene. The upper
    // bound allows three frames of slack, about 0.55 s, and the small tolerance covers rounding.
    EXPECT_GE(waited, 0.5 - 1e-6);
    EXPECT_LT(waited, 0.5 + 3.0 / 60.0);
    EXPECT_TRUE(manager->levelToLoad.empty());
}

TEST_F(LoaderTest, WaitsForTheAnimationFirst) {
    spinSeconds = 1.0f;
    manager->levelToLoad = "1_starter";
    rt.LoadSceneNow("Loading Scene");
    // 80 frames is about 1.33 s, before the 1.5 s mark; 20 more reach about 1.67 s, past it.
    rt.RunFrames(80);  // the spin ends at 1 s; the load is half a second after that
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene");
    rt.RunFrames(20);
    EXPECT_EQ(rt.activeSceneName(), "1_starter");
    EXPECT_GE(EnteredAt("1_starter"), 1.5 - 1e-6);
}

// What the scene before left in the caches is let go before the next scene loads.
TEST_F(LoaderTest, UnusedAssetsAreReleasedOnTheWayThrough) {
    auto& resources = rt.Service<engine::Resources>();
    // The returned pointer is dropped at the end of this statement, and a weak pointer does not
    // keep the material alive, so from here on the cache is its sole owner. It expires once the
    // cache lets go.
    std::weak_ptr<engine::Material> leftBehind = resources.LoadMaterial("Shadows/blob_shadow");
    ASSERT_FALSE(leftBehind.expired()) << "cached while nothing else holds it";
    manager->levelToLoad = "1_starter";
    rt.LoadSceneNow("Loading Scene");
    rt.RunFrames(60);
    ASSERT_EQ(rt.activeSceneName(), "1_starter");
    EXPECT_TRUE(leftBehind.expired());
}

// No level was chosen, so levelToLoad is empty. The spin and the delay take 0.75 s, or 45 frames,
// and 60 leave some room.
TEST_F(LoaderTest, AnEmptyTargetOpensTheMainMenu) {
    rt.LoadSceneNow("Loading Scene");
    rt.RunFrames(60);
    EXPECT_EQ(rt.activeSceneName(), "Main Menu");
}

// No scene is registered under this name. The loader must log the name, open the menu and clear
// the target, or the next pass through the loading scene would try it again.
TEST_F(LoaderTest, ATargetWithNoSceneFallsBackToTheMainMenu) {
    engine::LogCapture log;
    manager->levelToLoad = "5_the_cave";
    rt.LoadSceneNow("Loading Scene");
    rt.RunFrames(60);
    EXPECT_EQ(rt.activeSceneName(), "Main Menu");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "5_the_cave"));
    EXPECT_TRUE(manager->levelToLoad.empty());
}

// The wait runs on game time, which stands still at scale 0. The loader must restore the scale
// before waiting, or the half second would never pass.
TEST_F(LoaderTest, StartsAtNormalSpeedWhateverTheLevelLeftBehind) {
    manager->levelToLoad = "1_starter";
    engine::Time::timeScale = 0.0f;  // left from the pause panel
    rt.LoadSceneNow("Loading Scene");
    rt.RunFrames(60);
    EXPECT_EQ(rt.activeSceneName(), "1_starter");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace dirtline::testing
