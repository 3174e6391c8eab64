// Runs that must play out alike: a run after a crash and a restart against one from a fresh
// level load, and the world after a crash coming to rest.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RunReport.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/riding/RideTrace.h"
#include "game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

// Every dynamic body of the world (the bike, the ragdoll's limbs, the props) by name, position
// and rotation, to the last bit.
std::string WorldPose(LevelRun& run) {
    std::vector<engine::Rigidbody*> bodies;
    run.runtime.Service<engine::PhysicsWorld>().DynamicBodies(bodies);
    std::string out;
    char line[256];
    for (const engine::Rigidbody* b : bodies) {
        const glm::vec3 p = b->position();
        const glm::quat q = b->rotation();
        std::snprintf(line, sizeof line, "%s %a %a %a %a %a %a %a\n", b->gameObject().name.c_str(), p.x, p.y, p.z, q.w,
                      q.x, q.y, q.z);
        out += line;
    }
    return out;
}

// The bodies of the world that are awake: the bike, the ragdoll's limbs and the sign (which
// the crash may wake wherever it happens).
int AwakeRideBodies(LevelRun& run) {
    std::vector<engine::Rigidbody*> bodies;
    run.runtime.Service<engine::PhysicsWorld>().DynamicBodies(bodies);
    int awake = 0;
    for (const engine::Rigidbody* b : bodies) awake += !b->IsSleeping();
    return awake;
}

struct Ride {
    std::vector<std::string> rows;  // the trace from the first pump on
    std::string pose;               // the world at the end
    std::string report;             // the run report at the end
};

// A scripted ride from its first pump, then hands off until the rider has crashed and the world
// has lain still for a second (or maxFrames have passed). The trace rows leave out the step
// count and the clock (which count from the game's start): everything else must match to the
// last digit. The report has been sampled after every frame since the level loaded, as the
// game's --report does.
Ride ScriptedRide(LevelRun& run, RunReport& report, int maxFrames) {
    RideTrace trace(run.runtime);
    struct Hold {
        int from, to;
    };
    const Hold pumps[] = {{0, 2}, {100, 130}, {200, 260}, {330, 360}};
    int still = 0;
    for (int f = 0; f < maxFrames && still < 60; ++f) {
        still = run.state->hasCrashed && AwakeRideBodies(run) == 0 ? still + 1 : 0;
        for (const Hold& h : pumps) {
            if (f == h.from) run.Pump(true);
            if (f == h.to) run.Pump(false);
        }
        run.Frames(1);
        report.Sample(run.runtime);
    }
    Ride ride;
    for (const RideTrace::Row& r : trace.rows()) {
        if (r.runStep < 0) continue;
        const std::string line = RideTrace::Line(r);
        ride.rows.push_back(line.substr(line.find(',', line.find(',') + 1) + 1));
    }
    ride.pose = WorldPose(run);
    ride.report = report.ToJson(run.runtime);
    return ride;
}

void ExpectSameRows(const std::vector<std::string>& fresh, const std::vector<std::string>& again) {
    ASSERT_EQ(fresh.size(), again.size());
    for (size_t i = 0; i < fresh.size(); ++i)
        ASSERT_EQ(fresh[i], again[i]) << "the runs part at run step " << i;
}

}  // namespace

