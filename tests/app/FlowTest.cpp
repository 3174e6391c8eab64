// The game from its first scene: start-up into the menus, the keyboard picking the test track
// through the loading scene, the camera on a ride of it, the finish, and the run's record of
// its way through the scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "game/presentation/CameraFollow.h"
#include "game/progression/EndOfLevelController.h"
#include "game/progression/SceneFlow.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScenes.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct FlowGame : ::testing::Test {
    fs::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        dir = fs::temp_directory_path() / ("dirtline-flow-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::persistentDataPath = dir.string();
        prefs = std::make_unique<engine::PreferenceStore>((dir / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        GameData::Main() = GameData{};
        rt = std::make_unique<engine::Runtime>();
        RegisterGameScenes(*rt);
    }
    void TearDown() override {
        rt.reset();
        GameData::Main() = GameData{};
        engine::PlayerPrefs::Use(nullptr);
        fs::remove_all(dir);
        engine::Log::SetEchoToStderr(true);
    }
    engine::InputSystem& input() { return rt->Service<engine::InputSystem>(); }
    void PressKey(const std::string& key) {
        input().Inject(engine::InputEvent::Key(key, true));
        rt->RunFrames(1);
        input().Inject(engine::InputEvent::Key(key, false));
        rt->RunFrames(1);
    }
    bool RunUntilScene(const std::string& scene, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && rt->activeSceneName() != scene; ++i) rt->RunFrames(1);
        return rt->activeSceneName() == scene;
    }
    PlaceholderMenu* Menu() const { return rt->FindObjectOfType<PlaceholderMenu>(); }
};

TEST_F(FlowGame, StartsAtStartUpAndTheKeyboardPicksTheTestTrackThroughTheLoadingScene) {
    ASSERT_TRUE(rt->LoadSceneNow(StartupSceneName()));
    ASSERT_TRUE(RunUntilScene("Main Menu", 5));
    ASSERT_NE(Menu(), nullptr);
    ASSERT_EQ(Menu()->choices.at(1).label, "Test track");
    PressKey("down");
    EXPECT_EQ(Menu()->selected, 1);
    PressKey("return");
    ASSERT_TRUE(RunUntilScene("test_track"));
    const std::vector<std::string> expected = {"Startup", "Main Menu", "Loading Scene", "test_track"};
    EXPECT_EQ(rt->FindService<SceneFlow>()->scenes, expected);
}

TEST_F(FlowGame, ALevelWithNoFileIsRefusedAndTheMenuStays) {
    ASSERT_TRUE(rt->LoadSceneNow(StartupSceneName()));
    ASSERT_TRUE(RunUntilScene("Main Menu", 5));
    Menu()->Pick(0);  // Play
    ASSERT_TRUE(RunUntilScene("Difficulty Select"));
    Menu()->Pick(1);  // World 2, locked on a new game
    rt->RunFrames(60);
    EXPECT_EQ(rt->activeSceneName(), "Difficulty Select");
    Menu()->Pick(0);
    ASSERT_TRUE(RunUntilScene("New Level Select"));
    PlaceholderMenu* menu = Menu();
    ASSERT_GE(menu->choices.size(), 9u) << "the eight levels of world 1 and Back";
    if (rt->HasScene("1_starter")) GTEST_SKIP() << "1_starter has its level file now";
    engine::LogCapture log;
    menu->Pick(0);
    rt->RunFrames(90);
    EXPECT_EQ(rt->activeSceneName(), "New Level Select");
    EXPECT_NE(menu->message->text.find("1_starter"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "1_starter"));
}

// A ride of the test track holding the pump: the bike stays on screen every frame, the finish
// ends the level through the end-of-level flow, and the report's record names the decision.
TEST_F(FlowGame, TheCameraKeepsTheRiderInViewToTheFinish) {
    ASSERT_TRUE(rt->LoadSceneNow("test_track"));
    input().Inject(engine::InputEvent::Press("Pump"));
    engine::GameObject* player = engine::GameObject::Find("2. Player");
    ASSERT_NE(player, nullptr);
    auto* state = player->GetComponent<bikeState>();
    auto* end = player->GetComponent<EndOfLevelController>();
    int framesOut = 0, frames = 0;
    for (; frames < 60 * 20 && end->decision.empty(); ++frames) {
        rt->RunFrames(1);
        // The hop-on pedal of the rider's animation marks the start of riding; it is not in
        // this scene yet, so the ride stands in for it once the bike is moving.
        if (state->isActive) state->hasPedalled = true;
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 v = camera->WorldToViewportPoint(player->transform().position());
        const bool inView = v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.05f && v.y < 0.95f;
        if (!inView) ++framesOut;
    }
    EXPECT_EQ(framesOut, 0);
    EXPECT_FALSE(state->hasCrashed);
    EXPECT_TRUE(state->hasFinishedLevel);
    EXPECT_EQ(end->decision, EndOfLevelController::endOfLevelSequenceDecision);
    auto* flow = rt->FindService<SceneFlow>();
    ASSERT_TRUE(flow->endOfLevel.has_value());
    EXPECT_EQ(flow->endOfLevel->scene, "test_track");
}

TEST_F(FlowGame, AfterACrashTheCameraClosesOnTheRidersBody) {
    ASSERT_TRUE(rt->LoadSceneNow("test_track"));
    input().Inject(engine::InputEvent::Press("Pump"));
    rt->RunFrames(240);
    engine::GameObject* player = engine::GameObject::Find("2. Player");
    auto* follow = rt->FindObjectOfType<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(follow->player, nullptr);
    player->GetComponent<bikeController>()->Crash();
    rt->RunFrames(1);
    ASSERT_TRUE(player->GetComponent<bikeState>()->hasCrashed);
    engine::Camera* camera = engine::Camera::main();
    const float pullOutAtCrash = std::abs(follow->transform().position().z - follow->newPosZ);
    EXPECT_GT(pullOutAtCrash, 5.0f);
    for (int i = 0; i < 180; ++i) {
        rt->RunFrames(1);
        const glm::vec3 hip = follow->player->transform().position();
        const glm::vec3 v = camera->WorldToViewportPoint(hip);
        ASSERT_TRUE(v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) << "frame " << i;
    }
    EXPECT_TRUE(follow->cameraStopped);
    // Three seconds at 0.4 of the way a second leave about a third of the pull-out to go.
    EXPECT_LT(std::abs(follow->transform().position().z - follow->newPosZ), pullOutAtCrash * 0.4f);
}

}  // namespace
}  // namespace dirtline
