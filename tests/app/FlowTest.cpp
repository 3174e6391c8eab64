// The game from its first scene: start-up into the menus, a tap on the test track going
// through the loading scene, a level without its file turned down in the level select, the camera on a ride of it, the finish, and the run's record of
// its way through the scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/corvid-utilities/cloudsave/CorvidCloud.h"
#include "game/corvid-utilities/cloudsave/CorvidCloudStatusDisplay.h"
#include "game/corvid-utilities/social/CorvidSocial.h"
#include "game/menus/levelItemController.h"
#include "game/menus/levelListController.h"
#include "game/presentation/CameraFollow.h"
#include "game/progression/GameManager.h"
#include "game/progression/LevelCatalogue.h"
#include "game/progression/SceneFlow.h"
#include "game/riding/EndOfLevelController.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScenes.h"

#include "tests/app/GameFolderFixture.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct FlowGame : GameFolderFixture {
    void SetUp() override {
        SetUpGame("flow");
    }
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
    // A touch down and up on the middle of a widget, as a finger or the mouse gives it.
    void Tap(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        const auto corners = o->GetComponent<engine::UIWidget>()->ScreenCorners();
        const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
        input().Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchDown, at));
        rt->RunFrames(1);
        input().Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchUp, at));
        rt->RunFrames(1);
    }
    void Tap(const std::string& path) { Tap(engine::GameObject::Find(path)); }
};

TEST_F(FlowGame, StartsAtStartUpAndATapTakesTheTestTrackThroughTheLoadingScene) {
    ASSERT_TRUE(rt->LoadSceneNow(StartupSceneName()));
    ASSERT_TRUE(RunUntilScene("Main Menu", 5));
    rt->RunFrames(90);  // the menu buttons have slid in
    Tap("Test Track");
    ASSERT_TRUE(RunUntilScene("test_track"));
    const std::vector<std::string> expected = {"Startup", "Main Menu", "Loading Scene", "test_track"};
    EXPECT_EQ(rt->FindService<SceneFlow>()->scenes, expected);
}

// The cloud status overlay comes with the first scene, stays through every scene change,
// and shows while the cloud copy is written.
TEST_F(FlowGame, TheCloudStatusShowsWhileTheCopyIsSavedAndOutlivesTheScenes) {
    using CorvidUtilities::CloudSave::CorvidCloudStatusDisplay;
    // The sign-in and cloud layers are process-wide: start them as a fresh launch does, free of
    // operations an earlier run of the game in this process left unanswered.
    CorvidUtilities::Social::CorvidSocial::Reset();
    CorvidUtilities::CloudSave::CorvidCloud::Reset();
    ASSERT_TRUE(rt->LoadSceneNow(StartupSceneName()));
    ASSERT_TRUE(RunUntilScene("Main Menu", 30));
    CorvidCloudStatusDisplay* status = CorvidCloudStatusDisplay::_instance;
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(status->canvasGroup && status->text && status->icon);
    rt->RunFrames(10);
    EXPECT_FALSE(status->_active);
    EXPECT_EQ(status->canvasGroup->alpha, 0.0f);

    bool saved = false, seenSaving = false;
    GameData::Save([&](bool) { saved = true; });
    for (int i = 0; i < 120 && !saved; ++i) {
        seenSaving = seenSaving || (status->_active && status->text->text == "SAVE" && status->canvasGroup->alpha == 1.0f);
        rt->RunFrames(1);
    }
    ASSERT_TRUE(saved);
    EXPECT_TRUE(seenSaving);
    rt->RunFrames(1);
    EXPECT_EQ(status->canvasGroup->alpha, 0.0f) << "hidden once the save is over";

    // Through the forwarding scene back to the menu: the same overlay, and only one.
    ASSERT_TRUE(rt->LoadSceneNow("Load Main Menu"));
    ASSERT_TRUE(RunUntilScene("Main Menu", 5));
    EXPECT_EQ(CorvidCloudStatusDisplay::_instance, status);
    EXPECT_EQ(rt->FindObjectsOfType<CorvidCloudStatusDisplay>(true).size(), 1u);
}

