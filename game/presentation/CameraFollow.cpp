/*
 * Places the camera by the bike and, in LateUpdate, picks one of three movements: finish first,
 * then crash, then ordinary riding. Start must find the bike and settle the view beforehand,
 * because the placement it stores is what a restart returns to and its offsets feed the riding and
 * crash positions. AvgBikeSpeed keeps a window of samples that smooths how far the camera pulls
 * back. The finish and crash branches share cameraStopped, which marks that their target has been
 * taken; a reset clears it.
 */
#include "game/presentation/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/progression/GameManager.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {

constexpr float fieldOfView = 27.0f;
const glm::vec3 startOffset{-2.0f, 2.0f, -18.0f};
const glm::vec3 startRotation{8.0f, 14.3f, 0.5f};
constexpr int settleSteps = 50;
constexpr float settleHeight = 0.65f;
constexpr float settleLookBack = 0.2f;
constexpr float ridingLookBack = 0.12f;
constexpr float pullOutDivisor = 1.2f;
constexpr float fastSpeed = 17.0f;      // speeds above this count 2.4 times as much
constexpr float fastSpeedWeight = 2.4f;
constexpr float highOnScreen = 0.72f;
constexpr float lowOnScreen = 0.6f;
const glm::vec3 finishDrift{50.0f, 20.0f, 10.0f};
constexpr float finishRate = 0.2f;
constexpr float crashRate = 0.4f;
constexpr float crashPullOut = 10.0f;
constexpr float crashHeightFactor = 5.0f;

// Directions turn on the sphere while lengths change in a straight line; a zero-length end
// has no direction, so the way there is straight.
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const glm::vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    const float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
    glm::vec3 dir = da;
    // Equal directions would divide by a sine of zero, so the starting direction is kept for them.
    if (angle > 1e-5f) {
        const float s = std::sin(angle);
        dir = da * (std::sin((1.0f - t) * angle) / s) + db * (std::sin(t * angle) / s);
    }
    return dir * (la + (lb - la) * t);
}

}  // namespace

CameraFollow::CameraFollow() {
    Answers("ResetCameraLocation", &CameraFollow::ResetCameraLocation);
    Answers(RideEvents::restarted, &CameraFollow::ResetCameraLocation);
}

float CameraFollow::AvgBikeSpeed() {
    const float s = bikeBody_ ? glm::length(bikeBody_->velocity) : 0.0f;
    // A speed of 20 is stored as 17 + 3 * 2.4 = 24.2, and the sum below counts it as 24.
    avgBikeSpeed[static_cast<size_t>(avgCounter - 1)] = s > fastSpeed ? fastSpeed + (s - fastSpeed) * fastSpeedWeight : s;
    // Slots run from 1 to 200 and then wrap, so the newest sample replaces the oldest.
    avgCounter = avgCounter % avgSize == 0 ? 1 : avgCounter + 1;
    int sum = 0;
    for (float sample : avgBikeSpeed) sum += static_cast<int>(sample);  // whole units, towards zero
    // The divisor is the whole window even when slots are still zero, so after a reset the average
    // climbs gradually instead of jumping to the current speed.
    return static_cast<float>(sum) / static_cast<float>(avgSize);
}

void CameraFollow::ResetCameraLocation() {
    avgBikeSpeed.fill(0.0f);
    transform().SetPosition(initialPosition);
    transform().SetEulerAngles(initialRotation);
    cameraStopped = false;
}

float CameraFollow::BikeViewportHeight() const {
    // This fallback gives no height correction: it is the settling target and also lies between
    // the two riding limits.
    if (!camera_ || !bike) return settleHeight;
    return camera_->WorldToViewportPoint(bike->transform().position()).y;
}

