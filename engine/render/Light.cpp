/*
 * Keeps a light listed in the RenderScene, by raw pointer, while it is enabled; listed_ pairs each
 * Add with one Remove, even when destruction follows a disable.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
    if (listed_) return;
    runtime().Service<RenderScene>().Add(this);
    listed_ = true;
}

void Light::OnDisable() {
    if (!listed_) return;
    // FindService, since the scene may already be gone at shutdown.
    if (auto* scene = runtime().FindService<RenderScene>()) scene->Remove(this);
    listed_ = false;
}

void Light::OnDestroy() { OnDisable(); }

}  // namespace engine
