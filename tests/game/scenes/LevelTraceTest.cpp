// The ride as its trace records it, step by step: the run out after the finish, and what a crash
// leaves of the bike, the rider and the riding state.
#include <algorithm>

#include "game/progression/challengeController.h"
#include "game/riding/LevelFloor.h"
#include "game/riding/RideTrace.h"
#include "game/tricks/ScoreController.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

// The run's counts that the finish settles.
struct Counts {
    int crashes, score, lines, backflips, frontflips, runsCompleted;
    bool operator==(const Counts&) const = default;
};

Counts Read(LevelRun& run) {
    const auto* score = run.player->GetComponent<ScoreController>();
    return {run.controller->crashCount,
            score ? score->currentLevelScore : -1,
            score ? static_cast<int>(score->lineHistory.size()) : -1,
            run.state->backflipsLogged,
            run.state->frontflipsLogged,
            GameData::Main().GetInt("numRunsCompleted", 0)};
}

LevelFloor* Floor() {
    engine::GameObject* o = engine::GameObject::Find("Level Floor");
    return o ? o->GetComponent<LevelFloor>() : nullptr;
}

}  // namespace

TEST(LevelTrace, AfterTheFinishThePumpHeldChangesNoCountAndTheBikeRunsOutToRest) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    engine::GameObject* finish = engine::GameObject::Find("Finish");
    LevelFloor* floor = Floor();
    ASSERT_TRUE(finish && floor);
    run.StartRun();
    ASSERT_TRUE(run.RideTo(finish->transform().position().x, 12.0f));
    const auto* challenges = run.player->GetComponent<challengeController>();
    ASSERT_TRUE(run.RunUntil([&] { return challenges->levelCompleted; }, 60)) << "the finish is counted";
    const Counts counted = Read(run);
    RideTrace trace(run.runtime);
    run.Pump(true);
    run.Frames(60 * 6);
    EXPECT_EQ(Read(run), counted);
    ASSERT_FALSE(trace.rows().empty());
    for (const RideTrace::Row& r : trace.rows()) {
        ASSERT_TRUE(r.hasFinishedLevel && !r.hasCrashed) << "step " << r.step;
        ASSERT_LT(r.position.x, floor->maxX - 1.0f) << "step " << r.step;
    }
    const RideTrace::Row& last = trace.rows().back();
    EXPECT_LT(glm::length(last.velocity), 0.05f) << "at rest";
    EXPECT_TRUE(!last.fwInAir && !last.bwInAir) << "on the ground of the run-out";
}

TEST(LevelTrace, ACrashAnywhereKeepsBikeAndRiderOnTheRidingPlaneAboveTheFloor) {
    // The start flat, the rollers, the kicker's lip, the landing, the rail, past the drop.
    for (float at : {5.0f, 25.0f, 57.0f, 75.0f, 106.0f, 130.0f}) {
        SCOPED_TRACE(at);
        LevelRun run;
        ASSERT_TRUE(run.ok());
        LevelFloor* floor = Floor();
        ASSERT_NE(floor, nullptr);
        run.StartRun();
        ASSERT_TRUE(run.RideTo(at, 12.0f));
        RideTrace trace(run.runtime);
        run.player->SendMessage("PlayerCrashed");  // as a crash volume does
        ASSERT_TRUE(run.RunUntil([&] { return run.state->isRagdoll; }, 5));
        run.Frames(60 * 4);
        for (const RideTrace::Row& r : trace.rows()) {
            ASSERT_LT(r.farthestBodyZ, 0.6f) << "step " << r.step;
            ASSERT_GT(r.lowestBodyY, floor->floorY) << "step " << r.step;
        }
    }
}

TEST(LevelTrace, ACrashedRiderIsNeitherGrindingNorManualling) {
    struct Case {
        const char* what;
        bool onTheRail;
    };
    for (const Case c : {Case{"a grind on the rail", true}, Case{"a manual on the flat", false}}) {
        SCOPED_TRACE(c.what);
        LevelRun run;
        ASSERT_TRUE(run.ok());
        run.StartRun();
        if (c.onTheRail) {
            run.body->SetPosition(glm::vec3(103.0f, 1.4f, 0.0f));
            run.body->velocity = glm::vec3(6.0f, 0.0f, 0.0f);
            ASSERT_TRUE(run.RunUntil([&] { return run.state->isPegging; }, 60));
        } else {
            // The tracker's flags as a manual under way leaves them.
            run.state->isManualling = true;
        }
        RideTrace trace(run.runtime);
        run.player->SendMessage("PlayerCrashed");
        run.Frames(60);
        ASSERT_FALSE(trace.rows().empty());
        for (const RideTrace::Row& r : trace.rows()) {
            ASSERT_TRUE(r.hasCrashed);
            ASSERT_FALSE(r.isGrinding || r.isManualling || r.isNoseManualling) << "step " << r.step;
        }
    }
}

}  // namespace dirtline::testing
