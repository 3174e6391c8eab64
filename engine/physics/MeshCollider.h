#pragma once
// A collider made of a mesh's triangles (every submesh), for static level geometry and
// kinematic bodies. The triangles carry the seam information that lets a body slide from one
// triangle to the next without catching on their shared edges. With convex set, the convex
// hull of the vertices is used instead (usable on moving bodies).
// Assigning another mesh, or changing the mesh (its version), rebuilds the shape at the next step.
// Ray casts hit a triangle from its front only: the side its winding faces by the right-hand
// rule, which is the outside of meshes wound clockwise as seen from their front.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendShapeKey(std::vector<float>& key) const override;
    bool CreateSplitShapes(const glm::vec3& scale, std::unique_ptr<btCollisionShape>& rest,
                           std::unique_ptr<btCollisionShape>& flat) const override;
};

}  // namespace engine
