#pragma once
// Surface friction and bounce of a collider. When two colliders touch, each value is combined
// from both materials; of the two combine modes the one later in the list wins
// (Average < Minimum < Multiply < Maximum). A collider without a material uses the defaults.
// The solver has one friction coefficient per contact: it uses the combined dynamicFriction;
// staticFriction is kept as data.
#include <memory>
#include <string>

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string materialName) : name(std::move(materialName)) {}

    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // Combines two values under the winning mode of the two.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace engine
