// The polygon terrain: mesh layout, texture coordinates, normals, the collision mesh, the box
// chain, and riding a body over a generated terrain.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/terrain/Polygon.h"

using dirtline::Polygon;
using engine::Mesh;

namespace {

const std::vector<glm::vec2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Calls GenerateMesh directly with the polygon's current texture scales, so a test can change a
// scale or a ShapeData and look at the result without any mesh components.
std::shared_ptr<Mesh> Generate(Polygon& p, const Polygon::ShapeData& d) {
    return p.GenerateMesh(d.GenerateFront, d.GenerateBack, d.GenerateSides, d.Extrude, d.Elevation, true, true,
                          p.FrontUVScale, p.BackUVScale, p.SideUVScale);
}

// Signed area in the xy plane, ignoring z: positive for counter-clockwise corners, negative for
// clockwise. (0,0), (1,0), (1,1) gives 0.5, and swapping the last two gives -0.5.
double Area2D(const Mesh& m, int a, int b, int c) {
    glm::vec3 A = m.vertices[static_cast<size_t>(a)], B = m.vertices[static_cast<size_t>(b)],
              C = m.vertices[static_cast<size_t>(c)];
    return 0.5 * ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x));
}

void ExpectVec(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Member order matters: the log is built before the runtime and destroyed after it, so it catches
// messages from the whole life of the scene, and obj needs rt to exist already.
struct Terrain {
    engine::LogCapture log;  // a polygon without its mesh parts says so
    engine::Runtime rt;
    engine::GameObject* obj = rt.CreateObject("Ground");
    Polygon* poly = nullptr;
    explicit Terrain(std::vector<glm::vec2> points, bool withParts = true) {
        // Points and layer are set after AddComponent but inside the batch, so the polygon's
        // start-up, which builds the meshes and decides by layer whether to warn, sees the final
        // values.
        rt.BeginBatch();
        if (withParts) {
            obj->AddComponent<engine::MeshCollider>();
            obj->AddComponent<engine::MeshFilter>();
            obj->AddComponent<engine::MeshRenderer>();
        }
        poly = obj->AddComponent<Polygon>();
        poly->Points = std::move(points);
        obj->layer = 13;
        rt.EndBatch();
    }
};

}  // namespace

TEST(Polygon, DefaultsAreTheAuthoredOnes) {
    Terrain t({}, false);
    EXPECT_TRUE(t.log.Contains(engine::LogLevel::Warning, "has no mesh collider"));
    const Polygon& p = *t.poly;
    EXPECT_EQ(p.SmoothAngle, 35.0f);
    EXPECT_EQ(p.DrawSpeed, 0.2f);
    EXPECT_EQ(p.DrawDistance, 5.0f);
    EXPECT_EQ(p.FrontUVScale, glm::vec2(0.25f));
    EXPECT_EQ(p.SideUVScale, glm::vec2(0.25f));
    EXPECT_EQ(p.BackUVScale, glm::vec2(0.25f));
    EXPECT_EQ(p.InsertBefore, 0);
    EXPECT_TRUE(p.PolygonMesh.GenerateFront && p.PolygonMesh.GenerateBack && p.PolygonMesh.GenerateSides);
    EXPECT_EQ(p.PolygonCollider.Extrude, 1.0f);
    EXPECT_EQ(p.PolygonCollider.Elevation, 0.5f);
    EXPECT_FALSE(p.HasMesh());
}

// Ridden terrain without its collision mesh is an authoring fault; drawn-only terrain (the
// backdrop, on the default layer) has no collider by design and says nothing about it.
TEST(Polygon, MissingColliderIsReportedOnlyForRiddenLayers) {
    const struct {
        int layer;
        bool warns;
    } cases[] = {{13, true}, {18, true}, {0, false}, {9, false}};
    // A fresh log and runtime for each layer keep a warning from one case from satisfying the
    // next. The filter and renderer are present every time, so only the collider is missing.
    for (const auto& c : cases) {
        engine::LogCapture log;
        engine::Runtime rt;
        engine::GameObject* obj = rt.CreateObject("Backdrop 1");
        rt.BeginBatch();
        obj->AddComponent<engine::MeshFilter>();
        obj->AddComponent<engine::MeshRenderer>();
        obj->AddComponent<Polygon>()->Points = kSquare;
        obj->layer = c.layer;
        rt.EndBatch();
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "has no mesh collider"), c.warns) << "layer " << c.layer;
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "has no mesh to draw")) << "layer " << c.layer;
        EXPECT_TRUE(obj->GetComponent<Polygon>()->HasMesh()) << "layer " << c.layer;
    }
}

