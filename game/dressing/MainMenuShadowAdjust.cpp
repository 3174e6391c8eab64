/*
 * Finds the camera and the rider model at the start, then on each update sets the global shadow
 * distance from the gap between them and the stored graphics quality, taken as 3 when none is
 * stored.
 */
#include "game/dressing/MainMenuShadowAdjust.h"

#include <glm/geometric.hpp>

#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "game/savedata/StorageKeys.h"
#include "game/dressing/ShadowDistanceAdjuster.h"

namespace dirtline {

void MainMenuShadowAdjust::Start() {
    // A transform already set is kept. One whose object isn't found stays null, and Update then
    // leaves the shadow distance untouched.
    if (!cameraTransform)
        if (engine::GameObject* o = engine::GameObject::Find("Main Camera")) cameraTransform = &o->transform();
    if (!playerTransform)
        if (engine::GameObject* o = engine::GameObject::Find("Rider Model")) playerTransform = &o->transform();
}

void MainMenuShadowAdjust::Update() {
    if (!cameraTransform || !playerTransform) return;
    const float d = glm::distance(cameraTransform->position(), playerTransform->position());
    engine::QualitySettings::shadowDistance =
        ShadowDistanceAdjuster::DistanceFor(d, engine::PlayerPrefs::GetInt(StorageKeys::graphicsQuality, 3));
}

}  // namespace dirtline
