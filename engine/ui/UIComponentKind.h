#pragma once
// What a component is to the interface's walk of its tree: a panel, a widget, a touch area, or
// none of these. The answer depends only on the component's class, so it is worked out once per
// class (with dynamic_cast) and then looked up by the class's type_info: a walk of the whole
// interface every frame then costs a table look-up per component instead of three casts.
#include <cstdint>

#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class UIComponentKind {
public:
    enum Bits : uint8_t { kPanel = 1, kWidget = 2, kBoxCollider = 4 };
    // The kinds the component's class belongs to (a combination of Bits).
    static uint8_t Of(const Component& component);

    static UIPanel* AsPanel(Component* c) { return c && (Of(*c) & kPanel) ? static_cast<UIPanel*>(c) : nullptr; }
    static UIWidget* AsWidget(Component* c) { return c && (Of(*c) & kWidget) ? static_cast<UIWidget*>(c) : nullptr; }
    static UIBoxCollider* AsBoxCollider(Component* c) {
        return c && (Of(*c) & kBoxCollider) ? static_cast<UIBoxCollider*>(c) : nullptr;
    }
};

}  // namespace engine
