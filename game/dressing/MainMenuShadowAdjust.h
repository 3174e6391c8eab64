#pragma once
// The main menu's shadow distance: the distance from "Main Camera" to "Rider Model" plus 100,
// none on the lowest graphics quality (the rule of ShadowDistanceAdjuster).
#include "engine/core/Engine.h"

namespace dirtline {

class MainMenuShadowAdjust : public engine::Component {
public:
    engine::Transform* cameraTransform = nullptr;
    engine::Transform* playerTransform = nullptr;

private:
    void Start() override;
    void Update() override;
};

}  // namespace dirtline
