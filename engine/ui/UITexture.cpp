/*
 * Emits the picture as one quad, with the v coordinates swapped because widget space runs y up
 * while uvRect counts from the top.
 */
#include "engine/ui/UITexture.h"

namespace engine {

void UITexture::MakePixelPerfect() {
    if (mainTexture) SetDimensions(mainTexture->width() * uvRect.z, mainTexture->height() * uvRect.w);
}

void UITexture::Fill(UIGeometry& out) {
    if (!mainTexture) return;
    out.texture = mainTexture;
    glm::vec4 r = localRect();
    out.AddQuadClipped({r.x, r.y}, {r.z, r.w}, {uvRect.x, uvRect.y + uvRect.w}, {uvRect.x + uvRect.z, uvRect.y}, color,
                       drawingRect());
}

}  // namespace engine
