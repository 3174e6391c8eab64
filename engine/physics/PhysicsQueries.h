/*
 * Bullet drives both callbacks here in two stages: needsCollision looks at an object's tag before
 * its shape is tested, and addSingleResult then turns each reported hit into a collider record and
 * checks that one by itself. RayFilter holds the rules for both stages, and PhysicsQueries.cpp
 * runs the casts and reads the results.
 */
#pragma once
// Ray casts against the world's solid colliders, by layer mask: triggers are never hit, and rays
// along the x-y plane skip the flat-in-z faces of meshes kept apart for them.
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/PhysicsState.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld::Queries {
public:
    explicit Queries(State& state) : world(state.world) {}

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask);
    // Every hit along the ray, nearest first (equal distances in collider creation order).
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                    std::vector<RaycastHit>& out);

private:
    struct RayFilter {
        uint32_t mask;
        bool planar;  // the ray runs parallel to the x-y plane
        bool Accept(const ColliderRec* r) const {
            // Liveness, enabled state and layer are read from the component at the time of the
            // cast, not from what the record or tag stored earlier.
            return r && r->placed && !r->trigger && r->c && Alive(r->c) && r->c->enabled() && (mask >> r->layer()) & 1u;
        }
        bool AcceptObject(const btCollisionObject* o) const {
            auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
            // The layer test is coarse, since layerBits covers all colliders in the object. A body
            // with parts on layers 3 and 5 passes a mask of 1 << 5; a hit on its layer 3 part is
            // then refused by Accept.
            return tag && !tag->trigger && (tag->layerBits & mask) != 0 && !(planar && tag->flatZ);
        }
        ColliderRec* Hit(const btCollisionWorld::LocalRayResult& r) const {
            auto* tag = static_cast<const ObjectTag*>(r.m_collisionObject->getUserPointer());
            int index = -1;
            // Bullet's compound test reports the child's index as the triangle index, with shape
            // part -1. Otherwise the index counts a mesh's triangles and must not pick a part, so
            // -1 is passed on and Resolve looks for the concave part.
            if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
                index = r.m_localShapeInfo->m_triangleIndex;
            ColliderRec* rec = State::Resolve(tag, tag && tag->single ? -1 : index);
            return Accept(rec) ? rec : nullptr;
        }
    };

    struct ClosestRay : btCollisionWorld::RayResultCallback {
        RayFilter filter;
        ColliderRec* hit = nullptr;
        btVector3 normal;
        explicit ClosestRay(RayFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            ColliderRec* rec = filter.Hit(r);
            // Returning the old fraction leaves the ray as long as it was, so a refused collider
            // does not hide what lies behind it.
            if (!rec || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hit = rec;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    struct AllRays : btCollisionWorld::RayResultCallback {
        RayFilter filter;
        struct One {
            float fraction;
            ColliderRec* rec;
            btVector3 normal;
        };
        std::vector<One> hits;
        explicit AllRays(RayFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            ColliderRec* rec = filter.Hit(r);
            if (!rec) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({r.m_hitFraction, rec, n});
            // The fraction stays untouched, so Bullet does not shorten the ray and goes on to
            // report farther hits. One mesh can add several entries, one for each triangle
            // crossed.
            return m_closestHitFraction;
        }
    };

    btDiscreteDynamicsWorld& world;
};

}  // namespace engine
