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

// Landing in the middle of a spin or an air trick is a crash, and the rider becomes a ragdoll.
// The spin is the "x" key, the trick a held trick key ("s"), both held through the landing.
TEST(LevelCrash, LandingMidSpinOrMidTrickCrashesAndTurnsOnTheRagdoll) {
    for (const char* key : {"x", "s"}) {
        SCOPED_TRACE(key);
        LevelRun run;
        ASSERT_TRUE(run.ok());
        run.StartRun();
        run.Pump(true);
        ASSERT_TRUE(run.RunUntil([&] { return run.body->velocity.x > 7.0f; }, 120));
        run.Pump(false);
        // Lift the bike into the air above the start flat and let it fall.
        run.body->SetPosition(glm::vec3(run.x(), 3.0f, 0.0f));
        ASSERT_TRUE(run.RunUntil([&] { return run.state->canTrick; }, 30));
        run.Send(engine::InputEvent::Key(key, true));
        ASSERT_TRUE(run.RunUntil([&] { return run.state->shouldCrashSpin || run.state->isTricking; }, 30));
        engine::GameObject* rider = engine::GameObject::Find("Rider");
        ASSERT_NE(rider, nullptr);
        EXPECT_NE(rider->transform().parent(), nullptr);
        ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 120));
        EXPECT_TRUE(run.anyWheelDown());
        EXPECT_TRUE(run.state->isRagdoll);
        EXPECT_EQ(rider->transform().parent(), nullptr) << "the rider comes off the bike";
        EXPECT_FALSE(run.state->enabled()) << "the bike state freezes";
        EXPECT_EQ(run.body->constraints, engine::RigidbodyConstraints::FreezePositionZ)
            << "the bike tumbles freely but stays on the riding plane";
    }
}

TEST(LevelCrash, ARestartPutsRiderBikeSignAndFlagsBackToTheStart) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    engine::GameObject* sign = engine::GameObject::Find("Sign");
    ASSERT_NE(sign, nullptr);
    engine::GameObject* hip = engine::GameObject::Find("HipControl");
    const glm::vec3 start = run.player->transform().position();
    // The idle clip poses the rider; take the pose it has after half a second of idling.
    run.Frames(30);
    const glm::vec3 hipIdle = run.player->transform().InverseTransformPoint(hip->transform().position());
    const glm::vec3 signStart = sign->transform().position();  // settled on the ground

    run.StartRun();
    ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 60 * 5));  // too slow
    run.Frames(30);
    sign->GetComponent<engine::Rigidbody>()->SetPosition(signStart + glm::vec3(3, 1, 0));
    sign->GetComponent<engine::Rigidbody>()->SetRotation(engine::EulerToQuat(glm::vec3(0, 0, 70)));
    run.Frames(5);

    // The crash panel is up: the restart key goes to the panel's restart button, as a tap would.
    run.Restart();
    run.Frames(28);
    EXPECT_FALSE(run.state->hasCrashed);
    EXPECT_FALSE(run.state->isRagdoll);
    EXPECT_FALSE(run.state->isActive);
    EXPECT_TRUE(run.state->enabled());
    EXPECT_TRUE(run.state->fpInAir && run.state->bpInAir);
    EXPECT_FALSE(run.state->fwInAir || run.state->bwInAir);
    EXPECT_TRUE(run.body->isKinematic);
    EXPECT_LT(glm::length(run.player->transform().position() - start), 1e-3f);
    EXPECT_LT(glm::length(sign->transform().position() - signStart), 0.02f) << "back where it stood, settling again";
    EXPECT_LT(std::abs(engine::Mathf::DeltaAngle(0.0f, sign->transform().eulerAngles().z)), 1.0f);
    EXPECT_LT(glm::length(run.player->transform().InverseTransformPoint(hip->transform().position()) - hipIdle), 1e-3f);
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
