#pragma once
// The top of an interface: it maps virtual units to the screen and draws every widget below it
// through the overlay. Virtual units are centred on the screen with y up; the screen is
// manualHeight units tall (or manualWidth wide, or whichever fits when both are asked for),
// whatever its pixel size.
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class Overlay;
class UIWidget;
class UIPanel;
class UIBoxCollider;
class Transform;

class UIRoot : public Component {
public:
    int manualWidth = 1280;
    int manualHeight = 720;
    bool fitWidth = false;
    bool fitHeight = true;
    int paintOrder = 100;  // roots with a higher order draw over (and take touches before) others

    // Screen pixels per virtual unit.
    float pixelsPerUnit() const;
    // The screen's size in virtual units.
    glm::vec2 virtualSize() const;
    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    // The world point on the root's plane under a screen point.
    glm::vec3 ScreenToWorld(glm::vec2 pixel) const;

    // Ordering of what the root draws: panel depth, then panel, then widget depth, then order found.
    struct SortKey {
        int panelDepth = 0, panelIndex = 0, widgetDepth = 0, order = 0;
        bool operator<(const SortKey& o) const {
            return std::tie(panelDepth, panelIndex, widgetDepth, order) < std::tie(o.panelDepth, o.panelIndex, o.widgetDepth, o.order);
        }
    };
    struct DrawItem {
        UIWidget* widget = nullptr;
        float panelAlpha = 1.0f;
        std::optional<glm::vec4> clip;  // pixels: x, y, width, height
        SortKey key;
        glm::mat4 toRoot{1.0f};
    };
    struct HitItem {
        UIBoxCollider* collider = nullptr;
        std::optional<glm::vec4> clip;
        SortKey key;
        float alpha = 1.0f;  // of its widget, or of its panel when it has no widget
        glm::mat4 toRoot{1.0f};
        glm::mat4 fromRoot{1.0f};  // the inverse of toRoot, for testing many points
        glm::vec4 box{0.0f};       // the touch area's box in its own units, as gathered
    };
    // Everything shown and every enabled touch area, in drawing order.
    void Gather(std::vector<DrawItem>& draws, std::vector<HitItem>& hits) const;
    // What a gathering of touch areas read besides the hierarchy's structure: the plain fields
    // of each panel on the way and of the widgets a touch area takes its alpha or its place in
    // the drawing order from, and each touch area's box and place. While the
    // runtime's structure and every watch still hold, gathering again finds the same items.
    struct HitWatch {
        const Component* component = nullptr;
        uint8_t kind = 0;  // a UIComponentKind bit
        std::array<uint32_t, 9> bits{};
    };
    static bool StillHolds(const std::vector<HitWatch>& watch);
    // The touch areas alone, the same as Gather finds them, without placing and sorting what is
    // only drawn; with watch, also what they were found from.
    void GatherHits(std::vector<HitItem>& hits, std::vector<HitWatch>* watch = nullptr) const;
    // Adds this root's draw calls to the overlay. Triangles that are wholly transparent are
    // left out (they would change no pixel), and the lists it builds with are kept from frame
    // to frame.
    void Paint(Overlay& overlay) const;

    void OnEnable() override;
    void OnDisable() override;
    // Roots made earlier come first among roots of the same paint order.
    uint64_t madeOrder() const { return madeOrder_; }

private:
    struct Context {
        float alpha = 1.0f;
        int panelDepth = 0, panelIndex = 0;
        std::optional<glm::vec4> clip;
    };
    // What the touch areas need of a widget on the way: where it stands in the drawing order.
    struct DrawKey {
        UIWidget* widget = nullptr;
        SortKey key;
    };
    // Item is DrawItem when drawing, DrawKey when only the touch areas are wanted.
    template <class Item>
    void Visit(const Transform& t, Context ctx, const glm::mat4& rootInverse, std::vector<Item>& draws,
               std::vector<HitItem>& hits, int& order, int& panels, std::vector<HitWatch>* watch) const;
    static HitWatch Read(const Component& component, uint8_t kind);
    glm::vec2 RootToScreen(const glm::vec3& p) const;
    int painter_ = 0;
    uint64_t madeOrder_ = NextMadeOrder();
    static uint64_t NextMadeOrder();
    // Painting's working lists, kept so a steady interface paints without allocating.
    mutable std::vector<DrawItem> draws_;
    mutable std::vector<HitItem> hits_;
    mutable std::vector<DrawKey> keys_;  // GatherHits' working list
    mutable UIGeometry geometry_;
};

}  // namespace engine
