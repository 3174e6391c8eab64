#pragma once
// A piece of level terrain authored as a flat closed polygon in the object's local x-y plane.
// When the scene starts it becomes a drawn mesh (extruded along z, with its own texture
// coordinates and smoothed side normals) and a mesh collider built the same way from its own
// shape options. The front face faces -z and lies at z = -Elevation; the back face lies at
// z = Extrude - Elevation.
//
// The object carries a MeshCollider (the collision mesh) and a MeshFilter with a MeshRenderer
// (the drawn mesh: submesh 0 is the back and the sides, drawn with the renderer's first
// material; submesh 1 is the front face, drawn with its second).
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"

namespace dirtline {

class Polygon : public engine::Component {
public:
    // Shape options of one generated mesh.
    struct ShapeData {
        bool GenerateFront = true;  // the polygon's area at the near depth
        bool GenerateBack = true;   // the polygon's area at the far depth
        bool GenerateSides = true;  // the strip joining front and back along every edge
        float Extrude = 1.0f;       // depth of the solid along z
        float Elevation = 0.5f;     // how far the front face is pulled towards -z
        bool Enabled = true;        // not read by the generator
    };

    std::vector<glm::vec2> Points;  // the closed contour, in order
    std::set<int> Selected;         // point-editing tool state
    float SmoothAngle = 35.0f;      // degrees: side normals of edges meeting below this are averaged
    float DrawSpeed = 0.2f;         // point-editing tool setting
    float DrawDistance = 5.0f;      // point-editing tool setting
    glm::vec2 FrontUVScale{0.25f, 0.25f};
    glm::vec2 BackUVScale{0.25f, 0.25f};
    glm::vec2 SideUVScale{0.25f, 0.25f};
    ShapeData PolygonMesh;      // the drawn mesh (and the box colliders)
    ShapeData PolygonCollider;  // the collision mesh
    int32_t InsertBefore = 0;   // point-editing tool setting
    engine::GameObject* polyColliders = nullptr;  // container of the box-collider chain

    // Rebuilds the collision mesh (texture scales (1, 1)) and the drawn mesh. Each call makes
    // new meshes. Called once when the scene starts. A missing mesh holder is logged; a missing
    // collider only for terrain on a ridden layer (ground 13, manual pads 18), since drawn-only
    // terrain such as the backdrop has none.
    void UpdateComponents();
    // A new mesh from Points (2 submeshes) with the given options.
    std::shared_ptr<engine::Mesh> GenerateMesh(bool front, bool back, bool sides, float extrude, float elevate,
                                               bool useNormals, bool useUVS, glm::vec2 frontUVScale,
                                               glm::vec2 backUVScale, glm::vec2 sideUVScale) const;
    // Authoring: replaces the chain of thin box colliders along the edges.
    void GenerateColliders();
    // One box collider (layer 13) along the edge from `from` to `to` (object-local 2D points).
    void createBoxCollider(glm::vec2 from, glm::vec2 to);
    // Whether the object's mesh holder has a mesh.
    bool HasMesh() const;

private:
    void Awake() override;
};

}  // namespace dirtline
