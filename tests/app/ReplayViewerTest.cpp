// The replay buttons and the viewer in a scripted run of a level: the pause panel's "REPLAY"
// opens the viewer on the run so far, its keys pause, change the speed, seek and leave, and
// leaving hands the run back exactly where it was paused; "SAVE RUN" keeps a file of the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/replay/ReplayControls.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/DirectLevel.h"
#include "game/scenes/GameScenes.h"

#include "tests/app/GameFolderFixture.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct ViewerGame : GameFolderFixture {
    void SetUp() override {
        SetUpGame("viewer");
        UseGameBindings();
        ReplayControls::Install(*rt);
        PrepareDirectLevel(*rt, "starter_1");
        rt->LoadSceneNow("1_starter");
    }
    ReplayPlayer& player() { return rt->Service<ReplayPlayer>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) DriveFrame(*rt, 1.0 / 60.0);
    }
    void Key(const std::string& key) {
        input().Inject(engine::InputEvent::Key(key, true));
        Frames(1);
        input().Inject(engine::InputEvent::Key(key, false));
        Frames(1);
    }
    // A click on a panel button, as the mouse gives it.
    void Tap(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        const auto corners = o->GetComponentInChildren<engine::UIWidget>()->ScreenCorners();
        const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
        input().Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchDown, at));
        Frames(1);
        input().Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchUp, at));
        Frames(1);
    }
    glm::vec3 BikeAt() { return engine::GameObject::Find("2. Player")->transform().position(); }
    UIController* ui() { return engine::GameObject::Find("UI Root")->GetComponent<UIController>(); }
    // How many widgets of the level's own buttons (pause, restart, help, the riding controls)
    // the interface draws with anything showing.
    int LevelButtonsDrawn() {
        auto* root = engine::GameObject::Find("UI Root")->GetComponent<engine::UIRoot>();
        std::vector<engine::UIRoot::DrawItem> draws;
        std::vector<engine::UIRoot::HitItem> hits;
        root->Gather(draws, hits);
        int n = 0;
        for (const char* panel : {"UI Root/In Game UI Panel", "UI Root/Joystick Panel"}) {
            const engine::Transform& p = engine::GameObject::Find(panel)->transform();
            for (const auto& d : draws)
                if (d.widget->transform().IsChildOf(p) && d.panelAlpha * d.widget->alpha() > 0.01f) ++n;
        }
        return n;
    }
};

TEST_F(ViewerGame, ReplayFromThePausePanelPlaysTheRunAndLeavingHandsItBackWhereItWas) {
    input().Inject(engine::InputEvent::Press("Pump"));
    Frames(240);
    ASSERT_GT(LevelButtonsDrawn(), 0) << "the riding shows the level's buttons";
    input().Inject(engine::InputEvent::Release("Pump"));
    Frames(30);
    Key("escape");  // the pause panel
    Frames(30);
    ASSERT_TRUE(GameManager::Instance->isPaused);
    const glm::vec3 pausedAt = BikeAt();
    const double clock = engine::Time::timeExact;
    ASSERT_GT(pausedAt.x, 10.0f) << "the bike has ridden on before the pause";

    Tap("UI Root/Pause Buttons/replayButton");
    Frames(1);
    ASSERT_TRUE(player().active());
    EXPECT_NE(engine::GameObject::Find("UI Root/Replay Viewer"), nullptr) << "the viewer's controls are up";
    // The replay opens a second before the attempt started, with the bike back at its start.
    EXPECT_LT(BikeAt().x, pausedAt.x - 5.0f);
    const size_t opened = player().frame();
    Frames(30);
    EXPECT_EQ(player().frame(), opened + 30) << "one replay frame per frame at 1x";
    EXPECT_EQ(LevelButtonsDrawn(), 0) << "the viewer shows only its own controls";

    Key("space");  // pause the replay: no frames run
    const size_t held = player().frame();
    Frames(20);
    EXPECT_EQ(player().frame(), held);
    EXPECT_FALSE(player().playing);
    Key("up");  // 2x
    Key("space");
    const size_t fast = player().frame();
    Frames(10);
    EXPECT_EQ(player().frame(), fast + 20) << "two replay frames per frame at 2x";
    EXPECT_EQ(player().speed, 2.0f);
    for (int i = 0; i < 5; ++i) Key("up");
    EXPECT_EQ(player().speed, ReplayPlayer::kMaxSpeed);

    const double before = player().seconds();
    Key("left");  // five seconds back: re-simulated from the start
    EXPECT_NEAR(player().seconds(), std::max(0.0, before - 5.0), 0.1);
    EXPECT_EQ(player().replay()->levelScene, "1_starter");
    Frames(30);
    EXPECT_EQ(LevelButtonsDrawn(), 0) << "nor after the level is opened again to seek";

    Key("escape");  // leave: the run is re-simulated to the pause and handed back
    Frames(1);
    ASSERT_FALSE(player().active());
    EXPECT_EQ(BikeAt(), pausedAt) << "the run is back exactly where it was paused";
    EXPECT_NEAR(engine::Time::timeExact, clock, 1e-9);
    EXPECT_TRUE(ui()->overlayActive) << "the pause panel is still up";
    EXPECT_EQ(engine::GameObject::Find("UI Root/Replay Viewer"), nullptr) << "the viewer's controls are gone";

    // Resumed, the run rides on and is still recorded as one run.
    Tap("UI Root/Pause Buttons/resumeButton");
    Frames(20);
    EXPECT_FALSE(GameManager::Instance->isPaused);
    Frames(60);
    EXPECT_GT(LevelButtonsDrawn(), 0) << "the level's buttons are back";
    Key("escape");
    Frames(30);
    Tap("UI Root/Pause Buttons/recordButton");
    Frames(2);
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(dir / "replays"))
        if (e.path().filename().string().rfind("saved-starter_1-", 0) == 0) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    std::string error;
    auto run = ReplayFile::Load(saved[0].string(), error);
    ASSERT_TRUE(run) << error;
    EXPECT_GT(run->frames.size(), 300u) << "the whole run, the part before the replay included";
}

}  // namespace
}  // namespace dirtline
