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

namespace {

// The texture coordinate Box(size) has at point p of the face whose normal is n: a face's
// coordinates are linear along its two edges.
glm::vec2 WholeBoxUv(const Mesh& box, const glm::vec3& p, const glm::vec3& n) {
    auto t = box.GetTriangles(0);
    for (size_t f = 0; f + 5 < t.size(); f += 6) {
        const auto a = static_cast<size_t>(t[f]), b = static_cast<size_t>(t[f + 1]), e = static_cast<size_t>(t[f + 5]);
        if (glm::dot(box.normals[a], n) < 0.999f) continue;
        const glm::vec3 ab = box.vertices[b] - box.vertices[a], ae = box.vertices[e] - box.vertices[a];
        const glm::vec3 d = p - box.vertices[a];
        return box.uv[a] + glm::dot(d, ab) / glm::dot(ab, ab) * (box.uv[b] - box.uv[a]) +
               glm::dot(d, ae) / glm::dot(ae, ae) * (box.uv[e] - box.uv[a]);
    }
    ADD_FAILURE() << "no face of the box faces that way";
    return {};
}

double Area(const Mesh& m) {
    double area = 0.0;
    auto t = m.GetTriangles(0);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::dvec3 a = m.vertices[static_cast<size_t>(t[i])], b = m.vertices[static_cast<size_t>(t[i + 1])],
                   c = m.vertices[static_cast<size_t>(t[i + 2])];
        area += glm::length(glm::cross(b - a, c - a)) * 0.5;
    }
    return area;
}

}  // namespace

TEST(Primitives, ABoxPartHoldingTheWholeBoxIsTheBoxAndOneThatMissesItIsEmpty) {
    const glm::vec3 size(2.5f, 400.0f, 80.0f);
    auto box = Primitives::Box(size);
    auto whole = Primitives::BoxPart(size, -size * 0.5f, size * 0.5f);
    ASSERT_EQ(whole->vertices.size(), box->vertices.size());
    EXPECT_EQ(whole->vertices, box->vertices);
    EXPECT_EQ(whole->normals, box->normals);
    EXPECT_EQ(whole->uv, box->uv);
    EXPECT_EQ(whole->GetTriangles(0), box->GetTriangles(0));
    struct Miss {
        const char* name;
        glm::vec3 lo, hi;
    };
    for (const Miss& m : {Miss{"beside the box", glm::vec3(5, -1, -1), glm::vec3(6, 1, 1)},
                          Miss{"inside, touching no face", glm::vec3(-1, -100, -10), glm::vec3(1, 100, 10)}}) {
        EXPECT_TRUE(Primitives::BoxPart(size, m.lo, m.hi)->vertices.empty()) << m.name;
    }
}

// The earth under a level is drawn as parts of one box cut along shared planes: together they
// must cover what the box covers, with its texture where they lie, and meet without a crack.
TEST(Primitives, BoxPartsCutAlongSharedPlanesDrawTheWholeBox) {
    const glm::vec3 size(1532.0f, 400.0f, 80.0f), h = size * 0.5f;
    auto box = Primitives::Box(size);
    const float cx0 = -378.6f, cx1 = 358.9f, cy = 196.87f, cz = -26.0f;  // cuts, in the box's own frame
    const std::vector<std::pair<glm::vec3, glm::vec3>> regions = {
        {{cx0, cy, -h.z}, {cx1, h.y, cz}},  // the corner a level's light reaches
        {{-h.x, -h.y, -h.z}, {cx0, h.y, h.z}},
        {{cx1, -h.y, -h.z}, {h.x, h.y, h.z}},
        {{cx0, -h.y, -h.z}, {cx1, cy, h.z}},
        {{cx0, cy, cz}, {cx1, h.y, h.z}},
    };
    double area = 0.0;
    std::vector<std::shared_ptr<Mesh>> parts;
    for (const auto& [lo, hi] : regions) {
        auto part = Primitives::BoxPart(size, lo, hi);
        area += Area(*part);
        auto t = part->GetTriangles(0);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::vec3 a = part->vertices[static_cast<size_t>(t[i])], b = part->vertices[static_cast<size_t>(t[i + 1])],
                            c = part->vertices[static_cast<size_t>(t[i + 2])];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), part->normals[static_cast<size_t>(t[i])]), 0.0f)
                << "a part's triangle winds inwards";
        }
        for (size_t v = 0; v < part->vertices.size(); ++v) {
            const glm::vec3 p = part->vertices[v];
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi)))
                << "a part reaches outside its region";
            const glm::vec2 want = WholeBoxUv(*box, p, part->normals[v]);
            EXPECT_NEAR(part->uv[v].x, want.x, 1e-5f);
            EXPECT_NEAR(part->uv[v].y, want.y, 1e-5f);
        }
        parts.push_back(part);
    }
    EXPECT_NEAR(area, Area(*box), Area(*box) * 1e-6);
    // Every corner a cut made lies, bit for bit, on a corner of a neighbouring part.
    auto onBoxCorner = [&](const glm::vec3& p) { return glm::all(glm::equal(glm::abs(p), h)); };
    for (size_t i = 0; i < parts.size(); ++i)
        for (const glm::vec3& p : parts[i]->vertices) {
            if (onBoxCorner(p)) continue;
            bool shared = false;
            for (size_t j = 0; j < parts.size() && !shared; ++j)
                if (j != i)
                    for (const glm::vec3& q : parts[j]->vertices) shared = shared || p == q;
            EXPECT_TRUE(shared) << "part " << i << " has a corner no neighbour meets: " << p.x << " " << p.y << " " << p.z;
        }
}
