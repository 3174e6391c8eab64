#pragma once
// Puts the chosen rider look (1 to 6) and bike paint (1 to 10) on a rider model. When its
// scene starts it reads the stored "riderModel" and "bikeModel" (0 or none reads as 1).
#include <functional>

#include "engine/core/Engine.h"

namespace dirtline {

class ModelController : public engine::Component {
public:
    static constexpr int kRiderModels = 6;
    static constexpr int kBikeTextures = 10;

    int modelType = 1;
    int bikeType = 1;
    engine::GameObject* rider = nullptr;  // the rider-and-bike model this dresses
    // How a look and a paint are put on the model; the scene that builds the model sets them.
    std::function<void(engine::GameObject&, int)> applyRiderLook;
    std::function<void(engine::GameObject&, int)> applyBikePaint;
    int appliedModel = 0, appliedBike = 0;  // what is on the model now (0: nothing yet)

    void UpdateModel();
    void UpdateBikeTexture();

private:
    void Start() override;
};

}  // namespace dirtline
