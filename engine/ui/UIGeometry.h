#pragma once
// The triangles one widget draws, in its own local units (x right, y up), before the root
// places them on the screen. Texture coordinates have their origin at the top left of the
// texture, v growing downwards, as the pixel rows are stored.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

namespace engine {

struct UIGeometry {
    std::shared_ptr<Texture> texture;
    std::vector<OverlayVertex> vertices;  // position holds local x, y

    // An axis-aligned quad from bottomLeft to topRight; uvBottomLeft and uvTopRight are the
    // texture coordinates of those two corners.
    void AddQuad(glm::vec2 bottomLeft, glm::vec2 topRight, glm::vec2 uvBottomLeft, glm::vec2 uvTopRight,
                 const glm::vec4& color);
    // The same quad cut to region (x0, y0, x1, y1), with its texture coordinates cut to match.
    void AddQuadClipped(glm::vec2 bottomLeft, glm::vec2 topRight, glm::vec2 uvBottomLeft, glm::vec2 uvTopRight,
                        const glm::vec4& color, const glm::vec4& region);
    bool empty() const { return vertices.empty(); }
};

}  // namespace engine
