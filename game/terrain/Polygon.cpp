/*
 * Turns a closed 2D contour into a solid with depth, once for drawing and once for collision.
 * Awake runs UpdateComponents, which calls GenerateMesh with each of the two shape option sets and
 * hands the results to the mesh holders. GenerateMesh addresses vertices by computed offsets, so
 * its positions, texture coordinates and normals must all be appended in the same block order.
 * GenerateColliders is a separate path that no code here runs at start: it lays one box per
 * contour edge through createBoxCollider.
 */
#include "game/terrain/Polygon.h"

#include <cmath>

#include "engine/geometry/Triangulator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"

namespace dirtline {
namespace {

constexpr int kGroundLayer = 13;     // the layer the crash checks treat as ground
constexpr int kManualPadLayer = 18;  // ground on which manuals start quickly

// Terrain on these layers is ridden, so it needs its collision mesh; terrain on any other
// layer (the backdrop's far hills and facings) is only drawn.
bool IsRiddenLayer(int layer) { return layer == kGroundLayer || layer == kManualPadLayer; }

// Unit length, or (0, 0) for a vector of length at most 0.00001.
glm::vec2 Normalized(glm::vec2 v) {
    // The length test avoids a division by zero when two neighbouring points coincide.
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 1e-5f ? v / m : glm::vec2(0.0f);
}

// Unsigned angle in degrees; 0 when the product of the lengths is below 1e-15.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio for parallel vectors just past 1 or -1, where acos returns NaN,
    // hence the clamp.
    float c = std::fmax(-1.0f, std::fmin(1.0f, glm::dot(a, b) / denominator));
    return std::acos(c) * engine::Mathf::Rad2Deg;
}

}  // namespace

void Polygon::Awake() { UpdateComponents(); }

void Polygon::UpdateComponents() {
    if (auto* collider = GetComponent<engine::MeshCollider>()) {
        // Both meshes share Points and SmoothAngle and differ only in their shape options and
        // texture scales, so the collision solid can be given another depth than the drawn one.
        collider->sharedMesh =
            GenerateMesh(PolygonCollider.GenerateFront, PolygonCollider.GenerateBack, PolygonCollider.GenerateSides,
                         PolygonCollider.Extrude, PolygonCollider.Elevation, true, true, glm::vec2(1.0f),
                         glm::vec2(1.0f), glm::vec2(1.0f));
    } else if (IsRiddenLayer(gameObject().layer)) {
        LogWarning("terrain object \"" + gameObject().name + "\" has no mesh collider");
    }
    if (auto* filter = GetComponent<engine::MeshFilter>()) {
        filter->sharedMesh = GenerateMesh(PolygonMesh.GenerateFront, PolygonMesh.GenerateBack, PolygonMesh.GenerateSides,
                                          PolygonMesh.Extrude, PolygonMesh.Elevation, true, true, FrontUVScale,
                                          BackUVScale, SideUVScale);
    } else {
        LogWarning("terrain object \"" + gameObject().name + "\" has no mesh to draw");
    }
}

