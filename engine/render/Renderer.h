#pragma once
// What every drawn thing shares: its materials (one per submesh), the switch that hides it,
// and the mesh it hands the renderer each frame. Mesh renderers, skinned renderers and
// trails derive from it; while enabled and active they are listed in the RenderScene.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

class Renderer : public Component {
public:
    // One material per submesh; a submesh without one uses the last material.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // The first material (none when there is none).
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The renderer's own copy of the first material, made on first use, so changing its
    // colour changes this renderer only.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // The mesh to draw this frame and its object-to-world matrix; none draws nothing.
    virtual std::shared_ptr<Mesh> DrawMesh(const Camera& camera, glm::mat4& localToWorld) = 0;
    // World-space bounds of what DrawMesh gives.
    virtual Bounds bounds();

    // Folded into a static batch: the batch draws it.
    bool batched = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Material> ownMaterial_;
    bool listed_ = false;
};

}  // namespace engine
