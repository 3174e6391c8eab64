#pragma once
// Keeps the shadow distance just past the rider in a level: every frame the distance from
// "Main Camera" to "2. Player" plus 100. On the lowest graphics quality there are no shadows
// at all (distance 0), which spares the shadow pass on slow machines.
#include "engine/core/Engine.h"

namespace dirtline {

class ShadowDistanceAdjuster : public engine::Component {
public:
    engine::Transform* cameraTransform = nullptr;
    engine::Transform* playerTransform = nullptr;

    ShadowDistanceAdjuster() : ShadowDistanceAdjuster("2. Player") {}

    // The shadow distance for a camera this far from what it follows, at a graphics quality
    // (1 low, 2 medium, 3 high; other values count as high).
    static float DistanceFor(float cameraToTarget, int graphicsQuality);

protected:
    // Follows the object of that name when playerTransform is not set.
    explicit ShadowDistanceAdjuster(const char* followedName) : followedName_(followedName) {}

private:
    void Start() override;
    void Update() override;
    const char* followedName_;
};

}  // namespace dirtline
