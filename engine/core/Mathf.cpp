/*
 * Implements angle wrapping, conversion between Euler angles and quaternions, and interpolation of
 * vectors. Angles are degrees at the interface and radians only inside the trigonometric calls.
 * Results of dot products and matrix entries are clamped before an inverse sine or cosine, since
 * rounding just past 1 would give NaN.
 */
#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

float Mathf::NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

float Mathf::DeltaAngle(float a, float b) {
    // From 350 to 10 the raw difference is -340, which wraps to 20; from 10 to 350 it is 340,
    // which becomes -20 below.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

glm::quat EulerToQuat(const glm::vec3& d) {
    // The axes are unit already (normalising them changes no bit), so glm's own is called
    // directly: every animated rotation key of every frame comes through here.
    return glm::angleAxis(d.y * Mathf::Deg2Rad, glm::vec3(0, 1, 0)) * glm::angleAxis(d.x * Mathf::Deg2Rad, glm::vec3(1, 0, 0)) *
           glm::angleAxis(d.z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // In this rotation order, row 1, column 2 holds minus the sine of x.
    float sx = -R(1, 2);
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999995f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        z = 0.0f;
        y = std::atan2(-R(2, 0), R(0, 0));
    }
    return {Mathf::NormalizeAngle(x * Mathf::Rad2Deg), Mathf::NormalizeAngle(y * Mathf::Rad2Deg),
            Mathf::NormalizeAngle(z * Mathf::Rad2Deg)};
}

float Angle(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0.0f;
    float c = Mathf::Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    glm::vec3 na = a / la, nb = b / lb;
    float d = Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(d);
    // Length is blended apart from direction: lengths 2 and 4 at t 0.5 give 3.
    float len = la + (lb - la) * t;
    // Nearly parallel vectors would divide by a sine close to zero below, so they blend linearly.
    if (theta < 1e-5f) return Lerp(a, b, t);
    glm::vec3 dir;
    // Opposite vectors also have a vanishing sine and no unique plane to turn in, so a
    // perpendicular axis is picked; the helper switches to y when na lies near x, keeping the
    // cross product away from zero.
    if (std::fabs(theta - Mathf::PI) < 1e-4f) {
        glm::vec3 ortho = std::fabs(na.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 axis = glm::normalize(glm::cross(na, ortho));
        dir = glm::angleAxis(theta * t, axis) * na;
    } else {
        float s = std::sin(theta);
        dir = (std::sin((1 - t) * theta) / s) * na + (std::sin(t * theta) / s) * nb;
    }
    return glm::normalize(dir) * len;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // With the default up, looking straight up or down makes the cross product zero, and
    // normalising that would give NaN.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::quat_cast(m);
}

}  // namespace engine
