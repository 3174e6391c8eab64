/*
 * Closes the gap between a panel and its target by a steady proportion of what remains. Begin sets
 * up or restarts the spring, and Update moves the panel through MovePanel until it is within 0.01
 * of the target, then snaps it there.
 */
#include "engine/ui/SpringPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIPanel.h"

namespace engine {

SpringPanel* SpringPanel::Begin(GameObject& object, const glm::vec3& position, float strength) {
    auto* spring = object.GetComponent<SpringPanel>();
    if (!spring) spring = object.AddComponent<SpringPanel>();
    spring->target = position;
    spring->strength = strength;
    // Drops the callback of an earlier run, so a caller must set its own after Begin.
    spring->onFinished = nullptr;
    spring->SetEnabled(true);
    return spring;
}

void SpringPanel::MovePanel(Transform& panel, const glm::vec3& delta) {
    panel.SetLocalPosition(panel.localPosition() + delta);
    if (auto* p = panel.gameObject().GetComponent<UIPanel>()) p->clipOffset -= glm::vec2(delta);
}

void SpringPanel::Update() {
    // Each millisecond closes a fraction strength / 1000 of the gap.
    float dt = std::min(Time::unscaledDeltaTime, 1.0f);
    // At strength 10, a 16 ms frame keeps 0.99 to the power 16, about 0.85 of the gap, and two 8
    // ms frames keep the same. The floor at zero covers strengths above 1000.
    float keep = std::pow(std::max(0.0f, 1.0f - 0.001f * strength), dt * 1000.0f);
    glm::vec3 before = transform().localPosition();
    glm::vec3 after = target + (before - target) * keep;
    bool arrived = glm::length(after - target) < 0.01f;
    if (arrived) after = target;
    MovePanel(transform(), after - before);
    if (arrived) {
        SetEnabled(false);
        if (onFinished) {
            // Works on a copy, after switching off, because the callback may call Begin again,
            // which clears onFinished and enables the spring.
            auto cb = onFinished;
            cb();
        }
    }
}

}  // namespace engine
