// Bullet shapes of the primitive and mesh colliders.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Upper limit for a box's collision margin, equal to Bullet's own default.
constexpr float kDefaultMargin = 0.04f;

float MaxAbs(const glm::vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

// A triangle mesh shape that owns its triangles and its seam information.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base class is built first, so mesh.get() is read before the pointer moves into mesh_;
    // the triangles themselves stay where they are. The base builds its search tree right here, so
    // the mesh must already hold all its triangles.
    OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true, true), mesh_(std::move(mesh)) {
        // The shape keeps a pointer to info_, which therefore has to live as long as the shape
        // does.
        btGenerateInternalEdgeInfo(this, &info_);
    }

private:
    std::unique_ptr<btTriangleMesh> mesh_;
    btTriangleInfoMap info_;
};

}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    // Taking absolute values lets a negative size or a mirroring scale still give a valid box.
    glm::vec3 half = glm::abs(size * scale) * 0.5f;
    float smallest = std::min({half.x, half.y, half.z});
    // A box 0.1 thick has a smallest half of 0.05 and gets a margin of 0.01; a unit cube would get
    // 0.1 and is held to 0.04.
    float margin = std::clamp(smallest * 0.2f, 1e-4f, kDefaultMargin);
    // A box with no thickness on some axis is widened to the margin, so the core inside the margin
    // never gets a negative size.
    half = glm::max(half, glm::vec3(margin));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet counts the margin inside the half extents, so changing it leaves the outer size as it
    // was.
    shape->setMargin(margin);
    return shape;
}

void BoxCollider::AppendShapeKey(std::vector<float>& key) const {
    // The leading number differs for each collider kind, so keys of two kinds cannot match. The
    // centre is included although CreateShape does not apply it.
    key.insert(key.end(), {1.0f, size.x, size.y, size.z, center.x, center.y, center.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 1)
    // becomes 1. The lower limit keeps a zero radius from giving an empty shape.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius) * MaxAbs(scale), 1e-4f));
}

void SphereCollider::AppendShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {2.0f, radius, center.x, center.y, center.z});
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    // 0, 1 and 2 mean x, y and z; other values go to the nearest of them.
    int axis = std::clamp(direction, 0, 2);
    glm::vec3 s = glm::abs(scale);
    // The radius follows the larger scale of the two axes across the capsule, since its section
    // must stay round.
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(std::fabs(radius) * across, 1e-4f);
    // height includes both caps, while Bullet wants only the part between them: height 2 with
    // radius 0.5 gives 1. A height below the diameter gives 0, which leaves a sphere.
    float cylinder = std::max(std::fabs(height) * s[axis] - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::AppendShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {3.0f, radius, height, static_cast<float>(direction), center.x, center.y, center.z});
}

namespace {

// The mesh's triangles at a scale, without zero-area ones (they carry no surface and upset the
// seam information); `flat` tells which lie in a plane of constant z.
struct ScaledTriangle {
    glm::vec3 a, b, c;
    bool flat;
};

std::vector<ScaledTriangle> Triangles(const Mesh& mesh, const glm::vec3& scale) {
    std::vector<ScaledTriangle> out;
    const auto& v = mesh.vertices;
    int n = static_cast<int>(v.size());
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& idx = mesh.GetTriangles(s);
        // One or two indices left over at the end of a submesh are ignored.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            int a = idx[i], b = idx[i + 1], c = idx[i + 2];
            // A triangle with an index outside the vertex list is dropped; this must come before
            // the casts to size_t below.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            glm::vec3 pa = v[static_cast<size_t>(a)] * scale, pb = v[static_cast<size_t>(b)] * scale,
                      pc = v[static_cast<size_t>(c)] * scale;
            glm::vec3 cr = glm::cross(pb - pa, pc - pa);
            // The squared cross product is four times the squared area, so this drops areas up to
            // about 5e-10.
            if (glm::dot(cr, cr) <= 1e-18f) continue;
            // Exact comparison works because equal z values times the same scale stay equal.
            out.push_back({pa, pb, pc, pa.z == pb.z && pb.z == pc.z});
        }
    }
    return out;
}

// `only` picks the triangles: negative takes all, 1 the flat ones, 0 the others. The result is
// null when none match.
std::unique_ptr<btCollisionShape> MeshShape(const std::vector<ScaledTriangle>& tris, int only) {
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (const auto& t : tris)
        if (only < 0 || t.flat == (only == 1))
            mesh->addTriangle(btVector3(t.a.x, t.a.y, t.a.z), btVector3(t.b.x, t.b.y, t.b.z),
                              btVector3(t.c.x, t.c.y, t.c.z), false);
    // Leaves before a search tree would be built over no triangles.
    if (mesh->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (!sharedMesh || sharedMesh->vertices.empty()) return nullptr;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The hull takes in every vertex, whether or not a triangle uses it. Passing false puts
        // off the bounds update, so recalcLocalAabb must follow the loop.
        for (auto& p : sharedMesh->vertices) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
        hull->recalcLocalAabb();
        return hull;
    }
    return MeshShape(Triangles(*sharedMesh, scale), -1);
}

// Succeeds only when the mesh has both flat and other triangles, each kind then getting its own
// shape. On an early false, as for a convex collider or a mesh of one kind, neither output is
// touched.
bool MeshCollider::CreateSplitShapes(const glm::vec3& scale, std::unique_ptr<btCollisionShape>& rest,
                                     std::unique_ptr<btCollisionShape>& flat) const {
    if (!sharedMesh || convex) return false;
    auto tris = Triangles(*sharedMesh, scale);
    size_t flatCount = 0;
    for (const auto& t : tris) flatCount += t.flat;
    if (flatCount == 0 || flatCount == tris.size()) return false;
    rest = MeshShape(tris, 0);
    flat = MeshShape(tris, 1);
    return rest && flat;
}

void MeshCollider::AppendShapeKey(std::vector<float>& key) const {
    uintptr_t ptr = reinterpret_cast<uintptr_t>(sharedMesh.get());
    uint64_t version = sharedMesh ? sharedMesh->version() : 0;
    size_t count = sharedMesh ? sharedMesh->vertices.size() : 0;
    float parts[6];
    uint64_t words[3] = {static_cast<uint64_t>(ptr), version, static_cast<uint64_t>(count)};
    // The three 64-bit words are copied bit by bit into six floats; converting them to float would
    // round large values and could make different meshes look alike. These floats are meaningless
    // as numbers.
    std::memcpy(parts, words, sizeof(parts));
    key.push_back(4.0f);
    key.push_back(convex ? 1.0f : 0.0f);
    key.insert(key.end(), parts, parts + 6);
}

}  // namespace engine
