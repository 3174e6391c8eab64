#include "engine/ui/UIBoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine {

glm::vec4 UIBoxCollider::localBox() const {
    if (matchWidget)
        if (auto* w = GetComponent<UIWidget>()) return w->localRect();
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.x + size.x * 0.5f, center.y + size.y * 0.5f};
}

}  // namespace engine
