// Convex shapes against triangle meshes: the triangles skipped as out of reach are never ones
// that could make a contact, and the contacts found are Bullet's own, point for point.
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <gtest/gtest.h>

#include "engine/physics/ConvexMeshAlgorithm.h"

using engine::ConvexMeshAlgorithm;

namespace {

// Bullet's own distance of a convex shape (its margin included) at a pose from a triangle,
// negative when they overlap; nothing when its test gives no answer.
std::optional<btScalar> Distance(const btConvexShape& shape, const btTransform& pose, const btVector3& a,
                                 const btVector3& b, const btVector3& c) {
    btTriangleShape triangle(a, b, c);
    triangle.setMargin(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&shape, &triangle, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose;
    input.m_transformB.setIdentity();
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    if (!out.m_hasResult) return std::nullopt;
    return out.m_distance;
}

// Between a box (no margin) and a triangle; no answer counts as touching.
btScalar BoxTriangleDistance(const btVector3& half, const btVector3 tri[3]) {
    btBoxShape box(half);
    box.setMargin(0);
    return Distance(box, btTransform::getIdentity(), tri[0], tri[1], tri[2]).value_or(btScalar(-1));
}

TEST(ConvexMeshAlgorithm, SkipsOnlyTrianglesBeyondReach) {
    const btVector3 half(0.5f, 0.5f, 0.5f);
    const btScalar pad = 0.1f;
    const btVector3 n = btVector3(1, 1, 1).normalized();
    auto tilted = [&](btScalar along) {  // a wide triangle square to the box's corner diagonal
        btVector3 c = n * along, u = btVector3(1, -1, 0).normalized() * 3, v = n.cross(u);
        return std::vector<btVector3>{c + u, c - u * 0.5f + v * 3, c - u * 0.5f - v * 3};
    };
    struct Case {
        const char* what;
        std::vector<btVector3> tri;
        bool apart;
    } cases[] = {
        {"flat, well above", {{-3, 0.7f, -3}, {3, 0.7f, -3}, {0, 0.7f, 3}}, true},
        {"flat, within the pad", {{-3, 0.55f, -3}, {3, 0.55f, -3}, {0, 0.55f, 3}}, false},
        {"through the middle", {{-3, 0, -3}, {3, 0, -3}, {0, 0.1f, 3}}, false},
        {"off to one side", {{2, -1, -1}, {2, 1, -1}, {2, 0, 1}}, true},
        {"beyond the corner", tilted(0.866f + 0.15f), true},
        {"reaching the corner", tilted(0.866f + 0.05f), false},
    };
    for (const Case& c : cases) {
        const btVector3 tri[3] = {c.tri[0], c.tri[1], c.tri[2]};
        EXPECT_EQ(ConvexMeshAlgorithm::Apart(tri, half, pad), c.apart) << c.what;
    }
}

TEST(ConvexMeshAlgorithm, NeverSkipsATriangleWithinReach) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-1.0f, 1.0f), size(0.05f, 0.6f), pad(0.0f, 0.1f);
    int skipped = 0, near = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 half(size(rng), size(rng), size(rng));
        btVector3 tri[3];
        const btVector3 c(pos(rng), pos(rng), pos(rng));
        for (btVector3& v : tri) v = c + btVector3(pos(rng), pos(rng), pos(rng)) * 0.5f;
        const btScalar p = pad(rng);
        const btScalar d = BoxTriangleDistance(half, tri);
        if (d <= p) ++near;
        if (!ConvexMeshAlgorithm::Apart(tri, half, p)) continue;
        ++skipped;
        EXPECT_GT(d, p - 1e-5f) << "case " << i;
    }
    // The sample has both kinds, so the check above is not idle.
    EXPECT_GT(skipped, 500);
    EXPECT_GT(near, 500);
}

// A collision world of its own: Bullet's algorithms, or with the convex-mesh one in place.
struct World {
    btDefaultCollisionConfiguration config{ConvexMeshAlgorithm::PoolInfo()};
    ConvexMeshAlgorithm::CreateFunc convexMesh, meshConvex;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btCollisionObject ground, mover;

    World(bool sieve, btCollisionShape* groundShape, btCollisionShape* moverShape, bool senses = false) {
        if (sieve) ConvexMeshAlgorithm::Register(dispatcher, convexMesh, meshConvex);
        ground.setCollisionShape(groundShape);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        mover.setCollisionShape(moverShape);
        if (senses) mover.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(&ground);
        world.addCollisionObject(&mover);
    }
    ~World() {
        world.removeCollisionObject(&mover);
        world.removeCollisionObject(&ground);
    }
};

// The mover's pose at a step of its sweep across the ground, at changing heights and turns
// (so manifolds carry points over from step to step as well).
btTransform Sweep(int step) {
    const float t = static_cast<float>(step) * 0.013f;
    return btTransform(btQuaternion(btVector3(0.3f, 1, 0.5f).normalized(), 2.1f * t),
                       btVector3(-2.5f + t, 0.05f + 0.25f * std::sin(5 * t), 0.4f * std::cos(3 * t)));
}

bool Inside(const btCollisionDispatcher& d) {
    for (int m = 0; m < d.getNumManifolds(); ++m) {
        const btPersistentManifold* pm = const_cast<btCollisionDispatcher&>(d).getManifoldByIndexInternal(m);
        for (int p = 0; p < pm->getNumContacts(); ++p)
            if (pm->getContactPoint(p).getDistance() <= 0) return true;
    }
    return false;
}

