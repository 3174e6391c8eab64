#pragma once
// Tweens the colour of the widget on its object.
#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenColor : public UITweener {
public:
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};

    glm::vec4 value() const;
    void SetValue(const glm::vec4& c);
    static TweenColor* Begin(GameObject& object, float duration, const glm::vec4& color);

protected:
    void OnUpdate(float v, bool) override { SetValue(from + (to - from) * v); }
};

}  // namespace engine
