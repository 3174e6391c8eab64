// The primitive solids must be closed, wound outwards and of the right size: the rider and
// the bike are built of them, and a flipped face shows as a hole once back faces are culled.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Mathf.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Signed volume by the divergence theorem: positive only when every face winds outwards,
// and equal to the solid's volume only when the surface is closed.
double SignedVolume(const Mesh& m) {
    double vol = 0.0;
    auto t = m.GetTriangles(0);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::dvec3 a = m.vertices[static_cast<size_t>(t[i])], b = m.vertices[static_cast<size_t>(t[i + 1])],
                   c = m.vertices[static_cast<size_t>(t[i + 2])];
        vol += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return vol;
}

struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    double volume;       // of the exact solid
    double tolerance;    // relative, for the faceted approximation
    glm::vec3 size;      // bounds
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace

TEST(Primitives, ClosedOutwardAndSized) {
    const Case cases[] = {
        {"box", [] { return Primitives::Box({2, 3, 4}); }, 24.0, 1e-6, {2, 3, 4}},
        {"cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 64); }, kPi * 0.25 * 2.0, 0.01, {1, 2, 1}},
        {"tube", [] { return Primitives::Tube(1.0f, 0.6f, 0.5f, 64); }, kPi * (1.0 - 0.36) * 0.5, 0.01, {2, 0.5f, 2}},
        {"sphere", [] { return Primitives::Sphere(1.0f, 64, 32); }, 4.0 / 3.0 * kPi, 0.02, {2, 2, 2}},
        {"capsule", [] { return Primitives::Capsule(0.5f, 3.0f, 64, 16); },
         4.0 / 3.0 * kPi * 0.125 + kPi * 0.25 * 2.0, 0.02, {1, 3, 1}},
        {"torus", [] { return Primitives::Torus(1.0f, 0.25f, 64, 32); }, 2.0 * kPi * kPi * 1.0 * 0.0625, 0.02,
         {2.5f, 0.5f, 2.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        ASSERT_EQ(mesh->subMeshCount(), 1);
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.tolerance);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mesh->bounds().size()[k], c.size[k], 1e-4f);
        EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 1e-4f);
    }
}

TEST(Primitives, WindingAgreesWithNormals) {
    const std::shared_ptr<Mesh> meshes[] = {Primitives::Box(), Primitives::Cylinder(), Primitives::Tube(1, 0.5f, 1),
                                            Primitives::Sphere(), Primitives::Capsule(), Primitives::Torus(),
                                            Primitives::Quad()};
    for (const auto& mesh : meshes) {
        auto t = mesh->GetTriangles(0);
        ASSERT_FALSE(t.empty());
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]), c = static_cast<size_t>(t[i + 2]);
            glm::vec3 face = glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
            ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
            for (size_t k : {a, b, c}) ASSERT_GT(glm::dot(face, mesh->normals[k]), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(Primitives, QuadFacesTheCamera) {
    auto quad = Primitives::Quad({2, 1});
    for (auto& n : quad->normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    EXPECT_NEAR(quad->bounds().size().x, 2.0f, 1e-6f);
    EXPECT_NEAR(quad->bounds().size().y, 1.0f, 1e-6f);
}
