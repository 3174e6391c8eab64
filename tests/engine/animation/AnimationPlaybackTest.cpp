// The Animation component in a running frame loop: play, stop, cross-fades, queues, blends,
// frozen clips, layers, events and when the pose is written.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Steps a small scene, a model with one child called Arm, through whole frames and reads the
// result from the child's transform. The clips are made in code with simple numbers, so an
// expected position or angle follows from the frame count, the clip speed and the weights. Tests
// start clips through the Animation component, change AnimationState fields directly where a time
// or speed must be fixed, and then run frames, since the pose is written during a frame and not by
// the call itself. Two small components watch the order of the frame and the events sent up the
// hierarchy.
constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so times add up without drift

// A clip that slides "Arm" along x from `from` to `to` over its length.
std::shared_ptr<AnimationClip> Slide(std::string name, float length, WrapMode wrap, float from, float to,
                                     std::string path = "Arm") {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->wrapMode = wrap;
    TransformCurves tc;
    tc.path = std::move(path);
    // y and z are keyed at 0 as well as x, so at full weight this clip also overrides the other
    // two axes.
    tc.position.keys = {{0.0f, {from, 0, 0}}, {length, {to, 0, 0}}};
    clip->curves.push_back(tc);
    return clip;
}

// A clip that holds "Arm" turned about z by a fixed angle.
std::shared_ptr<AnimationClip> Turn(std::string name, float degrees) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = 1.0f;
    clip->wrapMode = WrapMode::Loop;
    TransformCurves tc;
    tc.path = "Arm";
    // Two equal keys hold the angle still over the whole loop, so changes in the arm's angle come
    // from weights and not from time.
    tc.rotation.keys = {{0.0f, {0, 0, degrees}}, {1.0f, {0, 0, degrees}}};
    clip->curves.push_back(tc);
    return clip;
}

}  // namespace

// Each test gets a new runtime and scene. The arm must be a child of the model that carries the
// Animation, because the clips reach it by the path "Arm". The raw pointers refer to objects in
// the runtime and must not be used once those are destroyed.
class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        model = runtime.CreateObject("Model");
        arm = runtime.CreateObject("Arm", &model->transform());
        anim = model->AddComponent<Animation>();
        anim->AddClip(Slide("slide", 1.0f, WrapMode::Once, 0.0f, 10.0f));
        anim->AddClip(Slide("loop", 1.0f, WrapMode::Loop, 100.0f, 200.0f));
        anim->AddClip(Slide("hold", 0.5f, WrapMode::ClampForever, -10.0f, -20.0f));
        // Runs from 0 to 62, so a normalised time n puts the arm at x = 62 * n. The tests that
        // freeze this clip rely on that.
        anim->AddClip(Slide("lean", 2.0f, WrapMode::ClampForever, 0.0f, 62.0f));
        anim->AddClip(Turn("flat", 0.0f));
        anim->AddClip(Turn("up", 90.0f));
    }
    void Frames(int n) { runtime.RunFrames(n, kFrame); }
    float armX() const { return arm->transform().localPosition().x; }
    float armAngle() const { return QuatToEuler(arm->transform().localRotation()).z; }

    Runtime runtime;
    GameObject* model = nullptr;
    GameObject* arm = nullptr;
    Animation* anim = nullptr;
};

TEST_F(Playback, PlaySamplesTheClipAtItsTimeEachFrame) {
    ASSERT_TRUE(anim->Play("slide"));
    Frames(16);  // a quarter second
    EXPECT_NEAR(armX(), 2.5f, 1e-4f);
    EXPECT_NEAR(anim->State("slide")->normalizedTime(), 0.25f, 1e-5f);
    anim->State("slide")->time = 0.75f;  // set by hand, then advanced by one frame
    Frames(1);
    // The frame first adds 1/64 s to the time set by hand: 0.765625 s gives x = 7.65625.
    EXPECT_NEAR(armX(), 7.5f + 10.0f * static_cast<float>(kFrame), 1e-4f);
    EXPECT_FALSE(anim->Play("nothing"));
}

