// The level camera: the start settling, the speed window, the height band, the crash and
// finish drifts, the reset and the pause; the over-shoulder camera and the tilt filter.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraFollow_OverShoulder.h"
#include "game/presentation/cameraTiltController.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeState.h"

namespace dirtline {
namespace {

// Drives two camera components and a tilt filter through whole engine frames and compares where
// the camera ends up with positions worked out by hand. The level camera tests share this fixture:
// a bike that does not fall, a hip under it, a game manager and the camera, with the crash, finish
// and pause flags written directly by the tests. A level camera test runs one frame first, because
// it measures from the settled camera. The last two tests build a runtime of their own and need
// none of this.
struct CameraTest : ::testing::Test {
    engine::Runtime rt;
    engine::GameObject* playerObject = nullptr;
    engine::GameObject* hip = nullptr;
    bikeState* state = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    GameManager* manager = nullptr;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        manager = rt.CreateObject("GameManager")->AddComponent<GameManager>();
        playerObject = rt.CreateObject("2. Player");
        playerObject->transform().SetPosition({10.0f, 3.0f, 0.0f});
        body = playerObject->AddComponent<engine::Rigidbody>();
        // Gravity would pull the bike down between frames and shift the screen heights the tests
        // measure.
        body->useGravity = false;
        state = playerObject->AddComponent<bikeState>();
        state->SetEnabled(false);  // its flags are set by hand here
        hip = rt.CreateObject("HipControl", &playerObject->transform());
        hip->transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        engine::GameObject* cam = rt.CreateObject("Main Camera");
        camera = cam->AddComponent<engine::Camera>();
        // Nothing hands the camera its bike, hip or manager; it has to pick them up itself, so
        // they stand in the scene before the first frame runs.
        follow = cam->AddComponent<CameraFollow>();
    }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    glm::vec3 CameraPos() const { return follow->transform().position(); }
    float BikeHeightOnScreen() const { return camera->WorldToViewportPoint(playerObject->transform().position()).y; }
    // Puts the bike where it shows at this height on screen, at its present depth from the camera.
    void PlaceBikeAtScreenHeight(float v) {
        // The depth is read before the bike moves and goes back into the conversion, so the bike
        // slides in a plane parallel to the screen. The 0.5 also centres it sideways, so its world
        // x can change along with its height.
        const float depth = camera->WorldToViewportPoint(playerObject->transform().position()).z;
        playerObject->transform().SetPosition(camera->ViewportToWorldPoint({0.5f, v, depth}));
    }
};

TEST_F(CameraTest, StartsAtTheDocumentedPlacementAndSettlesTheBikeAtTwoThirdsHeight) {
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 27.0f);
    EXPECT_EQ(camera->transparencySortMode, engine::Camera::TransparencySortMode::Orthographic);
    EXPECT_FLOAT_EQ(follow->cameraOffsetx, -2.0f);
    EXPECT_FLOAT_EQ(follow->cameraOffsetz, -18.0f);
    EXPECT_NEAR(BikeHeightOnScreen(), 0.65f, 0.01f);
    // 3.0 is the bike's height from SetUp, so the vertical offset is the settled camera height
    // less the bike's.
    EXPECT_NEAR(follow->cameraOffsety, follow->initialPosition.y - 3.0f, 1e-4f);
    EXPECT_NEAR(follow->initialRotation.x, 8.0f, 1e-3f);
    EXPECT_NEAR(follow->initialRotation.y, 14.3f, 1e-3f);
    EXPECT_NEAR(follow->initialRotation.z, 0.5f, 1e-3f);
}

TEST_F(CameraTest, TheSpeedWindowRampsUpOverTwoHundredSamples) {
    rt.RunFrames(1);  // 100 settling samples and the first frame's two, all standing
    body->velocity = {10.0f, 0.0f, 0.0f};
    float average = 0.0f;
    for (int i = 0; i < 100; ++i) average = follow->AvgBikeSpeed();
    // Half of the 200 slots now hold 10 and the other half 0: 100 * 10 / 200 = 5.
    EXPECT_FLOAT_EQ(average, 5.0f);
    for (int i = 0; i < 100; ++i) average = follow->AvgBikeSpeed();
    EXPECT_FLOAT_EQ(average, 10.0f);
    // 302 samples have gone in by now, 102 in the first frame and 200 here. Counting from slot 1
    // and wrapping after 200, the next slot is 103.
    EXPECT_EQ(follow->avgCounter, 103) << "the slot counter cycles 1 to 200";

    // Above 17 a speed counts 2.4 times: 20 is stored as 24.2 and summed as 24.
    body->velocity = {0.0f, 20.0f, 0.0f};
    // Only the part above 17 is stretched: 17 + 3 * 2.4 = 24.2. The average comes out at exactly
    // 24, so the fraction is dropped when the slots are summed. The 200 calls replace every slot,
    // and the speed now lies on y, so climbing counts like riding along.
    for (int i = 0; i < 200; ++i) average = follow->AvgBikeSpeed();
    EXPECT_FLOAT_EQ(follow->avgBikeSpeed[0], 24.2f);
    EXPECT_FLOAT_EQ(average, 24.0f);
}

