/*
 * Thins out the mesh triangles before Bullet's own convex-triangle test sees them.
 * processCollision finds out which object is the convex one, measures its box and how far a
 * contact can reach, then walks the mesh with sieve_, which passes the remaining triangles to
 * inner_. The manifold belongs to inner_, and the result, the Sense and inner_ all work on that
 * one. For a convex that only senses, a Sense stands in for the caller's result and ends the
 * testing at the first clear contact.
 */
#include "engine/physics/ConvexMeshAlgorithm.h"

#include <new>

namespace engine {

namespace {

// Rounding in the transforms on the way (a level's coordinates run to hundreds of metres).
constexpr btScalar kSlack = btScalar(1e-3);

bool ApartAlong(const btVector3& axis, const btVector3 tri[3], const btVector3& half, btScalar pad) {
    const btScalar len2 = axis.length2();
    // A sliver triangle, or an edge parallel to a box axis, gives a cross product near zero. Such
    // an axis proves nothing, so the triangle is kept.
    if (len2 < btScalar(1e-12)) return false;
    const btScalar p0 = axis.dot(tri[0]), p1 = axis.dot(tri[1]), p2 = axis.dot(tri[2]);
    const btScalar lo = btMin(p0, btMin(p1, p2)), hi = btMax(p0, btMax(p1, p2));
    const btScalar reach = half.dot(axis.absolute()) + pad * btSqrt(len2);
    return lo > reach || hi < -reach;
}

}  // namespace

ConvexMeshAlgorithm::ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), inner_(ci.m_dispatcher1, body0, body1, swapped), swapped_(swapped) {
    // The sieve points into this same object, so an instance must stay at the address it was built
    // at.
    sieve_.inner = &inner_;
}

bool ConvexMeshAlgorithm::Apart(const btVector3 tri[3], const btVector3& half, btScalar pad) {
    for (int k = 0; k < 3; ++k) {
        btVector3 axis(0, 0, 0);
        axis[k] = 1;
        if (ApartAlong(axis, tri, half, pad)) return true;
    }
    const btVector3 edges[3] = {tri[1] - tri[0], tri[2] - tri[1], tri[0] - tri[2]};
    if (ApartAlong(edges[0].cross(edges[1]), tri, half, pad)) return true;
    // The cross products of the x, y and z box axes with each edge, written out without their zero
    // terms. With the three face axes and the triangle's normal they make the 13 axes of a
    // box-triangle separation test.
    for (const btVector3& e : edges) {
        if (ApartAlong(btVector3(0, -e.z(), e.y()), tri, half, pad)) return true;
        if (ApartAlong(btVector3(e.z(), 0, -e.x()), tri, half, pad)) return true;
        if (ApartAlong(btVector3(-e.y(), e.x(), 0), tri, half, pad)) return true;
    }
    return false;
}

// Deeper than rounding can undo when the manifold recomputes the point's distance.
constexpr btScalar kClearlyInside = btScalar(-1e-4);

void ConvexMeshAlgorithm::Sense::addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) {
    btManifoldResult::addContactPoint(normal, point, depth);
    if (depth < kClearlyInside) inside = true;
}

void ConvexMeshAlgorithm::Sieve::processTriangle(btVector3* triangle, int partId, int triangleIndex) {
    // A sensing shape needs one clear contact; the walk over the mesh goes on, but its remaining
    // triangles return here.
    if (sense && sense->inside) return;
    const btVector3 local[3] = {meshToShape(triangle[0]) - center, meshToShape(triangle[1]) - center,
                                meshToShape(triangle[2]) - center};
    if (Apart(local, half, pad)) return;
    // inner_ gets the triangle in mesh space, as the walk delivered it; the local copy serves the
    // test alone.
    inner->processTriangle(triangle, partId, triangleIndex);
}

void ConvexMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
    if (!mesh->getCollisionShape()->isConcave() || !convex->getCollisionShape()->isConvex()) return;
    const auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    const btScalar triangleMargin = concave->getMargin();
    btPersistentManifold* manifold = inner_.m_manifoldPtr;
    result->setPersistentManifold(manifold);
    // A shape of its own object that only senses what it is in (no contact response).
    const bool senses = !convex->m_parent && !convex->getCollisionObject()->hasContactResponse();
    // Takes over the manifold and distance threshold of the caller's result, so both keep points
    // by the same rule.
    Sense sense(body0, body1);
    sense.setPersistentManifold(manifold);
    sense.m_closestPointDistanceThreshold = result->m_closestPointDistanceThreshold;
    sieve_.sense = senses ? &sense : nullptr;
    inner_.setTimeStepAndCounters(triangleMargin, info, convex, mesh, senses ? &sense : result);
    manifold->setBodies(convex->getCollisionObject(), mesh->getCollisionObject());
    // A point is only kept within the breaking threshold of the manifold (the triangle's
    // margin added); a triangle farther than that from the shape's box adds nothing.
    btVector3 lo, hi;
    // Under the identity transform the box is in the shape's own frame and turns with it, which
    // fits a tilted capsule more tightly than a world-aligned box.
    convex->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    sieve_.center = (lo + hi) * btScalar(0.5);
    sieve_.half = (hi - lo) * btScalar(0.5);
    sieve_.meshToShape = convex->getWorldTransform().inverse() * mesh->getWorldTransform();
    sieve_.pad = triangleMargin + manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold +
                 kSlack;
    concave->processAllTriangles(&sieve_, inner_.getAabbMin(), inner_.getAabbMax());
    result->refreshContactPoints();
    // The wrappers last only for this call, so inner_ must not keep pointers to them.
    inner_.clearWrapperData();
}

void ConvexMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (inner_.m_manifoldPtr) manifolds.push_back(inner_.m_manifoldPtr);
}

btCollisionAlgorithm* ConvexMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The pool's elements must be large enough for this class, which is what PoolInfo arranges.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexMeshAlgorithm));
    return new (mem) ConvexMeshAlgorithm(ci, body0, body1, m_swapped);
}

void ConvexMeshAlgorithm::Register(btCollisionDispatcher& dispatcher, CreateFunc& func, CreateFunc& swappedFunc) {
    // The dispatcher looks pairs up by ordered type, so mesh-first pairs need a creator of their
    // own. It stores the pointers, so both creators must outlive it.
    swappedFunc.m_swapped = true;
    for (int convex : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(convex, TRIANGLE_MESH_SHAPE_PROXYTYPE, &func);
        dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, convex, &swappedFunc);
    }
}

}  // namespace engine
