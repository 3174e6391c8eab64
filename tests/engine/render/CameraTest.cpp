// Screen, viewport and world conversions of the camera, in the world's conventions: +x to the
// right, +y up, +z away from a camera with no rotation; screen and viewport y grow upwards.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    Camera* MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 euler, float fov = 27.0f) {
        auto* o = runtime.CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }
    Runtime runtime;
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(CameraTest, ScreenAndViewportRoundTrips) {
    struct Pose {
        glm::vec3 position, euler;
        float fov;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60}, {{-2, 2, -18}, {8, 14.3f, 0.5f}, 27}, {{5, -3, 10}, {-20, 200, 0}, 45}};
    const glm::vec3 offsets[] = {{0, 0, 10}, {3, -1, 25}, {-6, 4, 5}, {0.5f, 0.25f, 80}};
    for (const auto& pose : poses) {
        Camera* cam = MakeCamera("cam", pose.position, pose.euler, pose.fov);
        for (glm::vec3 off : offsets) {
            // A point in front of this camera, placed in its own frame.
            glm::vec3 world = cam->transform().TransformPoint(off);
            glm::vec3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, off.z, 1e-3f);  // depth along the view axis
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f * off.z);
            glm::vec3 viewport = cam->WorldToViewportPoint(world);
            ExpectNear(cam->ViewportToWorldPoint(viewport), world, 1e-3f * off.z);
            ExpectNear(cam->ViewportToScreenPoint(viewport), screen, 1e-2f);
            // The ray through the point's screen position passes through the point.
            Ray ray = cam->ScreenPointToRay(screen);
            glm::vec3 to = world - ray.origin;
            float along = glm::dot(to, ray.direction);
            EXPECT_NEAR(glm::length(to - ray.direction * along), 0.0f, 1e-3f * off.z);
            EXPECT_GT(along, 0.0f);
        }
        runtime.Destroy(&cam->gameObject());
    }
}

TEST_F(CameraTest, TargetSitsInTheMiddleAndAxesPointTheGameWay) {
    Camera* cam = MakeCamera("cam", {-2, 2, -18}, {0, 0, 0});
    glm::vec3 target(4, -1, 3);
    cam->transform().SetRotation(LookRotation(target - cam->transform().position()));
    ExpectNear(cam->WorldToViewportPoint(target), {0.5f, 0.5f, glm::length(target - cam->transform().position())}, 1e-4f);

    Camera* straight = MakeCamera("straight", {0, 0, -10}, {0, 0, 0});
    glm::vec3 centre = straight->WorldToViewportPoint({0, 0, 0});
    EXPECT_GT(straight->WorldToViewportPoint({1, 0, 0}).x, centre.x);  // +x shows to the right
    EXPECT_GT(straight->WorldToViewportPoint({0, 1, 0}).y, centre.y);  // +y shows up (viewport 1 is the top)
    EXPECT_NEAR(straight->WorldToScreenPoint({0, 0, 0}).x, 640.0f, 1e-3f);
    // The top edge of the view at depth d lies at d * tan(fov / 2).
    float d = 10.0f, top = d * std::tan(straight->fieldOfView * Mathf::Deg2Rad * 0.5f);
    EXPECT_NEAR(straight->WorldToViewportPoint({0, top, 0}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(straight->WorldToScreenPoint({0, top, 0}).y, 720.0f, 1e-2f);
}

TEST_F(CameraTest, MainIsTheMainCameraWhileEnabled) {
    Camera* other = MakeCamera("Other", {}, {});
    EXPECT_EQ(Camera::main(), other);
    Camera* main = MakeCamera("Main Camera", {}, {});
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    other->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