void CameraFollow::Start() {
    camera_ = GetComponent<engine::Camera>();
    if (!camera_) camera_ = engine::Camera::main();
    if (camera_) {
        camera_->transparencySortMode = engine::Camera::TransparencySortMode::Orthographic;
        camera_->fieldOfView = fieldOfView;
    }
    bike = engine::GameObject::Find("2. Player");
    player = engine::GameObject::Find("HipControl");
    if (!bike) {
        LogError("there is no \"2. Player\" to follow");
        return;
    }
    bikeState_ = bike->GetComponent<bikeState>();
    bikeBody_ = bike->GetComponent<engine::Rigidbody>();

    const glm::vec3 bikePos = bike->transform().position();
    transform().SetPosition(bikePos + startOffset);
    transform().SetEulerAngles(startRotation);
    const glm::vec3 offset = transform().position() - bikePos;
    cameraOffsetx = offset.x;
    cameraOffsety = offset.y;
    cameraOffsetz = offset.z;

    // Settle the height so the bike sits at about 0.65 of the screen, taking two speed
    // samples a step.
    for (int i = 0; i < settleSteps; ++i) {
        const float v = BikeViewportHeight();
        const float a1 = AvgBikeSpeed();
        const float y = transform().position().y;
        const float a2 = AvgBikeSpeed();
        // A bike at 0.75 of the screen raises the camera by 0.1, which lowers the bike in view;
        // repeating the step closes in on 0.65.
        transform().SetPosition(glm::vec3(bikePos.x + cameraOffsetx - settleLookBack * a1, y - (settleHeight - v),
                                          cameraOffsetz - a2 / pullOutDivisor));
    }
    endRotation = glm::vec3(0.0f);
    initialPosition = transform().position();
    // Measured again because settling changed the height; the crash view multiplies this offset.
    cameraOffsety = transform().position().y - bikePos.y;
    initialRotation = transform().eulerAngles();
}

void CameraFollow::LateUpdate() {
    // Leaving before any sampling keeps the speed window as it was, so the camera resumes from the
    // same distance.
    if (GameManager::Instance && GameManager::Instance->isPaused) return;
    if (!bike || !bikeState_) return;
    const float dt = engine::Time::deltaTime;

    if (bikeState_->hasFinishedLevel) {
        if (!cameraStopped) {
            cameraStopped = true;
            // Taken once, since adding the drift to the moving position every frame would give a
            // target that is never reached.
            cameraEndTargetPosition = transform().position() + finishDrift;
        }
        const float f = std::clamp(dt * finishRate, 0.0f, 1.0f);
        const glm::vec3 p = transform().position();
        transform().SetPosition(p + (cameraEndTargetPosition - p) * f);
        // The end rotation is zero, so SlerpVector takes its straight path and shrinks all three
        // angles by the same fraction.
        transform().SetLocalEulerAngles(SlerpVector(transform().localEulerAngles(), endRotation, dt * finishRate));
        return;
    }

    if (bikeState_->hasCrashed) {
        if (!cameraStopped) {
            // Fixed at the first crashed frame; recomputed each frame, it would keep pushing the
            // camera outwards.
            newPosZ = transform().position().z - crashPullOut;
            cameraStopped = true;
        }
        const glm::vec3 hip = player ? player->transform().position() : bike->transform().position();
        const glm::vec3 target(hip.x + cameraOffsetx, hip.y + crashHeightFactor * cameraOffsety, newPosZ);
        const float f = std::clamp(dt * crashRate, 0.0f, 1.0f);
        const glm::vec3 p = transform().position();
        transform().SetPosition(p + (target - p) * f);
        return;
    }

    const float v = BikeViewportHeight();
    // The correction is subtracted from the height. At 0.8 it is -0.08 * 3.5 = -0.28, so the
    // camera rises by 0.28; at 0.5 it is 0.1 * 0.5 = 0.05, so it sinks by 0.05. Between the limits
    // the height stays.
    float c = 0.0f;
    if (v > highOnScreen) c = (highOnScreen - v) * (5.0f * v - 0.5f);
    else if (v < lowOnScreen) c = (lowOnScreen - v) * (2.0f - 2.0f * v - 0.5f);
    const float a1 = AvgBikeSpeed();
    const glm::vec3 p = transform().position();
    const float a2 = AvgBikeSpeed();
    // With an average of 10 the camera trails by 2 + 1.2 = 3.2 along x and sits at z = -18 - 8.33,
    // about -26.3. Two samples a frame mean the window spans 100 frames.
    transform().SetPosition(glm::vec3(bike->transform().position().x + cameraOffsetx - ridingLookBack * a1, p.y - c,
                                      cameraOffsetz - a2 / pullOutDivisor));
}

}  // namespace dirtline
