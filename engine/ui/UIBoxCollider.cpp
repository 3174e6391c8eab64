#include "engine/ui/UIBoxCollider.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine {

glm::vec4 UIBoxCollider::localBox() const {
    if (matchWidget)
        if (auto* w = GetComponent<UIWidget>()) return w->localRect();
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.x + size.x * 0.5f, center.y + size.y * 0.5f};
}

const glm::mat4& UIBoxCollider::FromRoot(const glm::mat4& toRoot) const {
    // Compared bit for bit, so a kept inverse is exactly the one inverting again would give.
    if (!haveInverse_ || std::memcmp(&invertedFrom_, &toRoot, sizeof toRoot) != 0) {
        invertedFrom_ = toRoot;
        inverse_ = glm::inverse(toRoot);
        haveInverse_ = true;
    }
    return inverse_;
}

}  // namespace engine
