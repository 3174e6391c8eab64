#pragma once
// Collision of a convex shape (box, sphere, capsule) with a triangle mesh: Bullet's own test of
// each triangle near the shape, skipping first the triangles that lie clearly farther from the
// shape than a contact can be kept at. A fallen limb on the ground overlaps many triangles in
// its bounding box while it can only touch a few; the full test of each one is most of what
// a ragdoll costs.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

namespace engine {

class ConvexMeshAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    // The world steps discretely; no time of impact is asked for.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Whether a triangle (in the frame of the shape's bounding box, centred) lies farther than
    // pad from a box of these half extents along some separating axis.
    static bool Apart(const btVector3 tri[3], const btVector3& half, btScalar pad);

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // The dispatcher's pool of algorithms, with room for this one.
    static btDefaultCollisionConstructionInfo PoolInfo() {
        btDefaultCollisionConstructionInfo info;
        info.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(ConvexMeshAlgorithm));
        return info;
    }

    // Puts the algorithm in place for every convex shape the colliders make against meshes.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& func, CreateFunc& swappedFunc);

private:
    // What a shape that only senses (a trigger) finds: whether it is in a triangle, which one
    // clear contact tells, so the triangles after it need no test.
    struct Sense : public btManifoldResult {
        Sense(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
        bool inside = false;
        void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override;
    };

    // Hands on to Bullet's triangle test only the triangles that may come within reach.
    struct Sieve : public btTriangleCallback {
        btConvexTriangleCallback* inner = nullptr;
        const Sense* sense = nullptr;
        btTransform meshToShape;
        btVector3 center, half;
        btScalar pad = 0;
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override;
    };

    btConvexTriangleCallback inner_;
    Sieve sieve_;
    bool swapped_;
};

}  // namespace engine
