// Poses, Euler angles and parenting.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Pins down the conventions for poses: which way each Euler axis turns, the range in which angles
// come back, and how parenting, scale and rotation combine. Angles are in degrees. Vectors are
// compared per component within a tolerance, because the results pass through quaternions and
// carry rounding error.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Euler, AxesTurnAsTheGameExpects) {
    // z turns right towards up, x turns up towards forward, y turns forward towards right.
    ExpectVec(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    ExpectVec(EulerToQuat({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1});
    ExpectVec(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Euler, RoundTripsIntoZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-30, 0, 0}, {0, -45, 200}, {80, 350, 5}, {0, 0, -90}, {45, 180, 270}};
    for (const auto& c : cases) {
        glm::vec3 back = QuatToEuler(EulerToQuat(c));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, and the angles themselves agree modulo 360 away from gimbal lock.
        glm::quat a = EulerToQuat(c), b = EulerToQuat(back);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1 and only its size counts.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f) << c.x << "," << c.y << "," << c.z;
    }
    ExpectVec(QuatToEuler(EulerToQuat({-30, 0, 0})), {330, 0, 0}, 1e-3f);
    ExpectVec(QuatToEuler(EulerToQuat({0, 0, -90})), {0, 0, 270}, 1e-3f);
}

TEST(TransformPose, ChildFollowsParentAndSetParentKeepsWorldPose) {
    Runtime rt;
    auto* parent = rt.CreateObject("P");
    auto* child = rt.CreateObject("C");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 0, 90});
    child->transform().SetPosition({11, 0, 0});
    child->transform().SetParent(&parent->transform(), true);
    ExpectVec(child->transform().position(), {11, 0, 0});
    // The child is (1, 0, 0) away from the parent in the world. Undoing the parent's 90 degree
    // turn about z makes that (0, -1, 0).
    ExpectVec(child->transform().localPosition(), {0, -1, 0});
    uint64_t before = child->transform().version();
    parent->transform().SetPosition({0, 0, 0});
    // The kept local offset (0, -1, 0), turned by 90 degrees, is (1, 0, 0) from the parent's new
    // place at the origin.
    ExpectVec(child->transform().position(), {1, 0, 0});
    EXPECT_GT(child->transform().version(), before);
    ExpectVec(child->transform().eulerAngles(), {0, 0, 0});  // the child kept its own world rotation
    ExpectVec(parent->transform().InverseTransformDirection({0, 1, 0}), {1, 0, 0});
    // With false the local numbers stay as they are, so without a parent they become the world
    // pose and the child jumps.
    child->transform().SetParent(nullptr, false);
    ExpectVec(child->transform().position(), {0, -1, 0});
}

TEST(TransformPose, RotateInSelfSpaceAndTransformPoint) {
    Runtime rt;
    auto* go = rt.CreateObject("G");
    go->transform().SetLocalScale({2, 2, 2});
    go->transform().Rotate(glm::vec3(0, 0, 1), 90.0f, Space::Self);
    // Scale comes before rotation: (1, 0, 0) grows to (2, 0, 0) and then turns to (0, 2, 0).
    ExpectVec(go->transform().TransformPoint({1, 0, 0}), {0, 2, 0});
    ExpectVec(go->transform().InverseTransformPoint({0, 2, 0}), {1, 0, 0});
    // A direction keeps length 1 whatever the scale, here 2.
    ExpectVec(go->transform().right(), {0, 1, 0});
}
