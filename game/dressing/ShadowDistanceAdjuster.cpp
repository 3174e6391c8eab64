/*
 * Start looks up by name whichever transform was not already set, and Update then writes the
 * shared shadow distance from the gap between the two. While either is missing, Update leaves the
 * setting as it was.
 */
#include "game/dressing/ShadowDistanceAdjuster.h"

#include <glm/geometric.hpp>

#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {
constexpr float beyondTarget = 100.0f;
constexpr int lowQuality = 1;
}  // namespace

float ShadowDistanceAdjuster::DistanceFor(float cameraToTarget, int graphicsQuality) {
    // A camera 12 units away gives 112 at quality 3, which is also assumed when none is stored,
    // and 0 at quality 1.
    return graphicsQuality == lowQuality ? 0.0f : cameraToTarget + beyondTarget;
}

void ShadowDistanceAdjuster::Start() {
    if (!cameraTransform)
        if (engine::GameObject* o = engine::GameObject::Find("Main Camera")) cameraTransform = &o->transform();
    if (!playerTransform)
        if (engine::GameObject* o = engine::GameObject::Find(followedName_)) playerTransform = &o->transform();
}

void ShadowDistanceAdjuster::Update() {
    if (!cameraTransform || !playerTransform) return;
    const float d = glm::distance(cameraTransform->position(), playerTransform->position());
    engine::QualitySettings::shadowDistance = DistanceFor(d, engine::PlayerPrefs::GetInt(StorageKeys::graphicsQuality, 3));
}

}  // namespace dirtline