TEST(Polygon, UnitSquareCountsWindingsAndHardCorners) {
    Terrain t(kSquare, false);
    auto m = Generate(*t.poly, t.poly->PolygonMesh);
    // 4 front + 4 back + 16 side vertices. The sides hold two rings, near and far, with two copies
    // of each point, so that the edges meeting at a corner can have different normals.
    ASSERT_EQ(m->vertices.size(), 24u);
    ASSERT_EQ(m->subMeshCount(), 2);
    const auto& front = m->GetTriangles(1);
    const auto& rest = m->GetTriangles(0);
    ASSERT_EQ(front.size(), 6u);
    // Submesh 0 takes the back and the sides: 2 back triangles and 4 side quads of 2 triangles, so
    // 6 + 24 indices.
    ASSERT_EQ(rest.size(), 30u);
    // The outline is counter-clockwise, yet the front triangles must come out clockwise, which is
    // what the negative area checks.
    for (size_t i = 0; i < 6; i += 3) EXPECT_LT(Area2D(*m, front[i], front[i + 1], front[i + 2]), 0.0);
    // Back face: the front triangles reversed and moved to the back block.
    for (size_t i = 0; i < 6; i += 3) {
        // Swapping the first and last index turns the winding round, so the back faces the other
        // way. The offset 4 skips the front block: a front triangle (0, 2, 1) would become (5, 6,
        // 4).
        EXPECT_EQ(rest[i], front[i + 2] + 4);
        EXPECT_EQ(rest[i + 2], front[i] + 4);
    }
    // Depths and the side quad of the closing edge 3 -> 0 (counter-clockwise order).
    EXPECT_EQ(m->vertices[0].z, -0.5f);
    EXPECT_EQ(m->vertices[4].z, 0.5f);
    // The side block starts after the 4 front and 4 back vertices. In the near ring point i has
    // its incoming copy at s + 2i and its outgoing copy at s + 2i + 1; the far ring repeats this 8
    // further on.
    const int s = 8;
    std::vector<int> firstQuad(rest.begin() + 6, rest.begin() + 12);
    // Edge 3 -> 0 joins the outgoing copy of point 3 (s + 7 near, s + 15 far) to the incoming copy
    // of point 0 (s near, s + 8 far).
    EXPECT_EQ(firstQuad, (std::vector<int>{s + 7, s, s + 15, s, s + 8, s + 15}));
    // Normals: front, back, and at point 0 the left edge's and the bottom edge's outward normals.
    ExpectVec(m->normals[0], {0, 0, -1}, "front");
    ExpectVec(m->normals[4], {0, 0, 1}, "back");
    // The corners turn by 90 degrees, well over the smooth angle of 35, so the two copies of a
    // point keep the normals of their own edges.
    ExpectVec(m->normals[s], {-1, 0, 0}, "incoming copy of point 0");
    ExpectVec(m->normals[s + 1], {0, -1, 0}, "outgoing copy of point 0");
    ExpectVec(m->normals[s + 8 + 2], {0, -1, 0}, "far ring, incoming copy of point 1");
    ExpectVec(m->normals[s + 8 + 3], {1, 0, 0}, "far ring, outgoing copy of point 1");
    EXPECT_EQ(m->bounds().min(), glm::vec3(0, 0, -0.5f));
    EXPECT_EQ(m->bounds().max(), glm::vec3(1, 1, 0.5f));
}

