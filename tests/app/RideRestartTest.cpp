// Runs that must play out alike: a run after a crash and a restart against one from a fresh
// level load, and the world after a crash coming to rest.
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "game/riding/RideTrace.h"
#include "game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

// The trace of a scripted ride from its first pump up to the step it crashes in, if it does,
// each row without the step count and the clock (which count from the game's start):
// everything else must match to the last digit.
std::vector<std::string> ScriptedRide(LevelRun& run, int frames) {
    RideTrace trace(run.runtime);
    struct Hold {
        int from, to;
    };
    const Hold pumps[] = {{0, 2}, {100, 130}, {200, 260}, {330, 360}};
    for (int f = 0; f < frames; ++f) {
        for (const Hold& h : pumps) {
            if (f == h.from) run.Pump(true);
            if (f == h.to) run.Pump(false);
        }
        run.Frames(1);
    }
    std::vector<std::string> rows;
    for (const RideTrace::Row& r : trace.rows()) {
        if (r.runStep < 0) continue;
        const std::string line = RideTrace::Line(r);
        rows.push_back(line.substr(line.find(',', line.find(',') + 1) + 1));
        if (r.hasCrashed) break;
    }
    return rows;
}

void ExpectSameRows(const std::vector<std::string>& fresh, const std::vector<std::string>& again) {
    ASSERT_EQ(fresh.size(), again.size());
    for (size_t i = 0; i < fresh.size(); ++i)
        ASSERT_EQ(fresh[i], again[i]) << "the runs part at run step " << i;
}

}  // namespace

TEST(RunStart, ARunAfterACrashAndARestartPlaysOutAsOneFromAFreshLoad) {
    // On 4_apex the script ends in a crash: the crash comes on the same step.
    for (const char* level : {"test_track", "1_starter", "4_apex"}) {
        SCOPED_TRACE(level);
        std::vector<std::string> fresh, again;
        {
            LevelRun run(level);
            ASSERT_TRUE(run.ok());
            run.Frames(30);
            fresh = ScriptedRide(run, 1000);
            if (std::string(level) == "4_apex") {
                EXPECT_TRUE(run.state->hasCrashed);
            }
        }
        {
            LevelRun run(level);
            ASSERT_TRUE(run.ok());
            run.StartRun();
            ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 60 * 8));  // too slow
            run.Frames(150);  // the ragdoll lying on the ground, contacts and all
            engine::GameObject::Find("restartButtonLarge")->SendMessage("OnClick");
            run.Frames(47);  // a different wait before the first pump, at another frame phase
            ASSERT_FALSE(run.state->hasCrashed);
            again = ScriptedRide(run, 1000);
        }
        ASSERT_GT(fresh.size(), 500u);
        ExpectSameRows(fresh, again);
    }
}

TEST(Ragdoll, TheRiderAndAKnockedOverSignComeToRestAndSleep) {
    for (const char* level : {"test_track", "1_starter"}) {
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
        // The fall is over within a couple of seconds; two more at rest put everything to sleep.
        EXPECT_TRUE(run.RunUntil([&] { return world.AwakeBodyCount() == 0; }, 60 * 8));
        run.Frames(60 * 5);
        EXPECT_EQ(world.AwakeBodyCount(), 0) << "and nothing wakes them while they lie there";
        EXPECT_TRUE(sign->IsSleeping());
    }
}

}  // namespace dirtline::testing
