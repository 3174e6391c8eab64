// Crashes and restarts on the test track.
#include "engine/physics/Rigidbody.h"
#include "game/riding/signController.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {

TEST(LevelCrash, RidingUnderFiveForTwoAndAHalfSecondsIsTooSlow) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.Frames(5);
    run.Pump(true);
    ASSERT_TRUE(run.RunUntil([&] { return run.state->isActive; }, 5));
    run.Pump(false);
    run.Frames(1);
    // The push brushes 5 m/s, which cancels the timer; it starts again once the bike slows.
    float started = engine::Time::time;
    bool wasRunning = true;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (run.controller->crashTimerStarted && !wasRunning) started = engine::Time::time;
            wasRunning = run.controller->crashTimerStarted;
            return run.state->hasCrashed;
        },
        60 * 6));
    EXPECT_NEAR(engine::Time::time - started, 2.5f, 0.05f);
    EXPECT_LT(run.body->velocity.x, 5.0f);
    EXPECT_TRUE(run.state->isRagdoll);
    EXPECT_FALSE(run.controller->crashTimerStarted);
    EXPECT_EQ(run.controller->crashCount, 1);
    EXPECT_EQ(GameData::Main().GetInt("numOfSlams", 0), 1);
}

TEST(LevelCrash, PumpingToSpeedCancelsTheTooSlowTimer) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.StartRun();
    run.Pump(true);
    ASSERT_TRUE(run.RunUntil([&] { return run.body->velocity.x > 6.0f; }, 120));
    run.Frames(1);
    EXPECT_FALSE(run.controller->crashTimerStarted);
    run.Frames(60 * 3);
    EXPECT_FALSE(run.state->hasCrashed);
}

// Landing while the spin angle or an air trick says it is too late: a crash, and the ragdoll.
TEST(LevelCrash, LandingMidSpinOrMidTrickCrashesAndTurnsOnTheRagdoll) {
    for (int trick = 0; trick < 2; ++trick) {
        SCOPED_TRACE(trick ? "mid-trick" : "mid-spin");
        LevelRun run;
        ASSERT_TRUE(run.ok());
        run.StartRun();
        // Lift the bike into the air above the start flat and let it fall.
        run.body->SetPosition(run.body->position() + glm::vec3(0, 2.0f, 0));
        ASSERT_TRUE(run.RunUntil([&] { return run.state->fwInAir && run.state->bwInAir; }, 30));
        (trick ? run.state->isTricking : run.state->shouldCrashSpin) = true;
        engine::GameObject* rider = engine::GameObject::Find("Rider");
        ASSERT_NE(rider, nullptr);
        EXPECT_NE(rider->transform().parent(), nullptr);
        ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 120));
        EXPECT_TRUE(run.anyWheelDown());
        EXPECT_TRUE(run.state->isRagdoll);
        EXPECT_EQ(rider->transform().parent(), nullptr) << "the rider comes off the bike";
        EXPECT_FALSE(run.state->enabled()) << "the bike state freezes";
        EXPECT_EQ(run.body->constraints, engine::RigidbodyConstraints::None);
    }
}

TEST(LevelCrash, ARestartPutsRiderBikeSignAndFlagsBackToTheStart) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    engine::GameObject* sign = engine::GameObject::Find("Sign");
    ASSERT_NE(sign, nullptr);
    const glm::vec3 signStart = sign->transform().position();
    engine::GameObject* hip = engine::GameObject::Find("HipControl");
    const glm::vec3 hipLocal = hip->transform().localPosition();
    const glm::vec3 start = run.player->transform().position();

    run.StartRun();
    ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 60 * 5));  // too slow
    run.Frames(30);
    sign->GetComponent<engine::Rigidbody>()->SetPosition(signStart + glm::vec3(3, 1, 0));
    run.Frames(5);

    run.Restart();
    run.Frames(2);
    EXPECT_FALSE(run.state->hasCrashed);
    EXPECT_FALSE(run.state->isRagdoll);
    EXPECT_FALSE(run.state->isActive);
    EXPECT_TRUE(run.state->enabled());
    EXPECT_TRUE(run.state->fpInAir && run.state->bpInAir);
    EXPECT_FALSE(run.state->fwInAir || run.state->bwInAir);
    EXPECT_TRUE(run.body->isKinematic);
    EXPECT_LT(glm::length(run.player->transform().position() - start), 1e-3f);
    EXPECT_LT(glm::length(sign->transform().position() - signStart), 1e-3f);
    EXPECT_LT(glm::length(hip->transform().localPosition() - hipLocal), 1e-3f);
    engine::GameObject* rider = engine::GameObject::Find("Rider");
    ASSERT_NE(rider->transform().parent(), nullptr);
    EXPECT_EQ(rider->transform().parent()->gameObject().name, "riderAndBike");
    EXPECT_NE(run.body->constraints, engine::RigidbodyConstraints::None);
    EXPECT_FLOAT_EQ(run.body->mass, 1.5f);
    EXPECT_FLOAT_EQ(run.body->angularDrag, 10.0f);

    // And the next run goes as the first did.
    run.StartRun();
    EXPECT_TRUE(run.state->isActive);
    EXPECT_GT(run.body->velocity.x, 4.0f);
}

TEST(LevelCrash, CrashObjectsAndVolumesBesideTheTrackThrowTheRiderOff) {
    struct Case {
        const char* what;
        glm::vec3 at;
    };
    for (const Case c : {Case{"the post under the rail", {105.0f, 0.3f, 0.0f}}, Case{"the pit", {57.9f, 0.3f, 0.0f}}}) {
        SCOPED_TRACE(c.what);
        LevelRun run;
        ASSERT_TRUE(run.ok());
        run.StartRun();
        run.body->SetPosition(c.at);
        run.body->velocity = glm::vec3(4.0f, 0.0f, 0.0f);
        EXPECT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 60));
    }
}

TEST(LevelCrash, ARestartWhileIdleIsIgnored) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.Frames(10);
    const int crashes = run.controller->crashCount;
    run.Restart();
    EXPECT_FALSE(run.state->isActive);
    EXPECT_TRUE(run.body->isKinematic);
    EXPECT_EQ(run.controller->crashCount, crashes);
}

}  // namespace dirtline::testing