TEST_F(CameraTest, RidingFastSitsFurtherBackAndFurtherOut) {
    rt.RunFrames(1);
    body->velocity = {20.0f, 0.0f, 0.0f};
    for (int i = 0; i < 200; ++i) follow->AvgBikeSpeed();  // the window full of 24s
    engine::Time::timeScale = 0.0f;  // hold the bike still for the frame
    rt.RunFrames(1);
    engine::Time::timeScale = 1.0f;
    const glm::vec3 bikePos = playerObject->transform().position();
    // Both shifts come on top of the standing offsets of -2 and -18.
    EXPECT_NEAR(CameraPos().x, bikePos.x - 2.0f - 2.88f, 1e-3f);
    EXPECT_NEAR(CameraPos().z, -18.0f - 20.0f, 1e-3f);
}

TEST_F(CameraTest, KeepsTheBikeInsideTheHeightBand) {
    rt.RunFrames(1);
    struct Case {
        float v;
        float rise;  // of the camera, this frame
    };
    // 0.66, 0.72 and 0.6 lie in the band and leave the camera alone, while 0.8 lifts it and 0.5
    // lowers it. The bike is placed afresh relative to wherever the last row left the camera, so
    // the rows do not add up.
    const Case cases[] = {{0.66f, 0.0f}, {0.8f, 0.28f}, {0.72f, 0.0f}, {0.5f, -0.05f}, {0.6f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        PlaceBikeAtScreenHeight(c.v);
        ASSERT_NEAR(BikeHeightOnScreen(), c.v, 1e-4f);
        const float before = CameraPos().y;
        rt.RunFrames(1);
        EXPECT_NEAR(CameraPos().y - before, c.rise, 1e-3f);
    }
}

TEST_F(CameraTest, FollowsTheRidersBodyAfterACrashAndLatchesAFreshDepthAfterAReset) {
    rt.RunFrames(1);
    const float zAtCrash = CameraPos().z;
    state->hasCrashed = true;
    rt.RunFrames(1);
    EXPECT_TRUE(follow->cameraStopped);
    // The drift depth is latched in the first crashed frame, 10 behind where the camera stood, so
    // the expected value needs the z read before that frame.
    EXPECT_FLOAT_EQ(follow->newPosZ, zAtCrash - 10.0f);
    // The body flies off; the camera closes on it at 0.4 of the way per second.
    hip->transform().SetPosition({40.0f, 1.0f, 0.0f});
    const glm::vec3 target(40.0f + follow->cameraOffsetx, 1.0f + 5.0f * follow->cameraOffsety, follow->newPosZ);
    const float before = glm::length(target - CameraPos());
    rt.RunFrames(60);
    // Each frame covers 0.4 / 60 of what is left, so after 60 frames about 0.67 of the distance
    // remains. The hip stays where it was put, which keeps the target fixed.
    EXPECT_NEAR(glm::length(target - CameraPos()), before * std::pow(1.0f - 0.4f / 60.0f, 60.0f), 0.05f);

    follow->ResetCameraLocation();
    // Cleared before another frame runs, so the next one is a riding frame and the crash set below
    // counts as a new one.
    state->hasCrashed = false;
    EXPECT_FALSE(follow->cameraStopped);
    EXPECT_EQ(CameraPos(), follow->initialPosition);
    for (float s : follow->avgBikeSpeed) EXPECT_EQ(s, 0.0f);
    rt.RunFrames(1);
    const float zAtSecondCrash = CameraPos().z;
    state->hasCrashed = true;
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(follow->newPosZ, zAtSecondCrash - 10.0f);
}

TEST_F(CameraTest, DriftsUpAndAwayAfterTheFinishEvenIfItCrashesThen) {
    rt.RunFrames(1);
    const glm::vec3 atFinish = CameraPos();
    state->hasFinishedLevel = true;
    rt.RunFrames(1);
    EXPECT_EQ(follow->cameraEndTargetPosition, atFinish + glm::vec3(50.0f, 20.0f, 10.0f));
    state->hasCrashed = true;  // the finish wins
    rt.RunFrames(300);
    // The same target as 300 frames ago: it is fixed when the finish is first seen and not worked
    // out again from the moving camera.
    EXPECT_EQ(follow->cameraEndTargetPosition, atFinish + glm::vec3(50.0f, 20.0f, 10.0f));
    // The bounds ask for 60 percent of the way, 30 of 50 and 12 of 20, and leave the exact easing
    // open.
    EXPECT_GT(CameraPos().x, atFinish.x + 30.0f);
    EXPECT_GT(CameraPos().y, atFinish.y + 12.0f);
    EXPECT_LT(follow->transform().localEulerAngles().x, 8.0f * 0.5f) << "turning towards level";
}

TEST_F(CameraTest, PausingFreezesTheCameraInEveryMode) {
    rt.RunFrames(1);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        // Mode 0 rides, 1 has crashed and 2 has finished. One unpaused frame lets the mode take
        // hold before the pause.
        state->hasCrashed = mode == 1;
        state->hasFinishedLevel = mode == 2;
        rt.RunFrames(1);
        manager->isPaused = true;
        // 0.9 is above the band, so a riding camera would climb here if the pause did not hold it.
        PlaceBikeAtScreenHeight(0.9f);
        const glm::vec3 held = CameraPos();
        const glm::vec3 angles = follow->transform().eulerAngles();
        rt.RunFrames(10);
        EXPECT_EQ(CameraPos(), held);
        EXPECT_EQ(follow->transform().eulerAngles(), angles);
        manager->isPaused = false;
    }
}

