#pragma once
// Tweens its object's local position (or world position with worldSpace).
#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenPosition : public UITweener {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool worldSpace = false;

    glm::vec3 value() const;
    void SetValue(const glm::vec3& p);
    static TweenPosition* Begin(GameObject& object, float duration, const glm::vec3& position, bool worldSpace = false);

protected:
    void OnUpdate(float v, bool isFinished) override;
};

}  // namespace engine
