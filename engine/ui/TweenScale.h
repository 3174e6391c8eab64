/*
 * Blends the scale axis by axis: from 1 to 3, a v of 0.5 gives 2. Nothing here clamps v, so a
 * value above 1 goes past the target.
 */
#pragma once
// Tweens its object's local scale.
#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenScale : public UITweener {
public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

    glm::vec3 value() const { return transform().localScale(); }
    void SetValue(const glm::vec3& s) { transform().SetLocalScale(s); }
    static TweenScale* Begin(GameObject& object, float duration, const glm::vec3& scale);

protected:
    void OnUpdate(float v, bool) override { SetValue(from + (to - from) * v); }
};

}  // namespace engine
