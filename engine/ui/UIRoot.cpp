/*
 * Places an interface tree on the screen and lists what it draws and what can be touched. Visit
 * walks the objects once, carrying panel alpha, depth and clipping down to the children, and gives
 * each widget and touch area a sort key. Gather feeds Paint, which merges the sorted widgets into
 * overlay calls; GatherHits runs the same walk for touch areas alone and can note the values it
 * read, so that StillHolds can tell later whether the result still stands. OnEnable and OnDisable
 * tie the root to the overlay and the interface system.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIComponentKind.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// On a 1920 x 1080 screen with a manual size of 1000 x 720, the width gives 1.92 and the height
// 1.5. Fitting both takes the smaller, so the whole manual area stays visible. A manual size of 0
// or less counts as one pixel per unit.
float UIRoot::pixelsPerUnit() const {
    float byHeight = manualHeight > 0 ? float(Screen::height) / float(manualHeight) : 1.0f;
    float byWidth = manualWidth > 0 ? float(Screen::width) / float(manualWidth) : 1.0f;
    if (fitWidth && fitHeight) return std::min(byWidth, byHeight);
    if (fitWidth) return byWidth;
    return byHeight;
}

glm::vec2 UIRoot::virtualSize() const {
    float ppu = pixelsPerUnit();
    return {float(Screen::width) / ppu, float(Screen::height) / ppu};
}

// The root's origin is the middle of the screen and its y points up, while screen y points down.
// At 1.5 pixels per unit on 1920 x 1080, (10, 20) lands on (975, 510).
glm::vec2 UIRoot::RootToScreen(const glm::vec3& p) const {
    float ppu = pixelsPerUnit();
    return {float(Screen::width) * 0.5f + p.x * ppu, float(Screen::height) * 0.5f - p.y * ppu};
}

glm::vec2 UIRoot::WorldToScreen(const glm::vec3& world) const {
    return RootToScreen(transform().InverseTransformPoint(world));
}

// The reverse of WorldToScreen, for a point on the root's z = 0 plane.
glm::vec3 UIRoot::ScreenToWorld(glm::vec2 pixel) const {
    float ppu = pixelsPerUnit();
    glm::vec3 p((pixel.x - float(Screen::width) * 0.5f) / ppu, (float(Screen::height) * 0.5f - pixel.y) / ppu, 0.0f);
    return transform().TransformPoint(p);
}

// Copies the fields the touch gathering depends on as raw words. A new field that Visit uses for
// hits has to be added here, or a kept result would outlive a change to it. kind must be a single
// kind and match the component, because it picks the cast.
UIRoot::HitWatch UIRoot::Read(const Component& component, uint8_t kind) {
    HitWatch w;
    w.component = &component;
    w.kind = kind;
    size_t n = 0;
    const auto put = [&](const void* value, size_t size) {
        std::memcpy(&w.bits[n], value, size);
        n += size / sizeof(uint32_t);
    };
    if (kind == UIComponentKind::kPanel) {
        const auto& p = static_cast<const UIPanel&>(component);
        const int clipping = static_cast<int>(p.clipping);
        put(&p.alpha, 4);
        put(&p.depth, 4);
        put(&clipping, 4);
        put(&p.baseClipRegion, 16);
        put(&p.clipOffset, 8);
    } else if (kind == UIComponentKind::kWidget) {
        const auto& wd = static_cast<const UIWidget&>(component);
        put(&wd.color.w, 4);
        put(&wd.depth, 4);
    } else {
        const auto& box = static_cast<const UIBoxCollider&>(component);
        // The transform's version stands in for the whole pose, so a move is noticed without
        // comparing matrices.
        const uint64_t version = box.transform().version();
        const glm::vec4 local = box.localBox();
        put(&version, 8);
        put(&local, 16);
    }
    return w;
}

// Follows the stored component pointers, so the caller must first know that the components still
// exist.
bool UIRoot::StillHolds(const std::vector<HitWatch>& watch) {
    for (const HitWatch& w : watch)
        if (Read(*w.component, w.kind).bits != w.bits) return false;
    return true;
}

// Depth first. ctx is passed by value, so a panel's alpha, depth and clip reach only its own
// subtree, while the lists and the two counters are shared by the whole walk.
template <class Item>
void UIRoot::Visit(const Transform& t, Context ctx, const glm::mat4& rootInverse, std::vector<Item>& draws,
                   std::vector<HitItem>& hits, int& order, int& panels, std::vector<HitWatch>* watch) const {
    constexpr bool kDrawing = std::is_same_v<Item, DrawItem>;
    const GameObject& go = t.gameObject();
    if (go.isDestroyed() || !go.activeInHierarchy()) return;
    const auto& components = go.components();
    // What each component is, found once for the three passes below (most objects hold only a
    // few components; past kNoted they are looked up again).
    constexpr size_t kNoted = 16;
    uint8_t kinds[kNoted];
    uint8_t anyKind = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        const uint8_t kind = components[i] ? UIComponentKind::Of(*components[i]) : 0;
        if (i < kNoted) kinds[i] = kind;
        anyKind |= kind;
    }
    const auto is = [&](size_t i, uint8_t kind) {
        const uint8_t k = i < kNoted ? kinds[i] : (components[i] ? UIComponentKind::Of(*components[i]) : 0);
        return (k & kind) != 0;
    };
    // Only an object with something of the interface on it needs its place in the root (and
    // when only touch areas are wanted, a widget alone does not).
    const uint8_t placed = kDrawing ? anyKind : anyKind & (UIComponentKind::kPanel | UIComponentKind::kBoxCollider);
    glm::mat4 toRoot{1.0f};
    // Goes through the root's inverse, so moving or scaling the root itself does not change where
    // its content lands.
    if (placed) toRoot = rootInverse * t.localToWorldMatrix();
    for (size_t i = 0; i < components.size() && (anyKind & UIComponentKind::kPanel); ++i) {
        if (!is(i, UIComponentKind::kPanel)) continue;
        auto* panel = static_cast<UIPanel*>(components[i].get());
        if (panel->isDestroyed()) continue;
        if (!panel->enabled()) return;  // a switched-off panel hides (and disables) everything it holds
        if (watch) watch->push_back(Read(*panel, UIComponentKind::kPanel));
        ctx.alpha *= panel->alpha;
        ctx.panelDepth = panel->depth;
        // Each panel gets its own number in walk order, which tells panels of equal depth apart.
        ctx.panelIndex = ++panels;
        if (panel->clipping != UIPanel::Clipping::None) {
            glm::vec4 r = panel->finalClipRegion();
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (float sx : {-0.5f, 0.5f})
                for (float sy : {-0.5f, 0.5f}) {
                    // All four corners are projected, so a turned panel clips to the upright
                    // screen rectangle round it.
                    glm::vec2 p = RootToScreen(glm::vec3(toRoot * glm::vec4(r.x + sx * r.z, r.y + sy * r.w, 0, 1)));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
            // A nested panel can only narrow the clip. If the outer one ends at x 100 and this one
            // starts at 150, hi is raised to 150 and the width becomes 0, not negative.
            if (ctx.clip) {
                lo = glm::max(lo, glm::vec2(ctx.clip->x, ctx.clip->y));
                hi = glm::min(hi, glm::vec2(ctx.clip->x + ctx.clip->z, ctx.clip->y + ctx.clip->w));
                hi = glm::max(hi, lo);
            }
            // Kept as position and size, not as two corners.
            ctx.clip = glm::vec4(lo, hi - lo);
        }
        // Only the first panel on an object that is not destroyed counts.
        break;
    }
    size_t firstDraw = draws.size();
    const Item* own = nullptr;
    for (size_t i = 0; i < components.size() && (anyKind & UIComponentKind::kWidget); ++i) {
        if (!is(i, UIComponentKind::kWidget)) continue;
        auto* w = static_cast<UIWidget*>(components[i].get());
        if (w->isDestroyed() || !w->enabled()) continue;
        const SortKey key{ctx.panelDepth, ctx.panelIndex, w->depth, order++};
        if constexpr (kDrawing) draws.push_back({w, ctx.alpha, ctx.clip, key, toRoot});
        else draws.push_back({w, key});
    }
    // The object's first enabled widget is its own. The pointer is good only until the children
    // add to draws, which may move the list, so the key and alpha are copied out before the
    // descent.
    if (draws.size() > firstDraw) own = &draws[firstDraw];
    std::optional<SortKey> ownKey;
    float ownAlpha = ctx.alpha;
    if (own) {
        ownKey = own->key;
        ownAlpha = own->widget->color.w * ctx.alpha;
        // Of the widgets, a touch area reads only its own (its alpha and depth).
        if (watch && (anyKind & UIComponentKind::kBoxCollider)) watch->push_back(Read(*own->widget, UIComponentKind::kWidget));
    }
    // Taken before the children, so an object without widgets keeps its place in the walk ahead of
    // them.
    int selfOrder = order++;
    // The children go before the touch areas, because an area without its own widget looks for the
    // lowest one among everything added since firstDraw.
    for (Transform* child : t.children()) Visit(*child, ctx, rootInverse, draws, hits, order, panels, watch);
    for (size_t i = 0; i < components.size() && (anyKind & UIComponentKind::kBoxCollider); ++i) {
        if (!is(i, UIComponentKind::kBoxCollider)) continue;
        auto* box = static_cast<UIBoxCollider*>(components[i].get());
        if (box->isDestroyed() || !box->enabled()) continue;
        SortKey key;
        if (ownKey) {
            key = *ownKey;
        } else if (draws.size() > firstDraw) {
            // A touch area without a widget of its own sits under the lowest widget it holds.
            key = std::min_element(draws.begin() + static_cast<long>(firstDraw), draws.end(),
                                   [](const Item& a, const Item& b) { return a.key < b.key; })
                      ->key;
            if (watch)
                for (auto it = draws.begin() + static_cast<long>(firstDraw); it != draws.end(); ++it)
                    watch->push_back(Read(*it->widget, UIComponentKind::kWidget));
        } else {
            // Nothing is drawn here or below, so the area goes to the very bottom of its panel.
            key = {ctx.panelDepth, ctx.panelIndex, INT_MIN, selfOrder};
        }
        hits.push_back({box, ctx.clip, key, ownAlpha, toRoot, box->FromRoot(toRoot), box->localBox()});
        if (watch) watch->push_back(Read(*box, UIComponentKind::kBoxCollider));
    }
}

void UIRoot::Gather(std::vector<DrawItem>& draws, std::vector<HitItem>& hits) const {
    draws.clear();
    hits.clear();
    int order = 0, panels = 0;
    Visit(transform(), Context{}, transform().worldToLocalMatrix(), draws, hits, order, panels, nullptr);
    // Every item's key holds the order it was found in, so a plain sort (which needs no scratch
    // buffer) gives the same order a stable one would.
    std::sort(draws.begin(), draws.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
}

// Leaves the hits in walk order. watch is added to and not cleared, so the caller empties it
// before a fresh gathering.
void UIRoot::GatherHits(std::vector<HitItem>& hits, std::vector<HitWatch>* watch) const {
    keys_.clear();
    hits.clear();
    int order = 0, panels = 0;
    Visit(transform(), Context{}, transform().worldToLocalMatrix(), keys_, hits, order, panels, watch);
}

void UIRoot::Paint(Overlay& overlay) const {
    // The lists and the geometry are members that are reused, which spares new allocations in each
    // frame.
    Gather(draws_, hits_);
    OverlayDrawCall* call = nullptr;
    for (const DrawItem& item : draws_) {
        UIGeometry& geometry = geometry_;
        geometry.texture.reset();
        geometry.vertices.clear();
        item.widget->Fill(geometry);
        const std::vector<OverlayVertex>& vs = geometry.vertices;
        for (size_t i = 0; i + 2 < vs.size(); i += 3) {
            // Blending a triangle of alpha 0 leaves every pixel as it was.
            if (vs[i].color.w * item.panelAlpha <= 0.0f && vs[i + 1].color.w * item.panelAlpha <= 0.0f &&
                vs[i + 2].color.w * item.panelAlpha <= 0.0f)
                continue;
            // Neighbouring triangles with the same texture and clip share a call. Only the newest
            // call is extended, since adding to an older one would break the drawing order.
            if (call && (call->texture != geometry.texture || call->clip != item.clip)) call = nullptr;
            if (!call) {
                call = &overlay.NewCall();
                call->texture = geometry.texture;
                call->clip = item.clip;
            }
            for (size_t k = i; k < i + 3; ++k) {
                OverlayVertex v = vs[k];
                // From the widget's local space to the root's, then to pixels.
                v.position = RootToScreen(glm::vec3(item.toRoot * glm::vec4(v.position, 0.0f, 1.0f)));
                v.color.w *= item.panelAlpha;
                call->vertices.push_back(v);
            }
        }
    }
}

// Atomic, so that no two roots get the same number even when made on different threads.
uint64_t UIRoot::NextMadeOrder() {
    static std::atomic<uint64_t> next{0};
    return next++;
}

void UIRoot::OnEnable() {
    painter_ = runtime().Service<Overlay>().AddPainter([this](Overlay& o) { Paint(o); }, paintOrder);
    auto& roots = runtime().Service<UISystem>().roots;
    // The list is sorted by the order of making, so a root switched off and on again returns to
    // its old place. The check below keeps it from being listed twice.
    const auto at = std::lower_bound(roots.begin(), roots.end(), this,
                                     [](const UIRoot* a, const UIRoot* b) { return a->madeOrder() < b->madeOrder(); });
    if (at == roots.end() || *at != this) roots.insert(at, this);
}

void UIRoot::OnDisable() {
    if (painter_) runtime().Service<Overlay>().RemovePainter(painter_);
    // Zero means no painter, so a second call does not remove one again.
    painter_ = 0;
    if (auto* ui = runtime().FindService<UISystem>()) std::erase(ui->roots, this);
}

}  // namespace engine
