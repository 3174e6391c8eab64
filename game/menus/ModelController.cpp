/*
 * Loads the saved bike and rider numbers, then passes each to the callback that dresses the model.
 * The update methods read the public fields, so a new choice is set there first.
 */
#include "game/menus/ModelController.h"

#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

void ModelController::Start() {
    GameData& data = GameData::Main();
    bikeType = data.GetInt(StorageKeys::bikeModel, 0);
    modelType = data.GetInt(StorageKeys::riderModel, 0);
    if (bikeType == 0) bikeType = 1;
    if (modelType == 0) modelType = 1;
    UpdateModel();
    UpdateBikeTexture();
}

void ModelController::UpdateModel() {
    // An out-of-range number leaves both the model and appliedModel as they were.
    if (modelType < 1 || modelType > kRiderModels) return;
    if (rider && applyRiderLook) applyRiderLook(*rider, modelType);
    appliedModel = modelType;
}

void ModelController::UpdateBikeTexture() {
    if (bikeType < 1 || bikeType > kBikeTextures) return;
    if (rider && applyBikePaint) applyBikePaint(*rider, bikeType);
    appliedBike = bikeType;
}

}  // namespace dirtline
