#pragma once
// Springs a panel's local position towards a target on real time, shifting its clip offset the
// other way so the clipped window stays where it is on the screen (the content scrolls).
// It switches itself off on arrival and calls onFinished.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class SpringPanel : public Component {
public:
    glm::vec3 target{0.0f};
    float strength = 10.0f;
    std::function<void()> onFinished;

    // Finds or adds the spring on a panel object and starts it towards a position.
    static SpringPanel* Begin(GameObject& object, const glm::vec3& position, float strength);
    // Moves the panel by a delta, keeping its clipped window in place.
    static void MovePanel(Transform& panel, const glm::vec3& delta);
    void Update() override;
};

}  // namespace engine