TEST(RunStart, ARunAfterACrashAndARestartPlaysOutAsOneFromAFreshLoad) {
    // Every level's ride ends in a crash (on 4_apex while the script still pumps, elsewhere too
    // slow once it stops), and the ragdoll comes to rest well within this.
    constexpr int frames = 60 * 60;
    for (const char* level : {"test_track", "1_starter", "4_apex"}) {
        SCOPED_TRACE(level);
        Ride fresh, again;
        {
            LevelRun run(level);
            ASSERT_TRUE(run.ok());
            RunReport report;
            for (int f = 0; f < 30; ++f) run.Frames(1), report.Sample(run.runtime);
            fresh = ScriptedRide(run, report, frames);
            EXPECT_TRUE(run.state->hasCrashed);
            EXPECT_EQ(AwakeRideBodies(run), 0) << "the bike, the rider and the sign lie still";
        }
        {
            LevelRun run(level);
            ASSERT_TRUE(run.ok());
            RunReport report;
            auto frame = [&] { return run.Frames(1), report.Sample(run.runtime), run.state->hasCrashed; };
            for (int f = 0; f < 5; ++f) frame();
            run.Pump(true);
            frame(), frame();
            run.Pump(false);
            bool crashed = false;
            for (int f = 0; f < 60 * 8 && !crashed; ++f) crashed = frame();  // too slow
            ASSERT_TRUE(crashed);
            for (int f = 0; f < 150; ++f) frame();  // the ragdoll lying on the ground, contacts and all
            engine::GameObject::Find("restartButtonLarge")->SendMessage("OnClick");
            for (int f = 0; f < 47; ++f) frame();  // a different wait before the first pump, at another frame phase
            ASSERT_FALSE(run.state->hasCrashed);
            again = ScriptedRide(run, report, frames);
        }
        ASSERT_GT(fresh.rows.size(), 500u);
        ExpectSameRows(fresh.rows, again.rows);
        EXPECT_EQ(fresh.pose, again.pose);
        EXPECT_EQ(fresh.report, again.report);
    }
}

TEST(Ragdoll, TheRiderAndAKnockedOverSignComeToRestAndSleep) {
    for (const char* level : {"test_track", "1_starter", "4_apex"}) {
        SCOPED_TRACE(level);
        LevelRun run(level);
        ASSERT_TRUE(run.ok());
        auto& world = run.runtime.Service<engine::PhysicsWorld>();
        run.StartRun();
        ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 60 * 8));
        // The sign thrown into the air, turned, while the rider falls.
        auto* sign = engine::GameObject::Find("Sign")->GetComponent<engine::Rigidbody>();
        sign->SetPosition(sign->position() + glm::vec3(0.0f, 1.5f, 0.0f));
        sign->SetRotation(engine::EulerToQuat(glm::vec3(0.0f, 0.0f, 40.0f)));
        run.Frames(2);
        EXPECT_GE(world.AwakeBodyCount(), 13) << "the bike, the ragdoll and the sign move";
        // The fall is over within a couple of seconds; the limbs go on settling by millimetres
        // and twitching now and then, which counts as lying still, and a second of that puts
        // everything to sleep.
        int frames = 0;
        EXPECT_TRUE(run.RunUntil([&] { return world.AwakeBodyCount() == 0 || (++frames, false); }, 60 * 4))
            << "still awake 4 s after the crash";
        std::printf("[ asleep ] %s: every body asleep %.2f s after the crash\n", level, frames / 60.0);
        run.Frames(60 * 5);
        EXPECT_EQ(world.AwakeBodyCount(), 0) << "and nothing wakes them while they lie there";
        EXPECT_TRUE(sign->IsSleeping());
    }
}

TEST(Ragdoll, ARiderThrownAtSpeedSleepsWithTheBikeSoonAfterBothLieStill) {
    // Thrown off at riding speed on the start flat and in the rollers; the bike lands beside the
    // rider, close enough that the two fall asleep together or not at all.
    for (float at : {5.0f, 25.0f}) {
        SCOPED_TRACE(at);
        LevelRun run;
        ASSERT_TRUE(run.ok());
        auto& world = run.runtime.Service<engine::PhysicsWorld>();
        run.StartRun();
        ASSERT_TRUE(run.RideTo(at, 12.0f));
        run.controller->Crash();
        // The frame after which nothing moved faster than it may while lying still.
        int frames = 0, lastMoving = 0;
        std::vector<engine::Rigidbody*> bodies;
        const bool asleep = run.RunUntil(
            [&] {
                world.DynamicBodies(bodies);
                for (const engine::Rigidbody* b : bodies)
                    if (!b->IsSleeping() && glm::length(b->velocity) > std::sqrt(2.0f * b->sleepThreshold)) lastMoving = frames;
                ++frames;
                return world.AwakeBodyCount() == 0;
            },
            60 * 6);
        EXPECT_TRUE(asleep) << "still awake 6 s after the crash";
        std::printf("[ asleep ] at %.0f m: still after %.2f s, asleep %.2f s after the crash\n", at, lastMoving / 60.0,
                    frames / 60.0);
        EXPECT_LT(frames - lastMoving, 60 * 5 / 2) << "asleep within 2.5 s of the last body coming to rest";
    }
}

}  // namespace dirtline::testing