std::shared_ptr<engine::Mesh> Polygon::GenerateMesh(bool front, bool back, bool sides, float extrude, float elevate,
                                                    bool useNormals, bool useUVS, glm::vec2 frontUVScale,
                                                    glm::vec2 backUVScale, glm::vec2 sideUVScale) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetSubMeshCount(2);
    const int n = static_cast<int>(Points.size());
    // An empty contour yields a mesh with two empty submeshes. Leaving here also keeps the modulo
    // by n below from dividing by zero.
    if (n == 0) return mesh;
    // Wraps the index both ways, so neighbours need no special case: with 4 points, P(-1) is point
    // 3 and P(4) is point 0.
    auto P = [&](int i) { return Points[static_cast<size_t>(((i % n) + n) % n)]; };
    const float nearZ = -elevate, farZ = extrude - elevate;
    // f is the index of the first back vertex and s that of the first side vertex. With 4 points
    // and all parts on, the front takes 0 to 3, the back 4 to 7 and the sides 8 to 23. A part that
    // is switched off takes no room.
    const int f = front ? n : 0;
    const int s = f + (back ? n : 0);

    // Vertices: front block, back block, side block (near ring then far ring, two copies per
    // point: the incoming copy of the edge arriving at the point, then the outgoing copy).
    std::vector<glm::vec3> vertices;
    if (front)
        for (int i = 0; i < n; ++i) vertices.emplace_back(P(i), nearZ);
    if (back)
        for (int i = 0; i < n; ++i) vertices.emplace_back(P(i), farZ);
    if (sides)
        for (float z : {nearZ, farZ})
            for (int i = 0; i < n; ++i) {
                vertices.emplace_back(P(i), z);
                vertices.emplace_back(P(i), z);
            }
    mesh->vertices = vertices;

    // Texture coordinates.
    if (useUVS) {
        std::vector<float> running(static_cast<size_t>(n), 0.0f);
        float perimeter = 0.0f;
        for (int i = 0; i < n; ++i) {
            // Distance along the contour from point 0 to point i, so the side texture runs on from
            // edge to edge without restarting.
            running[static_cast<size_t>(i)] = perimeter;
            perimeter += glm::length(P(i + 1) - P(i));
        }
        std::vector<glm::vec2> uv;
        if (front)
            for (int i = 0; i < n; ++i) uv.emplace_back(P(i).x * frontUVScale.x, P(i).y * frontUVScale.y);
        if (back)
            for (int i = 0; i < n; ++i) {
                glm::vec2 rotated(P(i).y, -P(i).x);  // turned by -90 degrees about z
                // The scale components cross over with the turn: u is -x times backUVScale.y and v
                // is y times backUVScale.x. At scale (0.25, 0.25) the point (4, 2) gets (-1, 0.5).
                uv.emplace_back(rotated.y * backUVScale.y, rotated.x * backUVScale.x);
            }
        if (sides)
            for (float u : {0.0f, -extrude * sideUVScale.x})
                for (int i = 0; i < n; ++i) {
                    float along = sideUVScale.y * running[static_cast<size_t>(i)];
                    // Point 0 both starts and ends the contour. Its incoming copy takes the full
                    // perimeter, otherwise the closing edge would run the texture back to 0. For a
                    // 4 by 1 rectangle at scale 0.25 that edge goes from 2.25 to 2.5.
                    uv.emplace_back(u, i == 0 ? sideUVScale.y * perimeter : along);
                    uv.emplace_back(u, along);
                }
        mesh->uv = uv;
    }

    // Triangles.
    std::vector<int> faces;
    bool ccw = false;
    std::vector<glm::vec2> contour = Points;
    // Must come before the sides and the normals, since both use ccw to decide which way is
    // outward. It works on a copy, so Points keeps its order.
    engine::Triangulator::Triangulate(contour, faces, ccw);  // keeps what it found on a bad contour
    std::vector<int> frontTriangles, backAndSides;
    if (front) frontTriangles = faces;
    if (back)
        for (size_t t = 0; t + 2 < faces.size(); t += 3) {
            // The corners are taken in reverse because the back is seen from the other side. With
            // 4 points and a front, triangle 0, 1, 2 becomes 6, 5, 4.
            backAndSides.push_back(faces[t + 2] + f);
            backAndSides.push_back(faces[t + 1] + f);
            backAndSides.push_back(faces[t] + f);
        }
    if (sides)
        for (int i = 0; i < n; ++i) {
            int j = (i - 1 + n) % n;
            // The edge from j to i uses the outgoing copy of j and the incoming copy of i, on the
            // near (N) and far (F) rings. With 4 points and s = 8, the closing edge (i = 0, j = 3)
            // gives No 15, Ni 8, Fo 23, Fi 16.
            int No = s + 2 * j + 1, Ni = s + 2 * i, Fo = s + 2 * n + 2 * j + 1, Fi = s + 2 * n + 2 * i;
            if (ccw)
                backAndSides.insert(backAndSides.end(), {No, Ni, Fo, Ni, Fi, Fo});
            else
                backAndSides.insert(backAndSides.end(), {No, Fo, Ni, Ni, Fo, Fi});
        }
    mesh->SetTriangles(backAndSides, 0);
    // Set even when the list is empty, so the front keeps submesh 1 and the material order holds.
    mesh->SetTriangles(frontTriangles, 1);

    // Normals: flat faces, and side normals smoothed below SmoothAngle, hard above it.
    if (useNormals) {
        std::vector<glm::vec3> normals;
        if (front) normals.insert(normals.end(), static_cast<size_t>(n), glm::vec3(0, 0, -1));
        if (back) normals.insert(normals.end(), static_cast<size_t>(n), glm::vec3(0, 0, 1));
        if (sides) {
            float smooth = std::cos(SmoothAngle * engine::Mathf::Deg2Rad);
            for (int ring = 0; ring < 2; ++ring)
                for (int i = 0; i < n; ++i) {
                    glm::vec2 p = P(i - 1), c = P(i), q = P(i + 1);
                    glm::vec2 d1 = Normalized(p - c), d2 = Normalized(c - q);
                    // Each normal is the edge's travel direction turned left, which points into a
                    // counterclockwise contour; the ccw branch below flips it outward.
                    glm::vec2 n1 = Normalized(glm::vec2(d1.y, -d1.x)), n2 = Normalized(glm::vec2(d2.y, -d2.x));
                    glm::vec2 a = Normalized(n1 + n2);
                    if (ccw) {
                        n1 = -n1;
                        n2 = -n2;
                        a = -a;
                    }
                    // Compares cosines, so greater means a smaller bend. At 35 degrees the limit
                    // is about 0.82: a 20 degree bend (0.94) shares the averaged normal, a square
                    // corner (0) keeps one normal per edge on its two vertex copies.
                    if (glm::dot(n1, n2) > smooth) {
                        normals.emplace_back(a, 0.0f);
                        normals.emplace_back(a, 0.0f);
                    } else {
                        normals.emplace_back(n1, 0.0f);
                        normals.emplace_back(n2, 0.0f);
                    }
                }
        }
        mesh->normals = normals;
    }
    mesh->RecalculateBounds();
    return mesh;
}

