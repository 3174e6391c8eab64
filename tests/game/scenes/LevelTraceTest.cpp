// The ride as its trace records it, step by step: the run out after the finish, and what a crash
// leaves of the bike, the rider and the riding state.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "game/progression/challengeController.h"
#include "game/riding/LevelFloor.h"
#include "game/riding/RideTrace.h"
#include "game/terrain/Polygon.h"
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
    // The bike is held to the riding plane; the rider falls off it beside the bike and may lie
    // there a leg's length from it. What must not happen is a body leaving the solid ground's
    // depth: every body's centre keeps 0.3 m (more than a limb's half-thickness) inside the
    // ground's near face, towards the camera, and its far face.
    constexpr float kInsideTheFaces = 0.3f;
    // The start flat, the rollers, the kicker's lip, the landing, the rail, past the drop.
    for (float at : {5.0f, 25.0f, 57.0f, 75.0f, 106.0f, 130.0f}) {
        SCOPED_TRACE(at);
        LevelRun run;
        ASSERT_TRUE(run.ok());
        LevelFloor* floor = Floor();
        ASSERT_NE(floor, nullptr);
        engine::GameObject* ground = engine::GameObject::Find("Track Ground");
        const Polygon* solid = ground ? ground->GetComponent<Polygon>() : nullptr;
        ASSERT_NE(solid, nullptr);
        const float nearFace = ground->transform().position().z - solid->PolygonCollider.Elevation;
        const float farFace = nearFace + solid->PolygonCollider.Extrude;
        ASSERT_LT(nearFace + kInsideTheFaces, 0.0f);
        ASSERT_GT(farFace - kInsideTheFaces, 0.0f);
        run.StartRun();
        ASSERT_TRUE(run.RideTo(at, 12.0f));
        RideTrace trace(run.runtime);
        auto& world = run.runtime.Service<engine::PhysicsWorld>();
        float nearest = 0.0f, farthest = 0.0f;
        const auto listener = world.AddStepListener([&] {
            glm::vec3 lo, hi;
            if (!world.DynamicBodyBounds(lo, hi)) return;
            nearest = std::min(nearest, lo.z);
            farthest = std::max(farthest, hi.z);
        });
        run.player->SendMessage("PlayerCrashed");  // as a crash volume does
        ASSERT_TRUE(run.RunUntil([&] { return run.state->isRagdoll; }, 5));
        run.Frames(60 * 4);
        world.RemoveStepListener(listener);
        EXPECT_GT(nearest, nearFace + kInsideTheFaces);
        EXPECT_LT(farthest, farFace - kInsideTheFaces);
        for (const RideTrace::Row& r : trace.rows()) ASSERT_GT(r.lowestBodyY, floor->floorY) << "step " << r.step;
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