TEST_F(Playback, OnceStopsAtTheEndLeavingTheLastPoseLoopAndClampKeepPlaying) {
    anim->Play("slide");
    // 80 frames are 1.25 s, a quarter second past the end of the clip.
    Frames(80);
    EXPECT_FALSE(anim->IsPlaying("slide"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(armX(), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->State("slide")->time, 0.0f);  // rewound

    anim->Play("loop");
    Frames(80);  // 1.25 s
    EXPECT_TRUE(anim->IsPlaying("loop"));
    // 1.25 s wraps to 0.25 s, which gives 100 + 0.25 * 100 = 125.
    EXPECT_NEAR(armX(), 125.0f, 1e-3f);

    anim->Play("hold");
    Frames(80);
    EXPECT_TRUE(anim->IsPlaying("hold"));
    EXPECT_NEAR(armX(), -20.0f, 1e-5f);
    EXPECT_FALSE(anim->IsPlaying("loop"));  // Play stopped the rest of the layer
}

TEST_F(Playback, CrossFadeMovesWeightsOverTheFadeAndStopsTheFadedClip) {
    anim->Play("flat");
    Frames(1);
    anim->CrossFade("up", 0.5f);
    Frames(16);  // halfway through the fade
    EXPECT_NEAR(anim->State("up")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(anim->State("flat")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(armAngle(), 45.0f, 0.05f);
    Frames(16);
    EXPECT_NEAR(anim->State("up")->weight, 1.0f, 1e-6f);
    EXPECT_FALSE(anim->IsPlaying("flat"));
    EXPECT_NEAR(armAngle(), 90.0f, 1e-3f);
}

TEST_F(Playback, CrossFadeToAPlayingClipNeitherRestartsItNorSlowsTheFade) {
    anim->Play("loop");
    Frames(16);
    anim->CrossFade("lean", 0.25f);
    AnimationState* lean = anim->State("lean");
    // Nearly stops the clip's own time. The fade must still finish in 0.25 s, so it can't depend
    // on the clip's speed.
    lean->speed = 0.00001f;
    // 16 frames are exactly the 0.25 s of the fade. If each call began the fade again, the weight
    // would not reach 1 by the end of the loop.
    for (int i = 0; i < 16; ++i) {  // called every frame, as a pose that follows the bike is
        lean->SetNormalizedTime(0.5f);
        anim->CrossFade("lean", 0.25f);
        Frames(1);
    }
    EXPECT_TRUE(anim->IsPlaying("lean"));
    EXPECT_FALSE(anim->IsPlaying("loop"));  // the fade ended on time
    EXPECT_NEAR(anim->State("lean")->weight, 1.0f, 1e-6f);
    EXPECT_NEAR(armX(), 31.0f, 1e-2f);
    // Away from both 0 and the 0.5 s set in the loop, so a rewind by the next CrossFade would
    // show.
    lean->time = 1.0f;
    anim->CrossFade("lean", 0.25f);
    Frames(1);
    EXPECT_NEAR(lean->time, 1.0f, 1e-4f);  // not rewound
}

TEST_F(Playback, QueuedPlayNowStartsAFreshCopyAtOnceWithItsOwnSpeed) {
    anim->Play("slide");
    Frames(32);
    AnimationState* copy = anim->CrossFadeQueued("slide", 0.0f, QueueMode::PlayNow);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isQueuedCopy());
    EXPECT_FLOAT_EQ(copy->time, 0.0f);
    copy->speed = 2.0f;
    Frames(8);  // 0.125 s at double speed
    // 8 frames at double speed are 0.25 s of clip time, so x = 2.5. The original had reached 0.5 s
    // and would show at 5 or beyond.
    EXPECT_NEAR(armX(), 2.5f, 1e-4f);
    EXPECT_NEAR(copy->time, 0.25f, 1e-5f);
    EXPECT_FALSE(anim->State("slide")->enabled);  // the original was faded out at once
    // The original state is disabled, so asking by name must also count the queued copy.
    EXPECT_TRUE(anim->IsPlaying("slide"));
    EXPECT_FLOAT_EQ(anim->State("slide")->speed, 1.0f);
    // The copy stands at 0.25 s and 40 frames at double speed add 1.25 s, which takes it past its
    // 1 s length.
    Frames(40);  // the copy ends and goes
    EXPECT_FALSE(anim->IsPlaying("slide"));
    // Back to the six clips of SetUp. The copy's state has left the list, so the copy pointer must
    // not be used from here on.
    EXPECT_EQ(anim->states().size(), 6u);
}

TEST_F(Playback, QueuedCompleteOthersWaitsForTheCurrentClipToEnd) {
    anim->Play("slide");
    AnimationState* queued = anim->CrossFadeQueued("hold", 0.0f, QueueMode::CompleteOthers);
    ASSERT_TRUE(queued);
    EXPECT_TRUE(queued->isWaitingInQueue());
    // 60 frames are 0.9375 s, just short of the end of slide. The 8 frames after the checks cross
    // it.
    Frames(60);
    EXPECT_TRUE(anim->IsPlaying("slide"));
    EXPECT_FALSE(anim->IsPlaying("hold"));
    Frames(8);
    EXPECT_TRUE(anim->IsPlaying("hold"));
    EXPECT_FALSE(anim->IsPlaying("slide"));
    Frames(64);
    EXPECT_NEAR(armX(), -20.0f, 1e-5f);

    // Nothing playing: the queued clip starts at once.
    anim->Stop();
    // No queue mode is given, so this also checks that the default starts a clip at once when
    // nothing is playing.
    AnimationState* next = anim->CrossFadeQueued("slide", 0.0f);
    EXPECT_TRUE(next->enabled);
}

TEST_F(Playback, BlendReachesItsTargetAndWeightsNormaliseWithinTheLayer) {
    anim->Play("flat");
    anim->Blend("up", 50.0f, 0.75f);
    Frames(24);  // 0.375 s: halfway
    EXPECT_NEAR(anim->State("up")->weight, 25.0f, 1e-3f);
    // 64 frames in all are 1 s, past the 0.75 s blend, so the weight must stop at 50 and not run
    // on.
    Frames(40);
    EXPECT_NEAR(anim->State("up")->weight, 50.0f, 1e-5f);
    EXPECT_NEAR(anim->State("flat")->weight, 1.0f, 1e-6f);  // Blend leaves the others alone
    EXPECT_TRUE(anim->IsPlaying("flat"));
    // Rotations blend as normalised quaternion sums: weights 50/51 of a half-angle of 45 degrees.
    float half = 45.0f * Mathf::Deg2Rad;
    // The sum is (w, z) = (1 + 50 cos 45, 50 sin 45). Normalising scales both parts alike, so
    // atan2 can take them as they are. The result is about 88.4 degrees, a little short of 90
    // because flat still has weight 1.
    float expected = 2.0f * std::atan2(50.0f * std::sin(half), 1.0f + 50.0f * std::cos(half)) * Mathf::Rad2Deg;
    EXPECT_NEAR(armAngle(), expected, 0.01f);
    EXPECT_GT(armAngle(), 88.0f);
}

TEST_F(Playback, AFrozenClipKeepsItsNormalisedTimeAndKeepsPlaying) {
    anim->Play("lean");
    AnimationState* lean = anim->State("lean");
    lean->speed = 0.00001f;
    lean->SetNormalizedTime(15.0f / 62.0f);
    // 120 frames are 1.875 s, which at this speed move the normalised time by about 0.0000094.
    // That is within the tolerance below, but a larger speed or more frames would exceed it.
    Frames(120);
    EXPECT_TRUE(anim->IsPlaying("lean"));
    EXPECT_NEAR(lean->normalizedTime(), 15.0f / 62.0f, 1e-5f);
    EXPECT_NEAR(armX(), 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(lean->length(), 2.0f);
}

TEST_F(Playback, AHigherLayerTakesItsShareOfThePoseFirst) {
    anim->Play("lean");
    anim->State("lean")->speed = 0.0f;
    anim->State("lean")->SetNormalizedTime(0.5f);  // x = 31
    AnimationState* hold = anim->State("hold");
    // Puts hold above lean, which stays on its own layer. On a shared layer the two weights would
    // be normalised against each other instead.
    hold->layer = 2;
    hold->time = 0.5f;  // x = -20
    hold->speed = 0.0f;
    anim->Blend("hold", 1.0f, 0.5f);
    Frames(16);
    EXPECT_NEAR(hold->weight, 0.5f, 1e-4f);
    // Hold takes half of the pose and lean gets what is left: -10 + 15.5 = 5.5.
    EXPECT_NEAR(armX(), 0.5f * -20.0f + 0.5f * 31.0f, 1e-3f);
    Frames(32);
    EXPECT_NEAR(armX(), -20.0f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("lean"));  // still playing underneath
    // A weight above 1 on the top layer still leaves nothing to the layer below.
    hold->weight = 5.0f;
    Frames(1);
    EXPECT_NEAR(armX(), -20.0f, 1e-4f);
}

TEST_F(Playback, WeightNoStateClaimsStaysAtTheRestPose) {
    arm->transform().SetLocalPosition({4.0f, 1.0f, 0.0f});
    // A blend time of 0 sets the weight at once, so a single frame is enough.
    anim->Blend("hold", 0.25f, 0.0f);
    anim->State("hold")->speed = 0.0f;  // x = -10
    Frames(1);
    // The unclaimed 0.75 goes to the position set above: -2.5 + 3 = 0.5.
    EXPECT_NEAR(armX(), 0.25f * -10.0f + 0.75f * 4.0f, 1e-4f);
    EXPECT_NEAR(arm->transform().localPosition().y, 0.75f, 1e-5f);  // the clip keys y = 0
    EXPECT_FALSE(arm->transform().localRotation() != glm::quat(1, 0, 0, 0));  // rotation is not keyed: untouched
}

// Notes the x it finds in LateUpdate and then adds 1000, so a test can tell whether the pose came
// before it and whether its own change survives the frame.
class PoseAdder : public Component {
public:
    float seenX = 0.0f;
    void LateUpdate() override {
        seenX = transform().localPosition().x;
        transform().SetLocalPosition(transform().localPosition() + glm::vec3(1000.0f, 0, 0));
    }
};

TEST_F(Playback, ThePoseIsWrittenAfterUpdateAndBeforeLateUpdate) {
    auto* adder = arm->AddComponent<PoseAdder>();
    anim->Play("lean");
    anim->State("lean")->speed = 0.0f;
    // The second pass shows that additions don't pile up: the arm ends the first frame at 1015.5,
    // and the next pose must replace that with 31 before LateUpdate sees it.
    for (float n : {0.25f, 0.5f}) {
        anim->State("lean")->SetNormalizedTime(n);
        Frames(1);
        EXPECT_NEAR(adder->seenX, 62.0f * n, 1e-4f);   // this frame's pose, before the addition
        EXPECT_NEAR(armX(), 62.0f * n + 1000.0f, 1e-3f);  // the addition stays for drawing
    }
}

TEST_F(Playback, StopAndDisablingLeaveThePoseAlone) {
    anim->Play("slide");
    Frames(16);
    anim->SetEnabled(false);
    Frames(16);
    EXPECT_NEAR(anim->State("slide")->time, 0.25f, 1e-5f);  // a disabled player does not advance
    anim->SetEnabled(true);
    anim->Stop();
    // A position that no clip in this test produces, so a pose written after Stop would show.
    arm->transform().SetLocalPosition({-3.0f, 0, 0});
    Frames(4);
    EXPECT_FLOAT_EQ(armX(), -3.0f);
    EXPECT_FALSE(anim->isPlaying());
}

// Registers its methods under the names that clip events use, one without an argument and one
// taking an int, and tallies the calls.
class EventCounter : public Component {
public:
    EventCounter() {
        Answers("Kick", &EventCounter::Kick);
        Answers("Count", &EventCounter::Count);
    }
    int kicks = 0, total = 0;
    void Kick() { ++kicks; }
    void Count(int n) { total += n; }
};

TEST_F(Playback, EventsCallMethodsByNameUpTheHierarchyOncePerPass) {
    auto* counter = runtime.CreateObject("Owner")->AddComponent<EventCounter>();
    // The counter sits on the model's parent, so an event has to climb from the Animation's object
    // to find its method.
    model->transform().SetParent(&counter->transform());
    auto clip = Slide("kicking", 0.5f, WrapMode::Loop, 0.0f, 1.0f);
    clip->events = {{0.0f, "Kick", {}}, {0.25f, "Count", 3}};
    anim->AddClip(clip);
    anim->Play("kicking");
    Frames(8);  // 0.125 s: the event at 0 only
    EXPECT_EQ(counter->kicks, 1);
    EXPECT_EQ(counter->total, 0);
    // The passes start at 0 and 0.5 s, giving two kicks and 3 + 3 = 6. Time now stands exactly on
    // 1.0 s, but the event at 0 of the third pass must wait for the next frame.
    Frames(56);  // to 1.0 s: two whole passes
    EXPECT_EQ(counter->kicks, 2);
    EXPECT_EQ(counter->total, 6);
    Frames(1);
    EXPECT_EQ(counter->kicks, 3);
}

TEST_F(Playback, AClipThatAnimatesAMissingPathWarnsAndStillPlaysTheRest) {
    auto clip = Slide("partly", 1.0f, WrapMode::Loop, 0.0f, 8.0f);
    TransformCurves missing;
    // Arm has no child called Hand, so this path leads nowhere, while the clip's first curve still
    // finds the arm.
    missing.path = "Arm/Hand";
    missing.position.keys = {{0.0f, {1, 1, 1}}};
    clip->curves.push_back(missing);
    anim->AddClip(clip);
    LogCapture log;
    Log::SetEchoToStderr(false);
    anim->Play("partly");
    Frames(32);
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Arm/Hand"));
    // Half of the 1 s clip has played, so the arm is halfway to 8.
    EXPECT_NEAR(armX(), 4.0f, 1e-4f);
}

TEST_F(Playback, TheSystemStepsOnlyPlayersOnActiveObjects) {
    EXPECT_EQ(runtime.Service<AnimationSystem>().animationCount(), 1u);
    anim->Play("loop");
    model->SetActive(false);
    Frames(16);
    // The state was played before the model was made inactive, so its time staying at 0 comes from
    // the system skipping it.
    EXPECT_FLOAT_EQ(anim->State("loop")->time, 0.0f);
    model->SetActive(true);
    Frames(16);
    EXPECT_NEAR(anim->State("loop")->time, 0.25f, 1e-5f);
    runtime.Destroy(model);
    // The count is read after one more frame, so the destruction can take effect by then. model,
    // arm and anim must not be used after this.
    Frames(1);
    EXPECT_EQ(runtime.Service<AnimationSystem>().animationCount(), 0u);
}