TEST(OverShoulderCamera, HoldsItsDistanceAndTheBand) {
    engine::Runtime rt;
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::GameObject* bike = rt.CreateObject("bike");
    bike->transform().SetPosition({0.0f, 0.0f, 0.0f});
    engine::GameObject* cam = rt.CreateObject("Camera");
    cam->transform().SetPosition({-3.0f, 0.0f, -10.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    auto* follow = cam->AddComponent<CameraFollow_OverShoulder>();
    follow->bike = bike;
    rt.RunFrames(1);
    // The bike starts at the origin, so the offsets equal the camera's own starting position.
    EXPECT_FLOAT_EQ(follow->cameraOffsetx, -3.0f);
    EXPECT_FLOAT_EQ(follow->cameraOffsetz, -10.0f);
    // The bike at 0.5 of the screen: in the band, only x follows.
    bike->transform().SetPosition({5.0f, 0.0f, 0.0f});
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(cam->transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(cam->transform().position().y, 0.0f);
    // High on screen: the camera rises by the overshoot.
    const float depth = camera->WorldToViewportPoint(bike->transform().position()).z;
    bike->transform().SetPosition(camera->ViewportToWorldPoint({0.5f, 0.8f, depth}));
    rt.RunFrames(1);
    // 0.8 overshoots by 0.1, which puts the upper edge of the band at 0.7.
    EXPECT_NEAR(cam->transform().position().y, 0.1f, 1e-4f);
}

TEST(CameraTilt, FiltersTheTiltTwoStepsAFrame) {
    engine::Runtime rt;
    engine::GameObject* cam = rt.CreateObject("Camera");
    cam->transform().SetEulerAngles({5.0f, 0.0f, 0.0f});
    auto* tilt = cam->AddComponent<cameraTiltController>();
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(tilt->LowPassFilterFactor, 1.0f / 60.0f);
    EXPECT_EQ(tilt->initialRotation, glm::vec3(5.0f, 0.0f, 0.0f));
    // With no tilt the filter holds at zero and the camera at its start.
    EXPECT_NEAR(cam->transform().eulerAngles().x, 5.0f, 1e-4f);
    // A reading r: the first step goes r/60 of the way, the second 1/60 of what is left.
    const glm::vec3 r(0.3f, 0.6f, 0.0f);
    rt.Service<engine::InputSystem>().Inject(engine::InputEvent::Tilt(r));
    rt.RunFrames(1);
    const glm::vec3 a = r / 60.0f;
    // For x, a is 0.3 / 60 = 0.005 and b is 0.005 + 0.295 / 60, about 0.00992.
    const glm::vec3 b = a + (r - a) / 60.0f;
    EXPECT_NEAR(tilt->lowPassValue.x, b.x, 1e-6f);
    // Pitch is taken after the first filter step and roll after the second. 10 * a.y = 0.1 gives
    // 5.1 degrees; 10 * b.x is about 0.099, and the negative roll reads as 359.901 because it
    // comes back wrapped by 360.
    EXPECT_NEAR(cam->transform().eulerAngles().x, 5.0f + 10.0f * a.y, 1e-3f);
    EXPECT_NEAR(cam->transform().eulerAngles().z, 360.0f - 10.0f * b.x, 1e-3f);
}

}  // namespace
}  // namespace dirtline
