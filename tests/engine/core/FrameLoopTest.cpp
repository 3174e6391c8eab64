// The order of calls within a frame, fixed steps, time and the lifecycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Checks what a Runtime calls in a frame, in which order and how often. Recorder writes the name
// of each call it gets through g_log into the vector of the running test, and FixedCounter and the
// small subsystems only count. The fixture points g_log at its own vector before the test body and
// clears the pointer afterwards, so a Recorder added in a test finds it ready. Tests advance time
// by hand with Frame or RunFrames, then compare the log, the counters or the static Time values.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
public:
    // Can only be set once AddComponent has returned, so outside a scene builder Awake and
    // OnEnable are logged without the prefix.
    std::string tag;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        // Each sequence runs to its first wait inside Start and notes nothing there. The
        // end-of-frame wait is over in the same frame, while the next-frame wait ends one frame
        // later, so "Sequence" is missing from the first frame's log.
        StartSequence("frame", EveryFrame());
        StartSequence("eof", EveryEndOfFrame());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& what) {
        // Calls that arrive while no fixture has set a log are dropped.
        if (g_log) g_log->push_back(tag + what);
    }
    Sequence EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Note("Sequence");
        }
    }
    Sequence EveryEndOfFrame() {
        for (;;) {
            co_await EndOfFrame();
            Note("EndOfFrame");
        }
    }
};

class FixedCounter : public Component {
public:
    int fixed = 0, updates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
};

struct FrameLoopTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
};

}  // namespace

TEST_F(FrameLoopTest, CallsComeInTheOrderOfTheFrame) {
    Runtime rt;
    auto* go = rt.CreateObject("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
    log.clear();
    rt.Frame(1.0 / 60.0);  // first frame: no fixed step is due yet (0.0167 < 0.02)
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "Update", "LateUpdate", "EndOfFrame"}));
    log.clear();
    rt.Frame(1.0 / 60.0);  // time 0.033: one fixed step, before Update; sequences between Update and LateUpdate
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "Update", "Sequence", "LateUpdate", "EndOfFrame"}));
}

TEST_F(FrameLoopTest, SixtyFramesGiveFiftyFixedSteps) {
    Runtime rt;
    auto* c = rt.CreateObject("A")->AddComponent<FixedCounter>();
    // Sixty frames make one second of game time, and 1 / 0.02 gives 50 steps. The 600 frames below
    // bring the total to 11 seconds and 550 steps. The counts are compared exactly, so rounding in
    // the summed time must not lose or add a step.
    rt.RunFrames(60);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_EQ(c->updates, 60);
    EXPECT_NEAR(Time::time, 1.0f, 1e-5f);
    EXPECT_EQ(Time::frameCount, 60);
    rt.RunFrames(600);
    EXPECT_EQ(c->fixed, 550);
}

TEST_F(FrameLoopTest, TimeScaleZeroStopsFixedStepsButNotUpdates) {
    Runtime rt;
    auto* c = rt.CreateObject("A")->AddComponent<FixedCounter>();
    Time::timeScale = 0.0f;
    rt.RunFrames(30);
    EXPECT_EQ(c->fixed, 0);
    EXPECT_EQ(c->updates, 30);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
    // Real time ignores the scale: 30 frames of 1/60 s are 0.5 s, although game time stood still.
    EXPECT_NEAR(Time::realtimeSinceStartup, 0.5f, 1e-4f);
    Time::timeScale = 0.5f;  // slow motion: same step length, half as many steps
    // 60 frames at half speed are 0.5 s of game time, and 0.5 / 0.02 gives 25 steps. The 30 frames
    // at scale zero must have left nothing behind.
    rt.RunFrames(60);
    EXPECT_EQ(c->fixed, 25);
}

TEST_F(FrameLoopTest, LongFramesAreClampedToTheMaximumDeltaTime) {
    Runtime rt;
    rt.CreateObject("A")->AddComponent<FixedCounter>();
    rt.Frame(5.0);
    EXPECT_NEAR(Time::deltaTime, Time::maximumDeltaTime, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime, 5.0f, 1e-6f);
}

TEST_F(FrameLoopTest, DisabledComponentsGetNoFrameCallsAndStartWaitsForEnable) {
    Runtime rt;
    auto* go = rt.CreateObject("A");
    auto* r = go->AddComponent<Recorder>();
    // Disabled before any frame has run, so Start is still owed. Clearing the log drops what
    // adding and disabling wrote.
    r->SetEnabled(false);
    log.clear();
    rt.RunFrames(3);
    EXPECT_TRUE(log.empty());
    r->SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"OnEnable"}));
    rt.Frame(1.0 / 60.0);
    // The log was not cleared after enabling, so entry 0 is still OnEnable and Start must come
    // right behind it.
    EXPECT_EQ(log[1], "Start");
}

TEST_F(FrameLoopTest, DestroyIsDeferredAndCallsOnDisableThenOnDestroy) {
    Runtime rt;
    auto* parent = rt.CreateObject("Parent");
    auto* child = rt.CreateObject("Child", &parent->transform());
    child->AddComponent<Recorder>()->tag = "child.";
    rt.Frame(1.0 / 60.0);
    log.clear();
    rt.CreateObject("Killer")->AddComponent<FixedCounter>();
    rt.Destroy(parent);  // outside a frame: at once
    EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // Only "Killer" is left, because the child went together with its parent.
    EXPECT_EQ(rt.objectCount(), 1u);
}

TEST_F(FrameLoopTest, BuilderFieldsAreSetBeforeAwake) {
    struct Reads : Component {
        // The two start values tell failures apart: -1 would mean Awake never ran, 0 that it ran
        // inside AddComponent before the builder could set the field.
        int value = 0, seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Runtime rt;
    Reads* r = nullptr;
    rt.RegisterScene("s", [&](Runtime& runtime) {
        r = runtime.CreateObject("A")->AddComponent<Reads>();
        // Written after AddComponent has returned, so Awake has to be held back until the builder
        // is done.
        r->value = 7;
    });
    rt.LoadSceneNow("s");
    EXPECT_EQ(r->seenInAwake, 7);
}

namespace {
struct LateService : Subsystem {
    explicit LateService(Runtime&) {}
    int renders = 0;
    void Render() override { ++renders; }
};
struct MakesAServiceWhileDrawing : Subsystem {
    explicit MakesAServiceWhileDrawing(Runtime& r) : rt(r) {}
    Runtime& rt;
    // Asks for the service on every draw, while the runtime is going through its subsystems. The
    // first request makes it and so grows the list in the middle of that pass.
    void Render() override { rt.Service<LateService>(); }
};
}  // namespace

TEST_F(FrameLoopTest, AServiceMadeDuringTheFrameJoinsSafely) {
    Runtime rt;
    std::vector<std::unique_ptr<Subsystem>> fillers;  // enough subsystems that adding one reallocates the list
    for (int i = 0; i < 7; ++i) {
        fillers.push_back(std::make_unique<Subsystem>());
        rt.AddSubsystem(fillers.back().get());
    }
    rt.Service<MakesAServiceWhileDrawing>();
    rt.RunFrames(3);
    ASSERT_NE(rt.FindService<LateService>(), nullptr);
    // Made in the first of three frames, the service must be drawn in the second and third.
    // Whether it is also drawn in the frame that made it is left open, hence at least 2.
    EXPECT_GE(rt.FindService<LateService>()->renders, 2);
}
