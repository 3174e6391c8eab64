/*
 * Each cast turns the caller's direction into a unit vector, runs Bullet's ray test with one of
 * the header's two callbacks, and converts the stored fractions and normals back into distances,
 * points and unit normals. Raycast keeps the nearest hit; RaycastAll keeps every accepted one and
 * sorts them.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMaxRayDistance = 1.0e5f;
}  // namespace

bool PhysicsWorld::Queries::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                                    float maxDistance, int layerMask) {
    float len = glm::length(direction);
    // Negated comparisons refuse NaN as well as zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    // An infinite maxDistance becomes 100000 here, so the end point stays finite. Hit fractions
    // are scaled by this clamped length: a fraction of 0.25 on a 40-unit ray is a distance of 10.
    float dist = std::min(maxDistance, kMaxRayDistance);
    glm::vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    ClosestRay cb(RayFilter{static_cast<uint32_t>(layerMask), dir.z == 0.0f});
    world.rayTest(from, to, cb);
    if (!cb.hit) return false;
    if (hit) {
        hit->collider = cb.hit->c;
        hit->distance = cb.m_closestHitFraction * dist;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(ToGlm(cb.normal));
    }
    return true;
}

void PhysicsWorld::Queries::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask, std::vector<RaycastHit>& out) {
    out.clear();
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return;
    float dist = std::min(maxDistance, kMaxRayDistance);
    glm::vec3 dir = direction / len;
    AllRays cb(RayFilter{static_cast<uint32_t>(layerMask), dir.z == 0.0f});
    world.rayTest(ToBt(origin), ToBt(origin + dir * dist), cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->id < b.rec->id;
    });
    for (auto& h : cb.hits) {
        RaycastHit r;
        r.collider = h.rec->c;
        r.distance = h.fraction * dist;
        r.point = origin + dir * r.distance;
        r.normal = glm::normalize(ToGlm(h.normal));
        out.push_back(r);
    }
}

}  // namespace engine
