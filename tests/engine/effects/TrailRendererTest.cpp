// The pump trail: points recorded while emitting, aged out after `time`, dropped by Clear(),
// and drawn as a ribbon that narrows and fades towards its old end.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/effects/TrailRenderer.h"

using namespace engine;

namespace {

// Moves its object along +x every frame.
class Mover : public Component {
public:
    float speed = 6.0f;  // 0.1 m a frame at 60 Hz
    void Update() override { transform().Translate({speed * Time::deltaTime, 0, 0}); }
};

struct TrailFixture : ::testing::Test {
    void SetUp() override {
        Time::Reset();
        auto* o = runtime.CreateObject("Air Pump Trail");
        o->AddComponent<Mover>();
        trail = o->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.05f;
        trail->startWidth = 0.4f;
        trail->endWidth = 0.0f;
        trail->startColor = {1, 1, 1, 1};
        trail->endColor = {1, 1, 1, 0};
    }
    Runtime runtime;
    TrailRenderer* trail = nullptr;
};

}  // namespace

TEST_F(TrailFixture, RecordsWhileEmittingAndAgesOut) {
    runtime.RunFrames(10);
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_NEAR(trail->GetPosition(9).x - trail->GetPosition(8).x, 0.1f, 1e-4f);
    runtime.RunFrames(50);  // far more than `time`: only the last half second stays
    EXPECT_GE(trail->positionCount(), 29);
    EXPECT_LE(trail->positionCount(), 31);

    trail->emitting = false;
    runtime.RunFrames(5);
    int left = trail->positionCount();
    EXPECT_LT(left, 31);  // nothing new, old points keep dying
    runtime.RunFrames(40);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailFixture, StandingStillAddsNoPointsAndClearDropsThemAll) {
    trail->gameObject().GetComponent<Mover>()->speed = 0.0f;
    runtime.RunFrames(10);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->gameObject().GetComponent<Mover>()->speed = 6.0f;
    runtime.RunFrames(10);
    EXPECT_GT(trail->positionCount(), 5);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    Mesh ribbon;
    trail->BuildRibbon({0, 0, -10}, ribbon);
    EXPECT_TRUE(ribbon.vertices.empty());
}

TEST_F(TrailFixture, RibbonFacesTheViewerAndNarrowsAndFadesWithAge) {
    runtime.RunFrames(20);
    Mesh ribbon;
    glm::vec3 viewer = trail->transform().position() + glm::vec3(0, 0, -10);
    trail->BuildRibbon(viewer, ribbon);
    const int n = trail->positionCount();
    ASSERT_EQ(static_cast<int>(ribbon.vertices.size()), 2 * n);
    ASSERT_EQ(ribbon.GetTriangles(0).size(), static_cast<size_t>(6 * (n - 1)));
    // Newest pair: full width, across the motion (up and down here), fully opaque.
    glm::vec3 a = ribbon.vertices[static_cast<size_t>(2 * n - 2)], b = ribbon.vertices[static_cast<size_t>(2 * n - 1)];
    EXPECT_NEAR(glm::length(a - b), 0.4f, 1e-3f);
    EXPECT_NEAR(std::fabs(a.y - b.y), 0.4f, 1e-3f);
    EXPECT_NEAR(ribbon.colors.back().w, 1.0f, 1e-3f);
    // Oldest pair: narrower and fainter.
    EXPECT_LT(glm::length(ribbon.vertices[0] - ribbon.vertices[1]), 0.4f * 0.5f);
    EXPECT_LT(ribbon.colors.front().w, 0.5f);
}

TEST_F(TrailFixture, ARibbonRebuiltIntoTheSameMeshKeepsItsRoomAndItsShape) {
    runtime.RunFrames(20);
    Mesh ribbon;
    const glm::vec3 viewer = trail->transform().position() + glm::vec3(0, 0, -10);
    trail->BuildRibbon(viewer, ribbon);
    const std::vector<glm::vec3> before = ribbon.vertices;
    const std::vector<int> triangles = ribbon.GetTriangles(0);
    const glm::vec3* room = ribbon.vertices.data();
    const int* indexRoom = ribbon.GetTriangles(0).data();
    trail->BuildRibbon(viewer, ribbon);
    EXPECT_EQ(ribbon.vertices, before);
    EXPECT_EQ(ribbon.GetTriangles(0), triangles);
    EXPECT_EQ(ribbon.vertices.data(), room);
    EXPECT_EQ(ribbon.GetTriangles(0).data(), indexRoom);
}
