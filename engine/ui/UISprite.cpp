/*
 * Looks up the named sprite in the resolved atlas and turns it into textured quads, one when
 * simple and up to nine when sliced. The atlas is resolved anew on each call, so a changed atlas,
 * default or replacement shows at the next Fill.
 */
#include "engine/ui/UISprite.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISystem.h"

namespace engine {

const UIAtlas* UISprite::resolvedAtlas() const {
    std::shared_ptr<UIAtlas> a = atlas ? atlas : runtime().Service<UISystem>().defaultAtlas();
    return a ? &a->Resolved() : nullptr;
}

bool UISprite::hasSprite() const {
    const UIAtlas* a = resolvedAtlas();
    return a && a->GetSprite(spriteName);
}

void UISprite::MakePixelPerfect() {
    const UIAtlas* a = resolvedAtlas();
    // A sprite 128 pixels wide with a pixelSize of 0.5 becomes 64 units wide; an unknown sprite
    // leaves the size alone.
    if (const UIAtlas::Sprite* s = a ? a->GetSprite(spriteName) : nullptr)
        SetDimensions(float(s->width) * a->pixelSize, float(s->height) * a->pixelSize);
}

void UISprite::Fill(UIGeometry& out) {
    const UIAtlas* a = resolvedAtlas();
    const UIAtlas::Sprite* s = a ? a->GetSprite(spriteName) : nullptr;
    if (!s) {
        // Remembering the name limits the log to one warning until another missing name comes up.
        if (!spriteName.empty() && warnedFor_ != spriteName) {
            warnedFor_ = spriteName;
            LogWarning("no sprite \"" + spriteName + "\" in atlas " + (a ? a->name() : std::string("(none)")));
        }
        return;
    }
    out.texture = a->texture();
    float tw = float(a->texture()->width()), th = float(a->texture()->height());
    // Texture coordinates of the sprite's bottom-left and top-right corners.
    glm::vec2 uvBl(s->x / tw, (s->y + s->height) / th), uvTr((s->x + s->width) / tw, s->y / th);
    glm::vec4 r = localRect();
    glm::vec4 region = drawingRect();
    // Without borders there is nothing to slice, and fillCenter has no effect.
    if (type == Type::Simple || s->border == glm::vec4(0.0f)) {
        out.AddQuadClipped({r.x, r.y}, {r.z, r.w}, uvBl, uvTr, color, region);
        return;
    }
    // Nine parts: the borders keep their size (shrunk evenly if the widget is smaller); a
    // high-resolution atlas has more texels in a border, each covering less of the screen.
    const glm::vec4 border = s->border * a->pixelSize;
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    float w = r.z - r.x, h = r.w - r.y;
    // Borders of 20 and 30 in a width of 25 give k = 0.5, so they become 10 and 15 and the middle
    // column closes up.
    if (left + right > w && left + right > 0) {
        float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0) {
        float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float xs[4] = {r.x, r.x + left, r.z - right, r.z};
    float ys[4] = {r.y, r.y + bottom, r.w - top, r.w};
    // These use the border in texels, before pixelSize and shrinking, so a shrunk border still
    // shows its whole picture. Texture rows count from the top, so the bottom border is measured
    // back from y + height.
    float us[4] = {uvBl.x, (s->x + s->border.x) / tw, (s->x + s->width - s->border.z) / tw, uvTr.x};
    float vs[4] = {uvBl.y, (s->y + s->height - s->border.y) / th, (s->y + s->border.w) / th, uvTr.y};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            out.AddQuadClipped({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy]}, {us[ix + 1], vs[iy + 1]}, color, region);
        }
}

}  // namespace engine
