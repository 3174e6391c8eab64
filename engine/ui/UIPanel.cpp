/*
 * Walks up the transform tree to find the enabled panels over an object and multiplies their
 * alphas.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/GameObject.h"

namespace engine {

UIPanel* UIPanel::Find(const Transform& from) {
    for (const Transform* t = &from; t; t = t->parent())
        for (auto* p : t->gameObject().GetComponents<UIPanel>())
            if (p->enabled()) return p;
    return nullptr;
}

UIPanel* UIPanel::parentPanel() const {
    Transform* parent = transform().parent();
    return parent ? Find(*parent) : nullptr;
}

// Disabled panels above are skipped: 0.5 here under an enabled 0.5 gives 0.25.
float UIPanel::finalAlpha() const {
    float a = alpha;
    for (UIPanel* p = parentPanel(); p; p = p->parentPanel()) a *= p->alpha;
    return a;
}

}  // namespace engine
