// The rider's animation driver: the lean pose and when it holds, the fast-rotation pose, the
// finish skid, the hop-on and pedal strokes, the bar-spin flag, the head turn on top of the
// pose, the wheels, the grind yaw and the restart. The real clips play on a bare rig.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Resources.h"
#include "game/controls/inputManager.h"
#include "game/presentation/AnimationController.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeState.h"

namespace dirtline {
namespace {

// Drives the rider's AnimationController on a bare rig that has just the joints it moves, with the
// real clips loaded from the content folder. Tests set the flags in bikeState, the lean input and
// the rigidbody's rotation and velocity by hand, run frames, and read the result from clip states,
// joint transforms and the controller's own fields. Both input components are disabled so that the
// hand-set values stay. Timing checks count frames of a sixtieth of a second, so changed speeds or
// delays in the controller show up here as changed numbers.
constexpr const char* kNeckPath = "Rider/PlacementControl/HipControl/SpineLower/SpineUpper/Neck";
constexpr const char* kFrontWheelPath =
    "Bike/bike_mdl:SteeringAxis/bike_mdl:Bars/bike_mdl:FrontHub/bike_mdl:FrontWheel";
constexpr const char* kBackWheelPath = "Bike/bike_mdl:SteeringAxis/bike_mdl:Frame/bike_mdl:RearHub/bike_mdl:RearWheel";
constexpr float kFrame = 1.0f / 60.0f;

// A quaternion and its negative are the same rotation, hence the absolute dot product. The clamp
// stops rounding from pushing it above 1, where acos would return NaN. A dot of 0.7071 gives 2 *
// 45 = 90 degrees.
float QuatAngleDegrees(const glm::quat& a, const glm::quat& b) {
    const float d = glm::clamp(std::abs(glm::dot(a, b)), 0.0f, 1.0f);
    return 2.0f * std::acos(d) * engine::Mathf::Rad2Deg;
}

// The pointers refer to objects created in this runtime, so they are only good for the life of one
// test.
struct AnimationControllerTest : ::testing::Test {
    engine::Runtime rt;
    GameManager* manager = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* model = nullptr;
    engine::Rigidbody* body = nullptr;
    bikeState* state = nullptr;
    inputManager* input = nullptr;
    engine::Animation* anim = nullptr;
    AnimationController* ctrl = nullptr;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        manager = rt.CreateObject("GameManager")->AddComponent<GameManager>();
        player = rt.CreateObject("2. Player");
        body = player->AddComponent<engine::Rigidbody>();
        // Without gravity or drag, a velocity set by a test is not pulled down or slowed between
        // frames.
        body->useGravity = false;
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
        state = player->AddComponent<bikeState>();
        state->SetEnabled(false);  // the flags are set by hand here
        input = player->AddComponent<inputManager>();
        input->SetEnabled(false);
        model = rt.CreateObject("riderAndBike", &player->transform());
        // The joints must exist before the lookups below, which dereference the result of Find
        // without a check.
        for (const char* path : {kNeckPath, kFrontWheelPath, kBackWheelPath}) MakePath(path);
        anim = model->AddComponent<engine::Animation>();
        // If no clip loads, this fatal check ends the setup and the test body is not run, so no
        // test goes on with a null controller.
        ASSERT_GT(rt.Service<engine::AnimationLibrary>().AddFolderTo(*anim, engine::Resources::ContentRoot() + "/animations"),
                  0);
        ctrl = player->AddComponent<AnimationController>();
        // The joints are handed over before the first frame runs, so the controller's first update
        // already has them.
        ctrl->neckJoint = &model->transform().Find(kNeckPath)->gameObject();
        ctrl->frontWheel = &model->transform().Find(kFrontWheelPath)->gameObject();
        ctrl->backWheel = &model->transform().Find(kBackWheelPath)->gameObject();
        rt.RunFrames(1);
    }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    // Walks the path one name at a time, creating a child only where none exists. The two wheel
    // paths therefore share "Bike" and its steering axis and branch below it; making them afresh
    // would give duplicate names, and a lookup could end in the wrong branch.
    void MakePath(const std::string& path) {
        engine::Transform* at = &model->transform();
        size_t from = 0;
        while (from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            engine::Transform* next = at->Find(name);
            if (!next) next = &rt.CreateObject(name, at)->transform();
            at = next;
            // No further slash means the last name has been handled.
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
    }

    void Riding() {
        state->isActive = true;
        state->fwInAir = state->bwInAir = false;
    }
    void Pitch(float degrees) { body->SetRotation(engine::EulerToQuat({0.0f, 0.0f, degrees})); }
    // Turns the clip's 0 to 1 time into a frame number on a scale of 62, so the level pose at
    // frame 31 is a normalized time of 0.5.
    float LeanFrame() const { return anim->State("Leaning")->normalizedTime() * 62.0f; }
    // Enough frames for the ease (a sixth of the way per frame) to settle.
    void Settle() { rt.RunFrames(150); }
};

TEST_F(AnimationControllerTest, TheLeanPoseFollowsPitchAndLeanInput) {
    struct Case {
        float pitch, lean;
        bool manual, backWheelUp;
        float frame;
    };
    // Up to 60 degrees the frame is 31 + pitch / 1.935, and full lean shifts it by 20 either way.
    // Pitch 60 gives 62.0, capped to 61; with lean -1 it is 62.0 - 20 = 42.0, where capping first
    // would give 41. Between 60 and 300 degrees the pose runs back at half the rate: 120 gives 62
    // - 60 / 3.87 = 46.5.
    const Case cases[] = {
        {0.0f, 0.0f, false, false, 31.0f},     // level bike
        {0.0f, -1.0f, false, false, 11.0f},
        {0.0f, 1.0f, false, false, 51.0f},
        {60.0f, 0.0f, false, false, 61.0f},    // 62 is past the clip's last pose
        {60.0f, -1.0f, false, false, 60.0f / 1.935f + 31.0f - 20.0f},  // the cap comes after the lean
        {300.0f, 0.0f, false, false, 0.0f},    // nose down 60
        {300.0f, -1.0f, false, false, -20.0f}, // no lower bound
        {120.0f, 0.0f, false, false, 60.0f / -3.87f + 62.0f},
        {240.0f, 0.0f, false, false, 60.0f / -3.87f + 31.0f},
        {330.0f, 0.0f, false, false, 30.0f / 1.935f},
        {45.0f, 0.0f, true, false, 17.0f},     // manual on the back wheel
        {45.0f, 1.0f, true, false, 17.0f},     // lean input plays no part in a manual
        {10.0f, 0.0f, true, false, 2.0f},
        {320.0f, 0.0f, true, false, 1.0f},
        {150.0f, 0.0f, true, false, 2.0f},
        {45.0f, 0.0f, true, true, 45.0f / 1.935f + 31.0f},  // back wheel up: ridden normally
    };
    Riding();
    for (const Case& c : cases) {
        Pitch(c.pitch);
        input->leanCtrl = c.lean;
        // The manual poses need this flag and a grounded back wheel together; the last case sets
        // the flag with the wheel up and gets the normal 45 / 1.935 + 31 = 54.3.
        state->isManualling = c.manual;
        state->bwInAir = c.backWheelUp;
        Settle();
        EXPECT_NEAR(LeanFrame(), c.frame, 0.01f) << "pitch " << c.pitch << " lean " << c.lean << " manual " << c.manual;
        EXPECT_TRUE(anim->IsPlaying("Leaning"));
    }
}

TEST_F(AnimationControllerTest, TheLeanPoseEasesASixthOfTheWayEachFrame) {
    Riding();
    const float before = LeanFrame();
    rt.RunFrames(1);
    // With a gap of 30 frames, for example, a single update moves the pose by 5.
    EXPECT_NEAR(LeanFrame(), before + (31.0f - before) / 6.0f, 0.01f);
    // The pose is set through the clip's time, so its own playback speed is kept almost at zero
    // and adds next to nothing.
    EXPECT_FLOAT_EQ(anim->State("Leaning")->speed, 0.00001f);
}

TEST_F(AnimationControllerTest, FastRotationEasesThePoseToFrameFifteen) {
    Riding();
    Settle();
    ASSERT_NEAR(LeanFrame(), 31.0f, 0.01f);
    // Both directions are tried, since the pose depends on how fast the bike turns and not on the
    // sign.
    for (float spin : {6.0f, -4.0f, 5.0f, -3.5f}) {
        input->leanCtrl = 1.0f;  // ignored while spinning fast
        for (int i = 0; i < 150; ++i) {
            // Spin and pitch are written again every frame because the physics step would
            // otherwise turn the body and change the pitch under test.
            body->angularVelocity = {0.0f, 0.0f, spin};
            Pitch(0.0f);
            rt.RunFrames(1);
        }
        EXPECT_NEAR(LeanFrame(), 15.0f, 0.01f) << spin;
        input->leanCtrl = 0.0f;
        body->angularVelocity = glm::vec3(0.0f);
        Settle();
        EXPECT_NEAR(LeanFrame(), 31.0f, 0.01f) << "back to following pitch after " << spin;
    }
}

TEST_F(AnimationControllerTest, ThePoseHoldsDuringTricksPedallingCrashesAndPauses) {
    struct Case {
        const char* what;
        // Pointer to the bikeState flag that this case raises; null for the pause cases, which use
        // the manager instead.
        bool bikeState::*flag;
        bool pause;
        float spin;
    };
    const Case cases[] = {
        {"tricking", &bikeState::isTricking, false, 0.0f},
        {"tricking in a fast flip", &bikeState::isTricking, false, 6.0f},
        {"pedalling", &bikeState::isPedalling, false, 0.0f},
        {"crashed", &bikeState::hasCrashed, false, 0.0f},
        {"crashed in a fast flip", &bikeState::hasCrashed, false, 6.0f},
        {"paused", nullptr, true, 0.0f},
        {"paused in a fast flip", nullptr, true, 6.0f},
    };
    Riding();
    Settle();
    for (const Case& c : cases) {
        // Taken before the flag goes up. Pitch 60 would pull the pose towards 61 and a fast spin
        // towards 15, so a hold that fails moves it visibly away from this value.
        const float held = LeanFrame();
        if (c.flag) state->*c.flag = true;
        manager->isPaused = c.pause;
        Pitch(60.0f);
        for (int i = 0; i < 30; ++i) {
            body->angularVelocity = {0.0f, 0.0f, c.spin};
            rt.RunFrames(1);
        }
        EXPECT_NEAR(LeanFrame(), held, 1e-3f) << c.what;
        // Everything is undone and the pose settles back to level, so each case starts from frame
        // 31 whatever the one before it did.
        if (c.flag) state->*c.flag = false;
        manager->isPaused = false;
        body->angularVelocity = glm::vec3(0.0f);
        Pitch(0.0f);
        Settle();
    }
    // Not yet riding: the idle is left alone.
    state->isActive = false;
    const float held = LeanFrame();
    Pitch(60.0f);
    Settle();
    EXPECT_NEAR(LeanFrame(), held, 1e-3f);
}

TEST_F(AnimationControllerTest, TheFinishSkidWaitsForBothWheelsAndPlaysOnceUntilReset) {
    Riding();
    state->hasFinishedLevel = true;
    // Each wheel is held up in turn, which shows that one wheel on the ground is not enough for
    // the skid.
    state->fwInAir = true;
    rt.RunFrames(20);
    EXPECT_FALSE(ctrl->hasSkidded);
    EXPECT_FALSE(anim->IsPlaying("skid"));
    state->fwInAir = false;
    state->bwInAir = true;
    rt.RunFrames(20);
    EXPECT_FALSE(ctrl->hasSkidded);

    state->bwInAir = false;
    rt.RunFrames(1);
    ASSERT_TRUE(ctrl->hasSkidded);
    engine::AnimationState* skid = anim->State("skid");
    EXPECT_TRUE(anim->IsPlaying("skid"));
    EXPECT_EQ(skid->layer, 2);
    EXPECT_FLOAT_EQ(skid->speed, 2.0f);
    // Half a second, longer than the blend, so the weight has arrived at its end value.
    rt.RunFrames(30);
    EXPECT_NEAR(skid->weight, 1.0f, 1e-4f) << "blended in over 0.3 s";

    // Stopping the clip and landing again separates the two possible guards: the skid stays away
    // because hasSkidded is set, not because the clip is still playing.
    anim->Stop("skid");
    state->fwInAir = true;
    rt.RunFrames(5);
    state->fwInAir = false;
    rt.RunFrames(30);
    EXPECT_FALSE(anim->IsPlaying("skid")) << "the skid never repeats";

    ctrl->Reset();
    EXPECT_FALSE(ctrl->hasSkidded);
    // The level is still finished and both wheels are down, so clearing hasSkidded is enough for
    // the next frame to start the skid again.
    rt.RunFrames(1);
    EXPECT_TRUE(ctrl->hasSkidded);
    EXPECT_TRUE(anim->IsPlaying("skid"));
}

TEST_F(AnimationControllerTest, HopOnPedalsOnceAndThenTheRunCanFinish) {
    // The wait is based on length / 1.9 although the clip plays at 1.4, so the pedal stroke begins
    // when about 0.7 * 1.4 / 1.9 = 52% of the hop-on has played.
    const float T = anim->State("Idle_Hopon")->length() / 1.9f;
    const float S = anim->State("pedal")->length();
    ASSERT_GT(T, 0.0f);
    ASSERT_GT(S, 0.0f);
    state->isActive = true;
    const float t0 = engine::Time::time;
    ctrl->StartIdleHopOn();
    EXPECT_TRUE(state->isPedalling);
    EXPECT_TRUE(anim->IsPlaying("Idle_Hopon"));
    EXPECT_FLOAT_EQ(anim->State("Idle_Hopon")->speed, 1.4f);

    float pedalAt = -1.0f, pedalledAt = -1.0f;
    // The limit of 120 frames ends the loop if the stroke never finishes; the two asserts after it
    // then report which moment was missed.
    for (int i = 0; i < 120 && pedalledAt < 0.0f; ++i) {
        rt.RunFrames(1);
        if (pedalAt < 0.0f && anim->IsPlaying("pedal")) pedalAt = engine::Time::time - t0;
        if (state->hasPedalled) pedalledAt = engine::Time::time - t0;
        if (pedalledAt < 0.0f) {
            EXPECT_TRUE(state->isPedalling);
        }
    }
    ASSERT_GE(pedalAt, 0.0f);
    ASSERT_GE(pedalledAt, 0.0f);
    EXPECT_GE(pedalAt, 0.7f * T - 1e-4f);
    EXPECT_LE(pedalAt, 0.7f * T + kFrame + 1e-4f);
    EXPECT_GE(pedalledAt, 0.7f * T + 0.9f * S - 1e-4f);
    // Two waits run one after the other, and each can end up to a frame late, hence two frames of
    // allowance here and one for the start of the pedal.
    EXPECT_LE(pedalledAt, 0.7f * T + 0.9f * S + 2.0f * kFrame + 1e-4f);
    EXPECT_FALSE(state->isPedalling);
    EXPECT_FALSE(anim->IsPlaying("Idle_Hopon")) << "the pedal stroke cross-faded the hop-on out";
}

TEST_F(AnimationControllerTest, GoingBackToIdleCancelsThePendingPedal) {
    state->isActive = true;
    ctrl->StartIdleHopOn();
    rt.RunFrames(5);
    ctrl->StartIdle();
    EXPECT_FALSE(state->isPedalling);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim->State("Idle")->speed, 0.8f);
    EXPECT_FALSE(anim->IsPlaying("Idle_Hopon"));
    // This is as long as the hop-on test allows for its whole sequence, so a pedal stroke still
    // pending would have shown by now.
    rt.RunFrames(120);
    EXPECT_FALSE(anim->IsPlaying("pedal"));
    EXPECT_FALSE(state->hasPedalled);
}

TEST_F(AnimationControllerTest, APedalStrokeIsNotRestartedWhilePedalling) {
    Riding();
    ctrl->Pedal();
    EXPECT_TRUE(state->isPedalling);
    // A stroke started by Pedal is timed at 1.3 times normal speed, unlike the one after the
    // hop-on, and ends after 0.9 of that length.
    const float S = anim->State("pedal")->length() / 1.3f;
    const int strokeFrames = static_cast<int>(0.9f * S * 60.0f);
    rt.RunFrames(strokeFrames / 2);
    ctrl->Pedal();  // ignored: the first stroke's end still counts
    // For a stroke of 54 frames the second call comes at frame 27 and the check at frame 56. Had
    // that call restarted the stroke, it would run to frame 81 and isPedalling would still be
    // true.
    rt.RunFrames(strokeFrames - strokeFrames / 2 + 2);
    EXPECT_FALSE(state->isPedalling);
    EXPECT_TRUE(state->hasPedalled);
}

TEST_F(AnimationControllerTest, TheIdleBarspinHoldsTheStartBackUntilNearlyDone) {
    ctrl->PlayRandomIdleTrick();
    EXPECT_TRUE(ctrl->IdleTrickPlaying());
    const float hold = 0.9f * anim->State("Idle_Barspin")->length() / 0.8f;
    EXPECT_FLOAT_EQ(anim->State("Idle_Barspin")->speed, 0.8f);
    // Checks two frames before and two frames after the expected release. A clip of 2 s, for
    // example, holds for 0.9 * 2 / 0.8 = 2.25 s or 135 frames, checked at 133 and 137.
    rt.RunFrames(static_cast<int>(hold * 60.0f) - 2);
    EXPECT_TRUE(ctrl->IdleTrickPlaying());
    EXPECT_GT(anim->State("Idle_Barspin")->weight, 1.0f) << "blended towards 50";
    rt.RunFrames(4);
    EXPECT_FALSE(ctrl->IdleTrickPlaying());

    // A restart in the middle of the bar-spin does not leave the start held back.
    ctrl->PlayRandomIdleTrick();
    rt.RunFrames(10);
    ctrl->Reset();
    EXPECT_FALSE(ctrl->IdleTrickPlaying());
}

TEST_F(AnimationControllerTest, TheHeadTurnIsAddedToTheAnimatedPoseEachFrame) {
    Riding();
    // Both wheels are still down, so the neck pose read below holds no head turn and can serve as
    // the base for the comparisons.
    state->fpInAir = state->bpInAir = true;
    Settle();  // the lean pose, frozen at frame 31, sets the neck the same way every frame
    engine::Transform& neck = ctrl->neckJoint->transform();
    const glm::vec3 pose = neck.localEulerAngles();

    // A spin with all four contacts clear turns the head up to 90 degrees, 240 a second.
    state->fwInAir = state->bwInAir = true;
    state->isSpinning = true;
    state->yRotation = 90.0f;
    // 240 degrees a second is 4 a frame, so ten frames make 40. The limit is tested before the
    // step: 88 is still below 90, and the next step ends at 92.
    rt.RunFrames(10);
    EXPECT_NEAR(ctrl->spinHeadRot, 40.0f, 1e-3f);
    EXPECT_LT(QuatAngleDegrees(neck.localRotation(), engine::EulerToQuat(pose + glm::vec3(40.0f, 0.0f, 0.0f))), 0.05f);
    rt.RunFrames(30);
    EXPECT_NEAR(ctrl->spinHeadRot, 92.0f, 1e-3f) << "stops once past 90";
    const glm::quat turned = neck.localRotation();
    // The clip writes the neck anew each frame and the turn is added on top. If the turn were
    // added to last frame's result, the head would keep rotating here.
    rt.RunFrames(5);
    EXPECT_LT(QuatAngleDegrees(neck.localRotation(), turned), 0.05f) << "the turn does not pile up frame on frame";

    // Past 230 degrees of spin the head comes back, 250 a second.
    state->yRotation = 250.0f;
    rt.RunFrames(6);
    EXPECT_NEAR(ctrl->spinHeadRot, 92.0f - 25.0f, 1e-3f);
    // Spinning the other way mirrors it.
    ctrl->spinHeadRot = 0.0f;
    state->oppoSpinEnabled = true;
    state->yRotation = 270.0f;
    rt.RunFrames(6);
    EXPECT_NEAR(ctrl->spinHeadRot, -24.0f, 1e-3f);
    state->isSpinning = false;
    state->yRotation = 0.0f;
    // The head returns from either side at the same rate: three steps of 250 / 60 bring -24 to
    // -11.5.
    rt.RunFrames(3);
    EXPECT_NEAR(ctrl->spinHeadRot, -24.0f + 3.0f * 250.0f / 60.0f, 1e-3f);

    // Upside down in a flip the head tilts back to -30, 150 a second, and returns at 100 a second.
    state->oppoSpinEnabled = false;
    Pitch(200.0f);
    // At 2.5 degrees a frame -30 is reached after 12 frames; the other 8 show that it stops there.
    rt.RunFrames(20);
    EXPECT_NEAR(ctrl->flipHeadRot, -30.0f, 1e-3f);
    Pitch(100.0f);
    rt.RunFrames(6);
    EXPECT_NEAR(ctrl->flipHeadRot, -20.0f, 1e-3f);
    // A crash leaves the head as it is.
    state->hasCrashed = true;
    rt.RunFrames(6);
    EXPECT_NEAR(ctrl->flipHeadRot, -20.0f, 1e-3f);
}

TEST_F(AnimationControllerTest, TheWheelsTurnByTheAccumulatedAngleOnTheirOwnAxes) {
    Riding();
    Settle();  // speed zero: the wheels show the clip's pose
    engine::Transform& front = ctrl->frontWheel->transform();
    engine::Transform& back = ctrl->backWheel->transform();
    const glm::quat frontPose = front.localRotation(), backPose = back.localRotation();

    // 5 m/s along the pitched bike: 6 degrees a frame.
    Pitch(30.0f);
    // The velocity is rotated with the bike, so all 5 m/s lie along its own forward axis and the
    // pitch costs no wheel speed.
    const glm::vec3 along = engine::EulerToQuat({0.0f, 0.0f, 30.0f}) * glm::vec3(5.0f, 0.0f, 0.0f);
    body->velocity = along;
    rt.RunFrames(10);
    EXPECT_NEAR(ctrl->wheelRotSpeed, 6.0f, 1e-3f);
    const float angle = ctrl->wheelRot;
    EXPECT_NEAR(angle, 60.0f, 0.05f);
    // The lean pose of a pitched bike differs, so compare against this frame's pose: the turn
    // is relative to what the clip wrote.
    Pitch(0.0f);
    body->velocity = glm::vec3(5.0f, 0.0f, 0.0f);
    ctrl->wheelRot = 0.0f;
    // 150 frames at 6 degrees make 900, more than two full turns, so the angle must have wrapped
    // at least twice. It is read back from the controller rather than worked out here.
    Settle();
    const float settled = ctrl->wheelRot;
    // Multiplying on the right applies the turn in the wheel's own frame after the clip's pose:
    // the front wheel turns about its x axis, the back wheel about its z axis.
    EXPECT_LT(QuatAngleDegrees(front.localRotation(), frontPose * engine::EulerToQuat({settled, 0.0f, 0.0f})), 0.05f);
    EXPECT_LT(QuatAngleDegrees(back.localRotation(), backPose * engine::EulerToQuat({0.0f, 0.0f, settled})), 0.05f);
    EXPECT_GE(settled, 0.0f);
    EXPECT_LE(settled, 360.0f) << "wrapped after passing 360";

    // In the air the wheels keep their spin; paused they stop.
    state->fwInAir = state->bwInAir = true;
    body->velocity = glm::vec3(0.0f);
    rt.RunFrames(1);
    EXPECT_NEAR(ctrl->wheelRotSpeed, 6.0f, 1e-3f);
    manager->isPaused = true;
    const float before = ctrl->wheelRot;
    rt.RunFrames(5);
    EXPECT_FLOAT_EQ(ctrl->wheelRot, before);
    manager->isPaused = false;
    // wheelRotSpeed was not zero before the pause, so the angle standing still after it is down to
    // this switch.
    ctrl->wheelsShouldRotate = false;
    rt.RunFrames(5);
    EXPECT_FLOAT_EQ(ctrl->wheelRot, before);
}

TEST_F(AnimationControllerTest, AFeebleYawIsReplacedByASmithYawAndLeavingResetsIt) {
    Riding();
    Pitch(10.0f);
    state->isFeebling = true;
    rt.RunFrames(15);
    EXPECT_TRUE(ctrl->feebleRotationActive);
    EXPECT_NEAR(ctrl->bikeRotationVector.y, -5.0f, 1e-4f);
    // Euler angles are read back in the range 0 to 360, so a yaw of -5 shows as 355.
    EXPECT_NEAR(player->transform().eulerAngles().y, 355.0f, 0.01f);
    EXPECT_NEAR(player->transform().eulerAngles().z, 10.0f, 0.01f) << "pitch kept";

    // Straight into a smith: no reset in between, the yaw goes the other way.
    state->isFeebling = false;
    state->isSmithing = true;
    rt.RunFrames(3);
    EXPECT_GE(ctrl->bikeRotationVector.y, 0.0f);
    rt.RunFrames(12);
    EXPECT_TRUE(ctrl->smithRotationActive);
    EXPECT_NEAR(player->transform().eulerAngles().y, 5.0f, 0.01f);

    state->isSmithing = false;
    rt.RunFrames(1);
    EXPECT_FALSE(ctrl->feebleRotationActive);
    EXPECT_FALSE(ctrl->smithRotationActive);
    rt.RunFrames(25);
    const float yaw = player->transform().eulerAngles().y;
    // A yaw back at zero may read as a hair above 0 or a hair below 360, so both ends count.
    EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;
    EXPECT_NEAR(player->transform().eulerAngles().z, 10.0f, 0.01f);

    // From a feeble the yaw comes back through 359.9 rather than swinging the long way round.
    state->isFeebling = true;
    rt.RunFrames(15);
    state->isFeebling = false;
    float lowest = 360.0f;
    for (int i = 0; i < 25; ++i) {
        rt.RunFrames(1);
        const float y = player->transform().eulerAngles().y;
        // Readings near 0 mean the turn is complete and are left out. A swing the long way round
        // would pass through values such as 180 and pull the lowest far below 355.
        if (y > 1.0f) lowest = std::min(lowest, y);
    }
    EXPECT_GE(lowest, 354.99f);

    // Leaving a grind before its yaw is fully on turns the bike back from where it got to (the
    // yaw step already due that frame still lands).
    rt.RunFrames(30);
    state->isFeebling = true;
    rt.RunFrames(4);
    state->isFeebling = false;
    const float reached = player->transform().eulerAngles().y;
    // Makes sure the grind was caught part way: some yaw is on, but not the full 5 degrees.
    // Otherwise the check below would prove nothing new.
    ASSERT_GT(reached, 355.1f);
    ASSERT_LT(reached, 359.9f);
    lowest = 360.0f;
    for (int i = 0; i < 25; ++i) {
        rt.RunFrames(1);
        const float y = player->transform().eulerAngles().y;
        if (y > 1.0f) lowest = std::min(lowest, y);
    }
    // The margin leaves room for that one last step; going on to the full grind yaw would fall
    // below it.
    EXPECT_GE(lowest, reached - 0.51f);
}

TEST_F(AnimationControllerTest, ResetReturnsToTheIdleStart) {
    Riding();
    state->hasFinishedLevel = true;
    state->isSpinning = true;
    state->fpInAir = state->bpInAir = true;
    state->fwInAir = state->bwInAir = true;
    // Airborne and spinning first, to turn the head; the wheels then come down, which lets the
    // skid and the feeble yaw begin.
    rt.RunFrames(10);
    state->fwInAir = state->bwInAir = false;
    state->isFeebling = true;
    rt.RunFrames(2);
    ctrl->StartIdleHopOn();
    // Confirms there is something for Reset to undo, since the checks after it would also pass on
    // a controller that had done nothing.
    ASSERT_TRUE(ctrl->hasSkidded);
    ASSERT_NE(ctrl->spinHeadRot, 0.0f);

    ctrl->Reset();
    // Reset is called with these flags still up. They are lowered by hand before more frames run,
    // or the skid and the feeble yaw would start again.
    state->isActive = false;
    state->hasFinishedLevel = false;
    state->isFeebling = false;
    EXPECT_FALSE(ctrl->hasSkidded);
    EXPECT_FALSE(ctrl->feebleRotationActive);
    EXPECT_FLOAT_EQ(ctrl->spinHeadRot, 0.0f);
    EXPECT_FLOAT_EQ(ctrl->flipHeadRot, 0.0f);
    EXPECT_FALSE(state->isPedalling);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_FALSE(anim->IsPlaying("skid"));
    // The yaw is compared with its value right after Reset rather than with zero: what matters
    // here is that no leftover turn keeps moving the bike.
    const float yaw = player->transform().eulerAngles().y;
    rt.RunFrames(120);
    EXPECT_FALSE(state->hasPedalled) << "the hop-on's pedal stroke was stopped";
    EXPECT_FLOAT_EQ(player->transform().eulerAngles().y, yaw) << "the feeble yaw was stopped";
}

}  // namespace
}  // namespace dirtline