// Rolling ground of small triangles, every one leaning its own way.
std::unique_ptr<btTriangleMesh> BumpyGround(std::vector<std::array<btVector3, 3>>* triangles = nullptr) {
    auto mesh = std::make_unique<btTriangleMesh>();
    auto h = [](float x, float z) { return 0.15f * std::sin(2.3f * x) * std::cos(1.7f * z) + 0.05f * x; };
    for (float x = -3; x < 3; x += 0.25f)
        for (float z = -1; z < 1; z += 0.25f) {
            btVector3 a(x, h(x, z), z), b(x + 0.25f, h(x + 0.25f, z), z), c(x, h(x, z + 0.25f), z + 0.25f),
                d(x + 0.25f, h(x + 0.25f, z + 0.25f), z + 0.25f);
            mesh->addTriangle(a, c, b);
            mesh->addTriangle(b, c, d);
            if (triangles) triangles->insert(triangles->end(), {{a, c, b}, {b, c, d}});
        }
    return mesh;
}

TEST(ConvexMeshAlgorithm, FindsBulletsOwnContactsPointForPoint) {
    auto mesh = BumpyGround();
    btBvhTriangleMeshShape groundShape(mesh.get(), true);
    btBoxShape box(btVector3(0.3f, 0.1f, 0.2f));
    box.setMargin(0.02f);
    btSphereShape ball(0.15f);
    btCapsuleShape capsule(0.07f, 0.3f);
    btCapsuleShapeZ lying(0.05f, 0.5f);
    for (btCollisionShape* shape : std::initializer_list<btCollisionShape*>{&box, &ball, &capsule, &lying}) {
        World plain(false, &groundShape, shape), sieved(true, &groundShape, shape);
        int points = 0, apartSteps = 0;
        for (int step = 0; step < 400; ++step) {
            for (World* w : {&plain, &sieved}) {
                w->mover.setWorldTransform(Sweep(step));
                w->world.performDiscreteCollisionDetection();
            }
            ASSERT_EQ(plain.dispatcher.getNumManifolds(), sieved.dispatcher.getNumManifolds());
            int here = 0;
            for (int m = 0; m < plain.dispatcher.getNumManifolds(); ++m) {
                const btPersistentManifold* a = plain.dispatcher.getManifoldByIndexInternal(m);
                const btPersistentManifold* b = sieved.dispatcher.getManifoldByIndexInternal(m);
                ASSERT_EQ(a->getNumContacts(), b->getNumContacts()) << "step " << step;
                for (int p = 0; p < a->getNumContacts(); ++p) {
                    const btManifoldPoint &pa = a->getContactPoint(p), &pb = b->getContactPoint(p);
                    EXPECT_EQ(pa.getDistance(), pb.getDistance()) << "step " << step;
                    EXPECT_EQ(pa.m_positionWorldOnB, pb.m_positionWorldOnB) << "step " << step;
                    EXPECT_EQ(pa.m_normalWorldOnB, pb.m_normalWorldOnB) << "step " << step;
                    EXPECT_EQ(pa.m_index1, pb.m_index1) << "step " << step;
                }
                here += a->getNumContacts();
            }
            points += here;
            if (here == 0) ++apartSteps;
        }
        // The sweep both touches and clears the ground.
        EXPECT_GT(points, 100);
        EXPECT_GT(apartSteps, 20);
    }
}

btScalar DistanceTo(const btConvexShape& shape, const btTransform& pose, const std::array<btVector3, 3>& t) {
    return Distance(shape, pose, t[0], t[1], t[2]).value_or(btScalar(BT_LARGE_FLOAT));
}

// A trigger only needs to know whether it is in the ground: it stops at the first triangle it
// is clearly in. It is in whenever Bullet's full test says so, and then truly in a triangle
// (the full test can lose that point to a shallower one nearby, the stop cannot).
TEST(ConvexMeshAlgorithm, ATriggerIsInTheGroundWhenItIsInATriangle) {
    std::vector<std::array<btVector3, 3>> triangles;
    auto mesh = BumpyGround(&triangles);
    btBvhTriangleMeshShape groundShape(mesh.get(), true);
    btBoxShape box(btVector3(0.4f, 0.05f, 0.2f));
    btSphereShape ball(0.12f);
    for (btConvexShape* shape : std::initializer_list<btConvexShape*>{&box, &ball}) {
        World plain(false, &groundShape, shape, true), sieved(true, &groundShape, shape, true);
        int inside = 0, fewer = 0;
        for (int step = 0; step < 400; ++step) {
            for (World* w : {&plain, &sieved}) {
                w->mover.setWorldTransform(Sweep(step));
                w->world.performDiscreteCollisionDetection();
            }
            const bool in = Inside(sieved.dispatcher);
            if (Inside(plain.dispatcher)) {
                EXPECT_TRUE(in) << "step " << step;
            }
            const btPersistentManifold* m = sieved.dispatcher.getManifoldByIndexInternal(0);
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > 0) continue;
                EXPECT_LT(DistanceTo(*shape, Sweep(step), triangles.at(static_cast<size_t>(pt.m_index1))), 0)
                    << "step " << step;
            }
            inside += in;
            fewer += m->getNumContacts() < plain.dispatcher.getManifoldByIndexInternal(0)->getNumContacts();
        }
        EXPECT_GT(inside, 50);
        EXPECT_LT(inside, 350);
        EXPECT_GT(fewer, 0);  // it did stop early
    }
}

}  // namespace
