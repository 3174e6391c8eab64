#pragma once
// Moves its object from one transform's pose to another's: world position, rotation and local
// scale. Without a from, it starts from where the object stood when it first ran (or when
// Begin was called). The destination can be changed at any time.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenTransform : public UITweener {
public:
    Transform* from = nullptr;
    Transform* to = nullptr;

    static TweenTransform* Begin(GameObject& object, float duration, Transform* to);
    static TweenTransform* Begin(GameObject& object, float duration, Transform* from, Transform* to);

protected:
    void OnUpdate(float v, bool isFinished) override;

private:
    void CaptureStart();
    bool captured_ = false;
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startScale_{1.0f};
};

}  // namespace engine
