#pragma once
// The player: "2. Player" with the rider and the bike below it, every part the riding, trick,
// crash, camera, shadow and sound code finds by name, the riding body, the wheel colliders,
// the ragdoll (bodies, colliders, joints), the look drawn from primitive solids, and the
// animation player "riderAndBike" with every clip of content/animations.
//
//   2. Player                        riding body; wheel controls, pegs, tyres, grind detectors
//     riderAndBike                   the animation player; spun and turned by the tricks
//       Bike                         bike model: SteeringAxis / Bars (front end), Frame (rear)
//       Rider                        detached on a crash
//         PlacementControl
//           HipControl               rider root bone; the ragdoll from here down
//     bike_mdl:FrontWheelControl, bike_mdl:RearWheelControl, handlebar_collider
//     Blob Shadow Projector (Rider), Air Pump Trail, Ground Pump Trail
//
// Rig space: +x along the ride, +y up, +z away from the camera; the origin lies between the
// axles, which sit kRigWheelRadius above the ground.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Material;
}

namespace dirtline {

inline constexpr float kRigWheelRadius = 0.3f;
inline constexpr int kRiderLooks = 6;
inline constexpr int kBikePaints = 10;
// Physics layers of the player's own colliders: the rider's limbs never push the bike.
inline constexpr int kBikeLayer = 8;
inline constexpr int kRiderLayer = 10;

// Builds "2. Player" with its axles at startPosition and returns it.
engine::GameObject* BuildPlayerRig(engine::Runtime& runtime, const glm::vec3& startPosition, int riderLook = 1,
                                   int bikePaint = 1);

// Dresses the rider in look 1 to 6 and paints the bike with paint 1 to 10 ("Bike texs/bike_mat_N");
// other numbers change nothing.
void ApplyRiderLook(engine::GameObject& player, int look);
void ApplyBikePaint(engine::GameObject& player, int paint);
std::shared_ptr<engine::Material> BikePaintMaterial(engine::Runtime& runtime, int paint);

// The folder the rider's clips are read from.
std::string AnimationsFolder();

}  // namespace dirtline
