#pragma once
// Tweens the alpha of the panel on its object (or, without one, of its widget).
#include "engine/ui/UITweener.h"

namespace engine {

class TweenAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    float value() const;
    void SetValue(float alpha);
    // Fades the object's panel or widget from its current alpha to alpha over duration.
    static TweenAlpha* Begin(GameObject& object, float duration, float alpha);

protected:
    void OnUpdate(float v, bool isFinished) override;
};

}  // namespace engine
