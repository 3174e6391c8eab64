// What the renderer is told to draw: renderers come and go with their enabled flag and
// their object, static batches merge meshes in world space and drop members that leave, and
// a renderer's own material leaves the shared one alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"

using namespace engine;

namespace {

// Searches the scene's list by address and never dereferences r, so a miss simply gives false.
bool Listed(Runtime& rt, Renderer* r) {
    const auto& v = rt.Service<RenderScene>().renderers();
    return std::find(v.begin(), v.end(), r) != v.end();
}

// Builds a box with its mesh filter and renderer under the given parent, or with no parent when it
// is null. The position is local to that parent. isStatic is set after the renderer is added,
// which is early enough because the batching test calls Combine later.
MeshRenderer* Solid(Runtime& rt, Transform* parent, glm::vec3 at, std::shared_ptr<Material> m, bool isStatic) {
    auto* o = rt.CreateObject("solid", parent);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>(Primitives::Box());
    auto* r = o->AddComponent<MeshRenderer>(std::move(m));
    r->isStatic = isStatic;
    return r;
}

}  // namespace

TEST(RenderScene, RenderersFollowTheirEnabledFlagAndObject) {
    Runtime rt;
    auto* r = Solid(rt, nullptr, {}, std::make_shared<Material>(), false);
    EXPECT_TRUE(Listed(rt, r));
    r->SetEnabled(false);
    EXPECT_FALSE(Listed(rt, r));
    r->SetEnabled(true);
    // The renderer was enabled again first, so its absence below can come only from the inactive
    // object and not from its own flag.
    r->gameObject().SetActive(false);
    EXPECT_FALSE(Listed(rt, r));
    r->gameObject().SetActive(true);
    EXPECT_TRUE(Listed(rt, r));
    rt.Destroy(&r->gameObject());
    EXPECT_TRUE(rt.Service<RenderScene>().renderers().empty());
}

TEST(RenderScene, StaticBatchesMergeInWorldSpaceAndDropLeavers) {
    Runtime rt;
    auto wood = std::make_shared<Material>("wood"), metal = std::make_shared<Material>("metal");
    auto* level = rt.CreateObject("Level");
    auto* a = Solid(rt, &level->transform(), {10, 0, 0}, wood, true);
    auto* b = Solid(rt, &level->transform(), {20, 0, 0}, wood, true);
    auto* c = Solid(rt, &level->transform(), {0, 5, 0}, metal, true);
    auto* moving = Solid(rt, &level->transform(), {0, 0, 0}, wood, false);
    // The result counts renderers folded in, not batches: three static boxes in two materials give
    // 3. The moving box shares the wood material but is not static, so it stays out.
    EXPECT_EQ(StaticBatchingUtility::Combine(level), 3);
    EXPECT_TRUE(a->batched && b->batched && c->batched);
    EXPECT_FALSE(moving->batched);

    auto& batches = rt.Service<RenderScene>().batches();
    ASSERT_EQ(batches.size(), 2u);
    // The order of the batches is not assumed. With exactly two of them, the second must be wood
    // when the first is not.
    const StaticBatch& woodBatch = batches[0].material == wood ? batches[0] : batches[1];
    ASSERT_EQ(woodBatch.members.size(), 2u);
    // Two boxes of 24 vertices each, four for each of six faces. The indices follow the same way:
    // 6 faces x 2 triangles x 3 corners is 36 a box, so 72.
    EXPECT_EQ(woodBatch.mesh->vertices.size(), 48u);
    EXPECT_EQ(woodBatch.mesh->GetTriangles(0).size(), 72u);
    // A unit box reaches 0.5 to each side of its centre, so boxes at x 10 and 20 span 9.5 to 20.5.
    // Vertices left in local space would give -0.5 to 0.5.
    EXPECT_NEAR(woodBatch.mesh->bounds().min().x, 9.5f, 1e-5f);
    EXPECT_NEAR(woodBatch.mesh->bounds().max().x, 20.5f, 1e-5f);
    // Combining again folds nothing twice.
    EXPECT_EQ(StaticBatchingUtility::Combine(level), 0);

    // A member switched off disappears from its batch.
    b->gameObject().SetActive(false);
    EXPECT_FALSE(b->batched);
    // The batches are asked for again after the change. The metal batch is still there, so the
    // second entry exists, and the wood mesh now ends at 10 + 0.5.
    auto& after = rt.Service<RenderScene>().batches();
    const StaticBatch& woodAfter = after[0].material == wood ? after[0] : after[1];
    EXPECT_EQ(woodAfter.members.size(), 1u);
    EXPECT_NEAR(woodAfter.mesh->bounds().max().x, 10.5f, 1e-5f);
    // c was the one member of the metal batch, so the whole batch goes with it.
    rt.Destroy(&c->gameObject());
    EXPECT_EQ(rt.Service<RenderScene>().batches().size(), 1u);
}

TEST(RenderScene, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    Runtime rt;
    auto shared = std::make_shared<Material>("paint");
    shared->SetColor({1, 0, 0, 1});
    auto* r1 = Solid(rt, nullptr, {}, shared, false);
    auto* r2 = Solid(rt, nullptr, {}, shared, false);
    // The first call to material() gives r1 a material of its own, and from then on r1's
    // sharedMaterial() returns that one too.
    r1->material()->SetColor("_Color", {53 / 255.0f, 61 / 255.0f, 76 / 255.0f, 1});
    EXPECT_EQ(shared->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(r2->sharedMaterial(), shared);
    EXPECT_NE(r1->sharedMaterial(), shared);
    EXPECT_EQ(r1->material(), r1->sharedMaterial());  // made once
    EXPECT_NEAR(r1->sharedMaterial()->color().z, 76 / 255.0f, 1e-6f);
}
