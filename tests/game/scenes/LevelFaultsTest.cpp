// Faults the riding rules would have if followed to the letter, and how the game avoids them.
#include "engine/physics/BoxCollider.h"
#include "game/progression/GameManager.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {

namespace {
int BoxCollidersOn(engine::GameObject* o) { return static_cast<int>(o->GetComponents<engine::BoxCollider>().size()); }
}  // namespace

// A restart with no crash has no crash collider to remove, and a crash that ran twice added
// two: a restart removes whatever is there and nothing else.
TEST(LevelFaults, ARestartRemovesEveryCrashColliderAndNeedsNone) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    const int riding = BoxCollidersOn(run.player);
    run.StartRun();
    run.Restart();  // active, not crashed
    EXPECT_EQ(BoxCollidersOn(run.player), riding);

    run.StartRun();
    run.controller->Crash();
    run.controller->Crash();
    EXPECT_EQ(BoxCollidersOn(run.player), riding + 2);
    run.Frames(2);
    run.Restart();
    run.Frames(1);
    EXPECT_EQ(BoxCollidersOn(run.player), riding);
}

// The too-slow timer leaves alone a rider who finished or crashed some other way meanwhile.
TEST(LevelFaults, TheTooSlowTimerNeverThrowsOffAFinishedOrCrashedRider) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "crashed meanwhile" : "finished meanwhile");
        LevelRun run;
        ASSERT_TRUE(run.ok());
        run.Frames(5);
        run.Pump(true);
        ASSERT_TRUE(run.RunUntil([&] { return run.state->isActive; }, 5));
        run.Pump(false);
        run.Frames(1);
        ASSERT_TRUE(run.controller->crashTimerStarted);
        if (way == 0) {
            run.state->hasFinishedLevel = true;
        } else {
            run.controller->Crash();
        }
        const int slams = GameData::Main().GetInt("numOfSlams", 0);
        run.Frames(60 * 4);
        // Finishing at a crawl is no crash, and a crash is counted once.
        EXPECT_EQ(run.controller->crashCount, way == 0 ? 0 : 1);
        EXPECT_EQ(GameData::Main().GetInt("numOfSlams", 0), slams);
        EXPECT_EQ(run.state->hasCrashed, way == 1);
        EXPECT_FALSE(run.controller->crashTimerStarted);
    }
}

// A feeble that turns into a smith (or the reverse) sets both; ending it clears both.
TEST(LevelFaults, EndingAnAdvancedGrindClearsBothFeebleAndSmith) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.state->isFeebling = run.state->isSmithing = true;
    run.state->ResetAdvancedGrinds();
    EXPECT_FALSE(run.state->isFeebling);
    EXPECT_FALSE(run.state->isSmithing);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 16));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 19));
}

// The level start resets the sign before the sign's own start: it must stay where it stands.
TEST(LevelFaults, TheSignStandsWhereTheLevelPutItFromTheFirstFrame) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.Frames(3);
    engine::GameObject* sign = engine::GameObject::Find("Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_NEAR(sign->transform().position().x, 150.0f, 0.01f);
    EXPECT_NEAR(sign->transform().position().y, -2.4f, 0.05f);
}

// A slow-motion ramp keeps its value while the game is paused and carries on afterwards.
TEST(LevelFaults, ASlowMotionRampDoesNotUndoThePause) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    auto* manager = run.runtime.CreateObject("Game Manager")->AddComponent<GameManager>();
    ASSERT_EQ(GameManager::Instance, manager);
    run.StartRun();
    // Into the zone over the gap at a steady pace, until the slow-down is under way.
    run.body->SetPosition(glm::vec3(56.0f, 3.0f, 0.0f));
    ASSERT_TRUE(run.RunUntil([] { return engine::Time::timeScale < 0.95f; }, 30));
    manager->isPaused = true;
    engine::Time::timeScale = 0.0f;
    run.Frames(20);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the pause holds";
    manager->isPaused = false;
    engine::Time::timeScale = 1.0f;
    run.Frames(2);
    EXPECT_LT(engine::Time::timeScale, 1.0f) << "the ramp carries on after the pause";
}

}  // namespace dirtline::testing
