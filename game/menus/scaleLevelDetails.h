#pragma once
// Fits the level select to the screen: the details panels take at most 0.62 of the screen's
// width (they are shrunk to fit, never enlarged, and the list and markers with them), and the
// shown panel is centred at 0.32 of the width. A change of screen width fits them again at
// the end of that frame.
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"

namespace engine {
class UIBoxCollider;
class UIRoot;
}  // namespace engine

namespace dirtline {

class scaleLevelDetails : public engine::Component {
public:
    static constexpr float kWidthShare = 0.62f;
    static constexpr float kCentreShare = 0.32f;

    engine::UIRoot* uiCamera = nullptr;  // converts between the interface and screen pixels
    engine::GameObject* levelDetails1 = nullptr;
    engine::GameObject* levelDetails2 = nullptr;
    engine::GameObject* levelList = nullptr;
    engine::Transform *detailsIn = nullptr, *detailsMiddle = nullptr, *detailsOut = nullptr;
    engine::UIBoxCollider* detailsCollider = nullptr;
    float detailsSize = 0.0f;
    float screenWidth = 0.0f;
    float leftTargetSize = 0.0f;
    float appliedScale = 1.0f;  // the last shrink applied (1: none)

    // The collider's screen rectangle: left, top, right, bottom in pixels, y from the top.
    glm::vec4 BoundsToScreenRect(const engine::UIBoxCollider& collider) const;
    void UpdateScale();

private:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace dirtline
