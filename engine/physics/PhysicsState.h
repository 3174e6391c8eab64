#pragma once
// The physics world's shared state: Bullet's world and its parts, gravity, the layer matrix and
// the records of every collider, body and joint, with the rules of what may touch what. The
// world's parts (bodies, contacts, stepping, queries) each work on it.
#include <map>
#include <memory>

#include "engine/physics/ConvexMeshAlgorithm.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsWorld::State {
    btDefaultCollisionConfiguration config{ConvexMeshAlgorithm::PoolInfo()};
    ConvexMeshAlgorithm::CreateFunc convexMesh, meshConvex;  // outlive the dispatcher that uses them
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    glm::vec3 gravity{0.0f, -18.0f, 0.0f};
    uint32_t matrix[32];
    uint32_t nextColliderId = 1, nextBodyId = 1, nextJointId = 1;
    std::map<uint32_t, std::unique_ptr<ColliderRec>> colliders;
    std::map<uint32_t, std::unique_ptr<BodyRec>> bodies;
    std::map<uint32_t, std::unique_ptr<JointRec>> joints;  // by creation order
    bool structureChanged = false;                         // colliders or bodies came or went since the last sync

    State() {
        ConvexMeshAlgorithm::Register(dispatcher, convexMesh, meshConvex);
        for (auto& row : matrix) row = ~0u;
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, 0, 0));
    }

    static bool DynamicBody(const ObjectTag* t) {
        return t->isBodyObject && t->body && t->body->rb && !t->body->rb->isKinematic;
    }

    // Whether two Bullet objects may touch this step (read every step: layers, kinematic and
    // detectCollisions may change at any time).
    bool ObjectsMayTouch(const ObjectTag* a, const ObjectTag* b) const {
        if (a->isBodyObject && a->body->rb && !a->body->rb->detectCollisions) return false;
        if (b->isBodyObject && b->body->rb && !b->body->rb->detectCollisions) return false;
        if (!a->trigger && !b->trigger && !DynamicBody(a) && !DynamicBody(b)) return false;
        return (a->collideMask & b->layerBits) != 0;
    }

    bool CollidersMayTouch(const ColliderRec* a, const ColliderRec* b) const {
        if (!a || !b || !a->placed || !b->placed) return false;
        return (matrix[a->layer()] >> b->layer()) & 1u;
    }

    static ColliderRec* ShapeCollider(const btCollisionShape* s) {
        return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
    }

    // The collider of a contact point or a ray hit on this object (index: the compound child).
    static ColliderRec* Resolve(const ObjectTag* tag, int index) {
        if (!tag) return nullptr;
        if (tag->single) return tag->single;
        if (!tag->body) return nullptr;
        const auto& parts = tag->body->parts;
        if (index >= 0 && static_cast<size_t>(index) < parts.size() && parts[static_cast<size_t>(index)]->shape &&
            !parts[static_cast<size_t>(index)]->shape->isConcave())
            return parts[static_cast<size_t>(index)];
        for (ColliderRec* p : parts)
            if (p->shape && p->shape->isConcave()) return p;
        return parts.size() == 1 ? parts[0] : nullptr;
    }
};

}  // namespace engine
