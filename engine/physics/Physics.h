#pragma once
// The physics world of the running game (Runtime::Current()), as scripts use it: gravity, which
// layers collide, and ray casts. Settings belong to the running runtime's PhysicsWorld.
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

struct Physics {
    static constexpr int kDefaultRaycastLayers = -1;  // every layer

    // Gravity in m/s² for every body with useGravity; (0, -18, 0) until changed.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // Whether colliders on layers a and b pass through each other. Takes effect at the next step,
    // also for pairs that already touch.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Casts a ray from origin along direction (normalised here; distances are along the ray)
    // for at most maxDistance, against colliders whose object's layer is in layerMask. Trigger
    // colliders are never hit. Returns whether something was hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1e30f,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
