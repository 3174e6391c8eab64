// Named timed sequences and repeated calls.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Runs coroutines under names on a component and checks when they advance, stop and resume, then
// does the same for delayed and repeated calls. Seq offers one coroutine for each kind of wait and
// counts its progress in public fields. The fixture creates a new Runtime and Seq for each test,
// and RunFrames moves time on by 1/60 s a frame. This counter lives outside the component so that
// it can still be read after the component is destroyed.
int g_completions = 0;

class Seq : public Component {
public:
    int steps = 0;
    int finished = 0;
    int repeats = 0;
    bool flag = false;
    Seq() {
        // Invoke and InvokeRepeating take a name, and these entries link it to a method.
        Answers("Repeat", &Seq::Repeat);
        Answers("Once", &Seq::Once);
    }
    Sequence SetFlagAfter(float t) {
        ++steps;  // the first step runs at once
        co_await Seconds(t);
        flag = true;
        ++finished;
        ++g_completions;
    }
    Sequence RealWait(float t) {
        co_await RealSeconds(t);
        ++finished;
    }
    Sequence Nested() {
        ++steps;
        co_await SetFlagAfter(0.1f);
        ++steps;
    }
    Sequence WaitUntilFlag() {
        // The lambda reads the member through this, so the sequence must not outlive its
        // component.
        co_await Until([this] { return flag; });
        ++finished;
    }
    Sequence StopsItself() {
        // Works only when started under the name "self". The running coroutine cannot be dropped
        // in the middle of a step, so the stop takes effect at the next wait.
        StopSequence("self");
        ++steps;  // runs on to the next wait, then is gone
        co_await NextFrame();
        ++steps;
    }
    void Repeat() { ++repeats; }
    void Once() { ++repeats; }
};

struct SequenceTest : ::testing::Test {
    Runtime rt;
    Seq* s = nullptr;
    void SetUp() override { s = rt.CreateObject("S")->AddComponent<Seq>(); }
};

}  // namespace

TEST_F(SequenceTest, FirstStepRunsAtOnceAndScaledWaitCompletes) {
    s->StartSequence("SetFlag", s->SetFlagAfter(0.5f));
    EXPECT_EQ(s->steps, 1);
    EXPECT_TRUE(s->IsSequenceRunning("SetFlag"));
    rt.RunFrames(29);  // 0.483 s
    EXPECT_FALSE(s->flag);
    // 31 frames are 0.517 s, just past the 0.5 s wait.
    rt.RunFrames(2);
    EXPECT_TRUE(s->flag);
    EXPECT_FALSE(s->IsSequenceRunning("SetFlag"));
}

TEST_F(SequenceTest, StopByNameStopsEveryInstanceOfThatNameAndOnlyThose) {
    s->StartSequence("A", s->SetFlagAfter(0.1f));
    s->StartSequence("A", s->SetFlagAfter(0.2f));
    s->StartSequence("B", s->SetFlagAfter(0.3f));
    s->StopSequence("A");
    // Half a second would be enough for all three waits, so a single finish means that both A
    // sequences were stopped.
    rt.RunFrames(30);
    EXPECT_EQ(s->finished, 1);  // only B
}

TEST_F(SequenceTest, ScaledWaitsHoldAtTimeScaleZeroRealWaitsDoNot) {
    s->StartSequence("scaled", s->SetFlagAfter(0.1f));
    s->StartSequence("real", s->RealWait(0.1f));
    Time::timeScale = 0.0f;
    // Half a second of real time passes but no game time, so only the real wait of 0.1 s can end.
    rt.RunFrames(30);
    EXPECT_EQ(s->finished, 1);
    EXPECT_FALSE(s->flag);
    Time::timeScale = 1.0f;
    rt.RunFrames(10);
    EXPECT_TRUE(s->flag);
}

TEST_F(SequenceTest, DeactivationStopsSequencesDisablingDoesNot) {
    s->StartSequence("a", s->SetFlagAfter(0.1f));
    s->SetEnabled(false);
    rt.RunFrames(10);
    EXPECT_TRUE(s->flag);  // a disabled component's sequence goes on

    s->flag = false;
    s->StartSequence("b", s->SetFlagAfter(0.1f));
    // Off and on again with no frame between: the deactivation itself ends the sequence, and
    // activating the object does not bring it back.
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    rt.RunFrames(10);
    EXPECT_FALSE(s->flag);
}

TEST_F(SequenceTest, NestedSequenceRunsAtOnceAndResumesTheCaller) {
    s->StartSequence("n", s->Nested());
    EXPECT_EQ(s->steps, 2);  // Nested's first step and the child's
    rt.RunFrames(10);
    // One step from Nested, one from the child, and one more after the child's 0.1 s wait has
    // handed control back.
    EXPECT_EQ(s->steps, 3);
    EXPECT_TRUE(s->flag);
}

TEST_F(SequenceTest, UntilWaitsForItsCondition) {
    s->StartSequence("u", s->WaitUntilFlag());
    rt.RunFrames(5);
    EXPECT_EQ(s->finished, 0);
    s->flag = true;
    rt.RunFrames(1);
    EXPECT_EQ(s->finished, 1);
}

TEST_F(SequenceTest, ASequenceThatStopsItselfEndsAtItsNextWait) {
    s->StartSequence("self", s->StopsItself());
    EXPECT_EQ(s->steps, 1);
    rt.RunFrames(3);
    EXPECT_EQ(s->steps, 1);
    EXPECT_FALSE(s->IsSequenceRunning("self"));
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequencesSafely) {
    g_completions = 0;
    s->StartSequence("a", s->SetFlagAfter(1.0f));
    rt.Destroy(&s->gameObject());
    rt.RunFrames(90);  // a frame that outlived its component would run here (and trip the sanitizers)
    // 90 frames are 1.5 s, well past the 1 s wait. The global is read because s points to a
    // destroyed component by now.
    EXPECT_EQ(g_completions, 0);
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST_F(SequenceTest, InvokeRepeatingCatchesUpWithinAFrameAndCancels) {
    s->InvokeRepeating("Repeat", 0.0f, 0.01f);
    EXPECT_TRUE(s->IsInvoking("Repeat"));
    rt.RunFrames(6);  // 0.1 s of game time: about 10 calls, several in each frame
    // With an interval of 0.01 s, 0.1 s holds 10 calls, or 11 if both the call at time zero and
    // the one at 0.1 s count. Rounding may decide the last one, so both totals pass.
    EXPECT_GE(s->repeats, 10);
    EXPECT_LE(s->repeats, 11);
    s->CancelInvoke("Repeat");
    int before = s->repeats;
    rt.RunFrames(6);
    EXPECT_EQ(s->repeats, before);
    EXPECT_FALSE(s->IsInvoking("Repeat"));
}

TEST_F(SequenceTest, InvokeRunsOnceAfterItsDelayInGameTime) {
    s->Invoke("Once", 0.25f);
    Time::timeScale = 0.0f;
    rt.RunFrames(30);
    EXPECT_EQ(s->repeats, 0);
    Time::timeScale = 1.0f;
    // 14 frames are 0.233 s, short of the 0.25 s delay, and two more make 0.267 s. The 30 frames
    // at scale zero must not count towards it.
    rt.RunFrames(14);
    EXPECT_EQ(s->repeats, 0);
    rt.RunFrames(2);
    EXPECT_EQ(s->repeats, 1);
    rt.RunFrames(30);
    EXPECT_EQ(s->repeats, 1);
}
