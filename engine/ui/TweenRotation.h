#pragma once
// Tweens its object's local rotation between two sets of Euler angles in degrees, each angle
// interpolated on its own (so 0 to 360 is a whole turn).
#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenRotation : public UITweener {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    glm::vec3 value() const { return transform().localEulerAngles(); }
    static TweenRotation* Begin(GameObject& object, float duration, const glm::vec3& eulerDegrees);

protected:
    void OnUpdate(float v, bool isFinished) override;
};

}  // namespace engine
