/*
 * Lists a renderer in the RenderScene while it is enabled, and gives it a private copy of its
 * first material on request.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // Forgetting the old copy makes material() clone again, even if the material just set is that
    // very copy.
    ownMaterial_.reset();
}

std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
    // This also holds when sharedMaterials[0] was assigned directly, so the new material gets its
    // own copy.
    if (ownMaterial_ != sharedMaterials[0]) {
        ownMaterial_ = sharedMaterials[0]->Clone();
        ownMaterial_->name += " (Instance)";
        sharedMaterials[0] = ownMaterial_;
    }
    return ownMaterial_;
}

Bounds Renderer::bounds() {
    Bounds b;
    // The base class knows no mesh, so only the centre is set.
    b.center = transform().position();
    return b;
}

void Renderer::OnEnable() {
    if (listed_) return;
    runtime().Service<RenderScene>().Add(this);
    listed_ = true;
}

void Renderer::OnDisable() {
    if (!listed_) return;
    if (auto* scene = runtime().FindService<RenderScene>()) scene->Remove(this);
    listed_ = false;
}

void Renderer::OnDestroy() { OnDisable(); }

}  // namespace engine
