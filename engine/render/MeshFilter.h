#pragma once
// Holds the mesh its object's MeshRenderer draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : sharedMesh(std::move(m)) {}
    std::shared_ptr<Mesh> sharedMesh;
    // The mesh, made empty on first use when there is none.
    Mesh& mesh() {
        if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
        return *sharedMesh;
    }
};

}  // namespace engine