TEST_F(FlowGame, TheLevelListStartsALevelThroughTheLoadingScene) {
    ASSERT_TRUE(rt->LoadSceneNow(StartupSceneName()));
    ASSERT_TRUE(RunUntilScene("Main Menu", 5));
    rt->RunFrames(90);
    Tap("Play");
    ASSERT_TRUE(RunUntilScene("Difficulty Select"));
    rt->RunFrames(60);
    Tap("World 1/Button");
    ASSERT_TRUE(RunUntilScene("New Level Select"));
    rt->RunFrames(2);
    auto* list = rt->FindObjectOfType<levelListController>();
    ASSERT_NE(list, nullptr);
    auto* second = list->rows.at(1)->GetComponentInChildren<levelItemController>();
    const std::string id = second->levelNumber;  // the row goes with its scene
    const std::string scene = GameManager::Instance->ReturnChallengesForLevel(id)->levelFileName;
    ASSERT_TRUE(rt->HasScene(scene)) << scene << " has no level file";
    Tap(&second->gameObject());  // selects it
    EXPECT_EQ(rt->activeSceneName(), "New Level Select");
    Tap(&second->gameObject());  // starts it
    ASSERT_TRUE(RunUntilScene(scene));
    EXPECT_EQ(GameManager::Instance->levelIdentifier, id);
    const std::vector<std::string> expected = {"Startup", "Main Menu", "Loading Scene", "Difficulty Select",
                                               "Loading Scene", "New Level Select", "Loading Scene", scene};
    EXPECT_EQ(rt->FindService<SceneFlow>()->scenes, expected);
}

TEST_F(FlowGame, ALevelWithNoFileIsRefusedAndTheMenuStays) {
    // A catalogue whose world 1 holds a level with no level file (every shipped level has one).
    LevelCatalogue::UsePath(std::string(DIRTLINE_SOURCE_DIR) + "/tests/fixtures/catalogue-level-without-file.json");
    struct Restore {
        ~Restore() { LevelCatalogue::UsePath({}); }
    } restore;
    ASSERT_TRUE(rt->LoadSceneNow(StartupSceneName()));
    ASSERT_TRUE(RunUntilScene("Main Menu", 5));
    rt->RunFrames(90);
    Tap("Play");
    ASSERT_TRUE(RunUntilScene("Difficulty Select"));
    rt->RunFrames(60);
    Tap("World 2/Button");  // locked on a new game
    rt->RunFrames(60);
    EXPECT_EQ(rt->activeSceneName(), "Difficulty Select");
    Tap("World 1/Button");
    ASSERT_TRUE(RunUntilScene("New Level Select"));
    rt->RunFrames(2);
    auto* list = rt->FindObjectOfType<levelListController>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows.size(), 8u) << "the eight levels of world 1";
    // The first level of the list with no level file yet.
    levelItemController* missing = nullptr;
    std::string scene;
    for (engine::GameObject* row : list->rows) {
        auto* item = row->GetComponentInChildren<levelItemController>();
        scene = GameManager::Instance->ReturnChallengesForLevel(item->levelNumber)->levelFileName;
        if (!rt->HasScene(scene)) {
            missing = item;
            break;
        }
    }
    ASSERT_NE(missing, nullptr) << "the fixture's world 1 has a level without a file";
    EXPECT_EQ(scene, "1_not_built_yet");
    engine::LogCapture log;
    Tap(&missing->gameObject());  // selects it
    Tap(&missing->gameObject());  // and would start it
    rt->RunFrames(90);
    EXPECT_EQ(rt->activeSceneName(), "New Level Select");
    EXPECT_EQ(list->currentlySelectedLevel, missing->levelNumber);
    auto* message = engine::GameObject::Find("Menu Message")->GetComponent<engine::UILabel>();
    EXPECT_NE(message->text.find(scene), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, scene));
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