void Polygon::GenerateColliders() {
    if (engine::GameObject* old = engine::GameObject::Find("polyColliders")) runtime().Destroy(old);
    polyColliders = runtime().CreateObject("polyColliders");
    polyColliders->transform().SetParent(&transform(), true);
    const int n = static_cast<int>(Points.size());
    // Fewer than two points make no edge; the new container then stays empty.
    if (n < 2) return;
    for (int i = 0; i + 1 < n; ++i) createBoxCollider(Points[static_cast<size_t>(i)], Points[static_cast<size_t>(i + 1)]);
    createBoxCollider(Points[static_cast<size_t>(n - 1)], Points[0]);
}

void Polygon::createBoxCollider(glm::vec2 from, glm::vec2 to) {
    glm::vec2 d = to - from;
    float theta = AngleBetween(glm::vec3(d, 0.0f), transform().up());
    // AngleBetween has no sign, so the side is read from d.x. An edge pointing to +x gives -90
    // degrees, which turns the box's y axis onto the edge.
    float sign = d.x < 0.0f ? 1.0f : -1.0f;
    engine::GameObject* box = runtime().CreateObject("boxCollider");
    auto* collider = box->AddComponent<engine::BoxCollider>();
    glm::vec3 o = transform().position();
    glm::vec3 mid = ((glm::vec3(from, 0.0f) + o) + (glm::vec3(to, 0.0f) + o)) * 0.5f;
    mid.z = o.z - PolygonMesh.Elevation;
    box->transform().SetPosition(mid);
    box->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, sign * theta));
    // Without a container, as when this is called before GenerateColliders, the box stays
    // unparented.
    if (polyColliders) box->transform().SetParent(&polyColliders->transform(), true);
    collider->size = glm::vec3(0.5f, glm::length(from - to), PolygonMesh.Extrude);
    // The offset puts one face of the box on the edge and its 0.5 thickness to the right of the
    // direction of travel. In z it starts at the front face's depth and reaches back by Extrude.
    collider->center = glm::vec3(0.25f, 0.0f, collider->size.z * 0.5f);
    box->layer = kGroundLayer;
}

bool Polygon::HasMesh() const {
    auto* filter = GetComponent<engine::MeshFilter>();
    return filter && filter->sharedMesh != nullptr;
}

}  // namespace dirtline
