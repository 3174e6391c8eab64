/*
 * Appends rectangles to a widget's vertices as two triangles that share a diagonal. The clipped
 * form trims the rectangle first and adds nothing when no area is left.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>

namespace engine {

void UIGeometry::AddQuad(glm::vec2 bl, glm::vec2 tr, glm::vec2 uvBl, glm::vec2 uvTr, const glm::vec4& color) {
    OverlayVertex a{{bl.x, bl.y}, {uvBl.x, uvBl.y}, color};
    OverlayVertex b{{tr.x, bl.y}, {uvTr.x, uvBl.y}, color};
    OverlayVertex c{{tr.x, tr.y}, {uvTr.x, uvTr.y}, color};
    OverlayVertex d{{bl.x, tr.y}, {uvBl.x, uvTr.y}, color};
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void UIGeometry::AddQuadClipped(glm::vec2 bl, glm::vec2 tr, glm::vec2 uvBl, glm::vec2 uvTr, const glm::vec4& color,
                                const glm::vec4& region) {
    glm::vec2 lo(std::max(bl.x, region.x), std::max(bl.y, region.y));
    glm::vec2 hi(std::min(tr.x, region.z), std::min(tr.y, region.w));
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    // Texture coordinates follow position linearly: a quad from x 0 to 10 cut at 5 ends halfway
    // between uvBl.x and uvTr.x.
    auto uvAt = [&](glm::vec2 p) {
        glm::vec2 size = tr - bl;
        glm::vec2 t((size.x != 0.0f) ? (p.x - bl.x) / size.x : 0.0f, (size.y != 0.0f) ? (p.y - bl.y) / size.y : 0.0f);
        return uvBl + (uvTr - uvBl) * t;
    };
    AddQuad(lo, hi, uvAt(lo), uvAt(hi), color);
}

}  // namespace engine