TEST(Polygon, ClockwiseSquareKeepsClockwiseFacesAndOutwardNormals) {
    Terrain t({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false);
    auto m = Generate(*t.poly, t.poly->PolygonMesh);
    const auto& front = m->GetTriangles(1);
    ASSERT_EQ(front.size(), 6u);
    for (size_t i = 0; i < 6; i += 3) EXPECT_LT(Area2D(*m, front[i], front[i + 1], front[i + 2]), 0.0);
    const int s = 8;
    std::vector<int> firstQuad(m->GetTriangles(0).begin() + 6, m->GetTriangles(0).begin() + 12);
    // The same four vertices as for the counter-clockwise square, with the last two indices of
    // each triangle swapped. Without that swap the sides of a clockwise outline would face
    // inwards.
    EXPECT_EQ(firstQuad, (std::vector<int>{s + 7, s + 15, s, s, s + 15, s + 8}));
    // Point 0 = (0, 0): arriving from (1, 0) along the bottom, leaving up the left edge.
    ExpectVec(m->normals[s], {0, -1, 0}, "incoming");
    ExpectVec(m->normals[s + 1], {-1, 0, 0}, "outgoing");
}

TEST(Polygon, SmoothAngleDecidesSharedOrSplitCornerNormals) {
    // The two bends lie on either side of the default smooth angle of 35 degrees, so one corner
    // must blend and the other must split.
    for (float bend : {20.0f, 40.0f}) {
        float r = glm::radians(bend);
        // Clockwise strip whose top runs right, then bends down by `bend` at point 1.
        Terrain t({{0, 0}, {5, 0}, {5 + 5 * std::cos(r), -5 * std::sin(r)}, {10, -8}, {0, -8}}, false);
        auto m = Generate(*t.poly, t.poly->PolygonMesh);
        // Five points give 5 front and 5 back vertices, so the sides start at 10, and s + 2 and s
        // + 3 are the incoming and outgoing copies of point 1.
        const int s = 10;
        glm::vec3 in = m->normals[s + 2], out = m->normals[s + 3];
        if (bend < 35.0f) {
            ExpectVec(in, out, "smooth corner");
            // The edge normals are (0, 1) and (sin r, cos r), and their normalised sum points
            // halfway between them. For 20 degrees that is (sin 10, cos 10), about (0.174, 0.985).
            ExpectVec(in, {std::sin(r / 2), std::cos(r / 2), 0}, "the average of the two edge normals");
        } else {
            ExpectVec(in, {0, 1, 0}, "incoming edge normal");
            ExpectVec(out, {std::sin(r), std::cos(r), 0}, "outgoing edge normal");
        }
    }
}

TEST(Polygon, SideTextureRunsOnceAroundFromPointZero) {
    Terrain t(kSquare, false);
    t.poly->SideUVScale = {0.5f, 0.25f};
    auto m = Generate(*t.poly, t.poly->PolygonMesh);
    const int s = 8;
    // v is the distance travelled along the outline times scale.y. Point 0 is the seam: its
    // incoming copy ends at 4 * 0.25 = 1 while its outgoing copy starts at 0. With one shared
    // value the closing edge would run the texture backwards from 0.75 to 0.
    EXPECT_FLOAT_EQ(m->uv[s].y, 0.25f * 4.0f) << "incoming copy of point 0: the full perimeter";
    EXPECT_FLOAT_EQ(m->uv[s + 1].y, 0.0f);
    EXPECT_FLOAT_EQ(m->uv[s + 6].y, 0.25f * 3.0f);
    EXPECT_FLOAT_EQ(m->uv[s + 7].y, 0.25f * 3.0f);
    EXPECT_FLOAT_EQ(m->uv[s].x, 0.0f);
    EXPECT_FLOAT_EQ(m->uv[s + 8].x, -1.0f * 0.5f) << "far ring: u = -extrude * scale.x";
    // Front and back coordinates of point 2 = (1, 1).
    t.poly->BackUVScale = {2.0f, 3.0f};
    m = Generate(*t.poly, t.poly->PolygonMesh);
    EXPECT_EQ(m->uv[2], glm::vec2(0.25f, 0.25f));
    // The two back scales differ so that the test shows which one multiplies x: u is minus x times
    // the second component, -1 * 3.
    EXPECT_EQ(m->uv[4 + 1], glm::vec2(-1.0f * 3.0f, 0.0f)) << "point 1 = (1, 0) on the back";
}

TEST(Polygon, FrontOffMovesTheBackBlockToTheStart) {
    Terrain t(kSquare, false);
    Polygon::ShapeData d;
    d.GenerateFront = false;
    auto m = Generate(*t.poly, d);
    // 4 back + 16 side vertices. Submesh 1 stays in place but empty, so the submesh numbers mean
    // the same with or without a front.
    EXPECT_EQ(m->vertices.size(), 20u);
    EXPECT_TRUE(m->GetTriangles(1).empty());
    EXPECT_EQ(m->vertices[0].z, 0.5f);
    const auto& rest = m->GetTriangles(0);
    for (size_t i = 0; i < 6; ++i) EXPECT_LT(rest[i], 4);
    EXPECT_EQ(rest[6], 4 + 7) << "sides start right after the back block";
}

TEST(Polygon, FewPointsGiveEmptyOrSideOnlyMeshes) {
    Terrain none({}, false);
    auto m = Generate(*none.poly, none.poly->PolygonMesh);
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_TRUE(m->vertices.empty());
    Terrain two({{0, 0}, {3, 0}}, false);
    m = Generate(*two.poly, two.poly->PolygonMesh);
    // Two points make no face but still two edges, 0 -> 1 and the closing 1 -> 0. The 8 side
    // vertices are 2 points * 2 copies * 2 rings.
    EXPECT_EQ(m->vertices.size(), 2u + 2u + 8u);
    EXPECT_TRUE(m->GetTriangles(1).empty());
    EXPECT_EQ(m->GetTriangles(0).size(), 2u * 6u) << "two side quads, no faces";
    Terrain bowtie({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false);
    m = Generate(*bowtie.poly, bowtie.poly->PolygonMesh);
    // The outline crosses itself, so only the array sizes are checked, not the triangles: every
    // vertex must still have its normal.
    EXPECT_EQ(m->vertices.size(), 24u);
    EXPECT_EQ(m->normals.size(), 24u);
}

TEST(Polygon, SceneStartBuildsBothMeshesAndTheCollisionMeshUsesUnitTextureScale) {
    Terrain t(kSquare);
    auto* collider = t.obj->GetComponent<engine::MeshCollider>();
    auto* filter = t.obj->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(collider->sharedMesh);
    ASSERT_TRUE(filter->sharedMesh);
    EXPECT_TRUE(t.poly->HasMesh());
    // Point 2 is (1, 1), so its front coordinates equal the scale used: 1 for the collision mesh,
    // the default 0.25 for the drawn one.
    EXPECT_EQ(collider->sharedMesh->uv[2], glm::vec2(1, 1));
    EXPECT_EQ(filter->sharedMesh->uv[2], glm::vec2(0.25f, 0.25f));
    EXPECT_FLOAT_EQ(collider->sharedMesh->uv[8].y, 4.0f);
    // Holding the old mesh keeps it alive, so a new mesh cannot land at the same address and make
    // the comparison below misleading.
    auto before = collider->sharedMesh;
    t.poly->PolygonCollider.Extrude = 3.0f;
    t.poly->UpdateComponents();
    EXPECT_NE(collider->sharedMesh, before) << "each call makes new meshes";
    // The front lies at -Elevation and the back at Extrude - Elevation, here 3 - 0.5.
    EXPECT_EQ(collider->sharedMesh->bounds().max().z, 2.5f);
}

TEST(Polygon, BoxChainHasOneBoxPerEdgePlacedAlongIt) {
    Terrain t({{0, 0}, {2, 0}, {2, -1}}, false);
    t.obj->transform().SetPosition({10, 5, 1});
    t.poly->GenerateColliders();
    ASSERT_TRUE(t.poly->polyColliders);
    EXPECT_EQ(t.poly->polyColliders->name, "polyColliders");
    EXPECT_EQ(t.poly->polyColliders->transform().parent(), &t.obj->transform());
    auto boxes = t.poly->polyColliders->GetComponentsInChildren<engine::BoxCollider>();
    ASSERT_EQ(boxes.size(), 3u);
    engine::BoxCollider* first = boxes[0];
    engine::Transform& bt = first->transform();
    EXPECT_EQ(first->gameObject().name, "boxCollider");
    EXPECT_EQ(first->gameObject().layer, 13);
    // The first edge runs from (0, 0) to (2, 0), so its midpoint is (1, 0). Adding the object's
    // position (10, 5, 1) and moving forward by the elevation of 0.5 gives this point.
    ExpectVec(bt.position(), {11, 5, 0.5f}, "midpoint, front depth");
    // The box's local y axis runs along the edge. Turning it by 270 degrees, the same as -90,
    // points local y to the right and local x down.
    EXPECT_NEAR(bt.eulerAngles().z, 270.0f, 1e-3f);
    EXPECT_EQ(first->size, glm::vec3(0.5f, 2.0f, 1.0f));
    // Half the thickness along local x puts the edge on the surface of the box instead of in its
    // middle; half the depth along z starts the box at the front plane.
    EXPECT_EQ(first->center, glm::vec3(0.25f, 0.0f, 0.5f));
    // The box lies on the right-hand side of the edge (below a rightward top edge).
    t.rt.Service<engine::PhysicsWorld>().SyncTransforms();
    // These limits follow from the values above: x is 11 plus or minus half the length, y goes 0.5
    // down from the edge at 5, and z goes 1 back from 0.5.
    engine::Bounds b = first->bounds();
    EXPECT_NEAR(b.min().x, 10.0f, 1e-3f);
    EXPECT_NEAR(b.max().x, 12.0f, 1e-3f);
    EXPECT_NEAR(b.min().y, 4.5f, 1e-3f);
    EXPECT_NEAR(b.max().y, 5.0f, 1e-3f);
    EXPECT_NEAR(b.min().z, 0.5f, 1e-3f);
    EXPECT_NEAR(b.max().z, 1.5f, 1e-3f);
    // Regenerating replaces the chain; a one-point polygon leaves only the empty container.
    t.poly->Points = {{0, 0}};
    t.poly->GenerateColliders();
    EXPECT_TRUE(t.poly->polyColliders->GetComponentsInChildren<engine::BoxCollider>().empty());
    // This searches the whole runtime, so old boxes that were only detached from the container
    // would be found here.
    EXPECT_EQ(t.rt.FindObjectsOfType<engine::BoxCollider>().size(), 0u);
}

TEST(Polygon, BodyRidesOverTheGeneratedTerrainAndWheelRaysSeeIt) {
    // A long clockwise ground strip with a bump: top from (0, 0) to (60, 0) with a rise at 30.
    std::vector<glm::vec2> pts{{0, -5}, {0, 0}};
    // The bump peaks at 0.6 where x is 30 and has fallen to about 0.17 at 25 and 35, so the rest
    // of the strip is nearly flat.
    for (int i = 1; i <= 60; ++i) {
        float x = static_cast<float>(i);
        pts.push_back({x, 0.6f * std::exp(-(x - 30) * (x - 30) / 20.0f)});
    }
    pts.push_back({60, -5});
    Terrain t(pts);
    engine::Runtime& rt = t.rt;
    // A bike-like body: one rigid body whose two sphere wheels are colliders on child objects.
    auto* bike = rt.CreateObject("bike");
    bike->layer = 8;
    bike->transform().SetPosition({2, 0.6f, 0});
    // No force drives the body, so it must cross on its starting speed. Minimum makes a contact
    // use the lower friction of the two materials, whatever the ground has.
    auto slick = std::make_shared<engine::PhysicMaterial>("tyre");
    slick->dynamicFriction = 0.02f;
    slick->frictionCombine = engine::PhysicMaterialCombine::Minimum;
    for (float dx : {-0.5f, 0.5f}) {
        auto* wheel = rt.CreateObject(dx < 0 ? "RearWheel" : "FrontWheel", &bike->transform());
        wheel->layer = 8;
        wheel->transform().SetLocalPosition({dx, 0, 0});
        auto* sphere = wheel->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.35f;
        sphere->sharedMaterial = slick;
    }
    auto* body = bike->AddComponent<engine::Rigidbody>();
    // Only rotation about z stays free, so the body can pitch over the bump but cannot drift or
    // tip out of the plane.
    body->constraints = engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                        engine::RigidbodyConstraints::FreezeRotationY;
    body->velocity = {12, 0, 0};
    rt.RunFrames(1);
    // The ground is on layer 13. The first mask has bits 9, 13 and 18 set and must hit; 512 is bit
    // 9 alone and must miss. At z = -0.5 the ray runs exactly along the ground's front edge.
    EXPECT_TRUE(engine::Physics::Raycast({5, 2, -0.5f}, {0, -1, 0}, 3.0f, 270848)) << "rays at the front plane";
    EXPECT_FALSE(engine::Physics::Raycast({5, 2, -0.5f}, {0, -1, 0}, 3.0f, 512));
    // A ray across the depth meets the front face.
    engine::RaycastHit face;
    ASSERT_TRUE(engine::Physics::Raycast({5, -2, -3}, {0, 0, 1}, face, 5.0f, 1 << 13));
    // The ray starts at z = -3 and the front face is at -0.5, and y = -2 lies within the ground's
    // height.
    EXPECT_NEAR(face.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(face.normal.z, -1.0f, 1e-4f);
    float highest = 0.0f;
    // 48 units at 12 a second take about 4 seconds, or 240 frames at 60 a second, so 480 leaves
    // room for lost speed. Stopping at 50 keeps the body off the strip's end at 60.
    for (int f = 0; f < 480 && body->position().x < 50; ++f) {
        rt.RunFrames(1);
        if (body->position().x > 25 && body->position().x < 35) highest = std::max(highest, body->position().y);
        // On flat ground the wheel centres ride at their radius, 0.35, so 0.3 leaves 0.05 for
        // contact overlap.
        ASSERT_GT(body->position().y, 0.3f) << "never sinks into the ground";
    }
    EXPECT_GE(body->position().x, 50.0f) << "rolled across the whole strip";
    // On top of the bump the centre is near 0.6 + 0.35 = 0.95, a height the flat parts cannot
    // give.
    EXPECT_GT(highest, 0.9f) << "went over the bump";
}
