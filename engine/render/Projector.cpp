/*
 * Builds the matrix and darkness of a projected blob, and keeps the projector in the runtime's
 * RenderScene while it is enabled, with listed_ pairing each Add with one Remove.
 */
#include "engine/render/Projector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

namespace engine {

glm::mat4 Projector::viewProjection() const {
    const Transform& t = transform();
    // The object's scale is left out, so only the clip planes and sizes below shape the beam.
    glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
    glm::mat4 proj = orthographic
                         ? glm::orthoLH_NO(-orthographicSize * aspectRatio, orthographicSize * aspectRatio,
                                           -orthographicSize, orthographicSize, nearClipPlane, farClipPlane)
                         : glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspectRatio, nearClipPlane, farClipPlane);
    return proj * view;
}

float Projector::strength() const { return material ? material->color().w : 0.6f; }

void Projector::OnEnable() {
    if (listed_) return;
    runtime().Service<RenderScene>().Add(this);
    listed_ = true;
}

void Projector::OnDisable() {
    if (!listed_) return;
    // With no scene to leave, only the flag is cleared.
    if (auto* scene = runtime().FindService<RenderScene>()) scene->Remove(this);
    listed_ = false;
}

void Projector::OnDestroy() { OnDisable(); }

}  // namespace engine
