/*
 * Converts points between world, viewport (0 to 1 across the camera's rectangle) and screen
 * pixels, and keeps the camera listed in RenderScene while it is enabled. Conversions between
 * world and screen go through the viewport and carry the depth along the view direction in z, so a
 * result of WorldToScreenPoint can be passed back to ScreenToWorldPoint.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"

namespace engine {

// Without a camera of that name the first one listed is used; null means no runtime, no scene or
// no camera.
Camera* Camera::main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    auto* scene = rt->FindService<RenderScene>();
    if (!scene) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : scene->cameras()) {
        if (c->gameObject().name == "Main Camera") return c;
        if (!first) first = c;
    }
    return first;
}

// Never below 1, so that aspect and the screen conversions do not divide by zero. A width of 1280
// with rect.z 0.5 gives 640.
int Camera::pixelWidth() const {
    int w = static_cast<int>(static_cast<float>(Screen::width) * rect.z);
    return w > 0 ? w : 1;
}
int Camera::pixelHeight() const {
    int h = static_cast<int>(static_cast<float>(Screen::height) * rect.w);
    return h > 0 ? h : 1;
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// Built from position and rotation alone, so the object's scale does not distort the view.
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // For this projection clip.w equals view.z, so zero means a point in the camera's own plane,
    // which has no projection; the centre stands in. A negative z tells the caller that the point
    // is behind the camera.
    if (clip.w == 0.0f) return {0.5f, 0.5f, view.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

// Undoes the projection by hand at depth z. With a 90 degree field of view, halfHeight is 1; at
// aspect 2 the viewport point (1, 0.5, 10) becomes (20, 0, 10) in view space. At depth 0 every
// point falls on the camera's position.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float z = viewport.z;
    glm::vec3 view((viewport.x * 2.0f - 1.0f) * halfHeight * aspect() * z, (viewport.y * 2.0f - 1.0f) * halfHeight * z, z);
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    float x0 = rect.x * static_cast<float>(Screen::width), y0 = rect.y * static_cast<float>(Screen::height);
    return {(s.x - x0) / static_cast<float>(pixelWidth()), (s.y - y0) / static_cast<float>(pixelHeight()), s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    float x0 = rect.x * static_cast<float>(Screen::width), y0 = rect.y * static_cast<float>(Screen::height);
    return {x0 + v.x * static_cast<float>(pixelWidth()), y0 + v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 origin = transform().position();
    // Any positive depth gives the same direction; 0 would give the origin itself and leave
    // nothing to normalize.
    glm::vec3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f});
    return {origin, glm::normalize(through - origin)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::OnEnable() {
    // The flag keeps the camera from being added twice, and lets OnDestroy call OnDisable again
    // without harm.
    if (listed_) return;
    runtime().Service<RenderScene>().Add(this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (!listed_) return;
    if (auto* scene = runtime().FindService<RenderScene>()) scene->Remove(this);
    listed_ = false;
}

void Camera::OnDestroy() { OnDisable(); }

}  // namespace engine
