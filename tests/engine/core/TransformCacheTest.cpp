// Kept world poses: after any change anywhere up the hierarchy, what a transform answers is the
// same to the bit as a fresh walk over the local poses, and its version is new.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// The world pose worked out from local poses alone, the long way.
glm::vec3 FreshPosition(const Transform& t) {
    glm::vec3 v = t.localPosition();
    for (const Transform* p = t.parent(); p; p = p->parent()) v = p->localPosition() + p->localRotation() * (p->localScale() * v);
    return v;
}
glm::quat FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
glm::vec3 FreshScale(const Transform& t) { return t.parent() ? FreshScale(*t.parent()) * t.localScale() : t.localScale(); }
glm::mat4 FreshMatrix(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}

struct Chain {
    Runtime rt;
    Transform& root = rt.CreateObject("Root")->transform();
    Transform& mid = rt.CreateObject("Mid")->transform();
    Transform& leaf = rt.CreateObject("Leaf")->transform();
    Transform& other = rt.CreateObject("Other")->transform();
    Chain() {
        mid.SetParent(&root, false);
        leaf.SetParent(&mid, false);
        root.SetLocalPosition({1.5f, -2.25f, 0.3f});
        root.SetLocalEulerAngles({10, 20, 33});
        root.SetLocalScale({1.1f, 0.9f, 1.3f});
        mid.SetLocalPosition({0.7f, 0.1f, -0.2f});
        mid.SetLocalEulerAngles({-5, 40, 12});
        leaf.SetLocalPosition({-0.35f, 0.6f, 0.05f});
        leaf.SetLocalEulerAngles({0, 0, 71});
        other.SetPosition({-3, 4, 5});
        other.SetEulerAngles({0, 0, -30});
    }
};

void ExpectFresh(const Transform& t, const std::string& step) {
    EXPECT_TRUE(SameBits(t.position(), FreshPosition(t))) << t.gameObject().name << " position after " << step;
    EXPECT_TRUE(SameBits(t.rotation(), FreshRotation(t))) << t.gameObject().name << " rotation after " << step;
    EXPECT_TRUE(SameBits(t.lossyScale(), FreshScale(t))) << t.gameObject().name << " scale after " << step;
    EXPECT_TRUE(SameBits(t.localToWorldMatrix(), FreshMatrix(t))) << t.gameObject().name << " matrix after " << step;
    EXPECT_TRUE(SameBits(t.worldToLocalMatrix(), glm::inverse(FreshMatrix(t)))) << t.gameObject().name << " inverse after " << step;
    EXPECT_TRUE(SameBits(t.eulerAngles(), QuatToEuler(FreshRotation(t)))) << t.gameObject().name << " angles after " << step;
    EXPECT_TRUE(SameBits(t.localEulerAngles(), QuatToEuler(t.localRotation())))
        << t.gameObject().name << " local angles after " << step;
}

}  // namespace

TEST(TransformCache, EveryChangeReachesKeptPosesBelowIt) {
    Chain c;
    struct Step {
        const char* name;
        std::function<void(Chain&)> change;
    };
    const Step steps[] = {
        {"moving the root", [](Chain& k) { k.root.SetPosition({4, 1, -2}); }},
        {"moving the root again before anything is asked", [](Chain& k) { k.root.Translate({0.5f, 0, 0}); }},
        {"turning the middle", [](Chain& k) { k.mid.Rotate({0, 0, 1}, 17.0f, Space::World); }},
        {"scaling the root", [](Chain& k) { k.root.SetLocalScale({2, 2, 0.5f}); }},
        {"moving the leaf itself", [](Chain& k) { k.leaf.SetPositionAndRotation({1, 2, 3}, EulerToQuat({0, 0, 5})); }},
        {"turning the leaf by its own angles", [](Chain& k) { k.leaf.SetLocalEulerAngles(k.leaf.localEulerAngles() + glm::vec3(3, 0, 9)); }},
        {"turning the leaf about itself", [](Chain& k) { k.leaf.Rotate({0, 0, 12}); }},
        {"a new parent keeping the world pose", [](Chain& k) { k.mid.SetParent(&k.other, true); }},
        {"moving the new parent", [](Chain& k) { k.other.SetLocalEulerAngles({0, 0, 80}); }},
        {"the old root moving (no longer above)", [](Chain& k) { k.root.SetPosition({-9, -9, -9}); }},
        {"back to the old parent in place", [](Chain& k) { k.mid.SetParent(&k.root, false); }},
        {"no parent at all", [](Chain& k) { k.mid.SetParent(nullptr, true); }},
    };
    // Ask for every pose first, so each change must undo what was kept.
    for (Transform* t : {&c.root, &c.mid, &c.leaf, &c.other}) ExpectFresh(*t, "building");
    for (const Step& s : steps) {
        s.change(c);
        for (Transform* t : {&c.leaf, &c.mid, &c.root, &c.other}) ExpectFresh(*t, s.name);
    }
}

TEST(TransformCache, APoseAskedBelowAStaleParentStillHearsTheNextChange) {
    Chain c;
    // Only the leaf is asked between changes of the root: nothing in between is asked.
    for (int i = 0; i < 4; ++i) {
        c.root.SetPosition({float(i), 2.0f * float(i), 0.0f});
        EXPECT_TRUE(SameBits(c.leaf.position(), FreshPosition(c.leaf))) << "change " << i;
    }
    // A rotation asked on the middle keeps it; a position asked on the leaf keeps the leaf.
    c.root.SetEulerAngles({0, 0, 45});
    (void)c.mid.rotation();
    c.root.SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(SameBits(c.leaf.rotation(), FreshRotation(c.leaf)));
    EXPECT_TRUE(SameBits(c.mid.rotation(), FreshRotation(c.mid)));
}

TEST(TransformCache, AnglesAskedAloneHearTheNextTurnAbove) {
    Chain c;
    // Only the leaf's angles are asked between turns of the root.
    for (int i = 1; i <= 3; ++i) {
        c.root.SetEulerAngles({0, 0, 25.0f * float(i)});
        EXPECT_TRUE(SameBits(c.leaf.eulerAngles(), QuatToEuler(FreshRotation(c.leaf)))) << "turn " << i;
        EXPECT_TRUE(SameBits(c.leaf.localEulerAngles(), QuatToEuler(c.leaf.localRotation()))) << "turn " << i;
    }
}

TEST(TransformCache, VersionsAreNewAfterEveryChangeAboveAndNeverRepeat) {
    Chain c;
    std::set<uint64_t> seen{c.leaf.version()};
    auto expectNew = [&](const char* what) {
        EXPECT_TRUE(seen.insert(c.leaf.version()).second) << what;
    };
    uint64_t still = c.leaf.version();
    (void)c.leaf.position();
    c.other.SetPosition({1, 1, 1});  // not above the leaf
    EXPECT_EQ(c.leaf.version(), still) << "asking for a pose or moving a stranger changes nothing";
    c.root.SetPosition({0, 1, 0});
    expectNew("moving the root");
    c.mid.SetLocalScale({2, 2, 2});
    expectNew("scaling the middle");
    c.leaf.SetParent(&c.other, true);
    expectNew("a new parent");
    c.leaf.SetParent(&c.mid, true);
    expectNew("the old parent again");
    c.root.SetPosition({0, 1, 0});  // same place: still a change
    expectNew("setting the same position");
    // The same scale again is no change (a pressed look copies its button's scale every frame,
    // and what is anchored below it must not be placed again for it); any other bits are.
    c.mid.SetLocalScale({2, 2, 2});
    EXPECT_EQ(c.leaf.version(), *seen.rbegin()) << "setting the same scale";
    c.mid.SetLocalScale({2, -0.0f, 2});
    expectNew("a zero scale");
    c.mid.SetLocalScale({2, 0.0f, 2});
    expectNew("the zero's sign turned");
    EXPECT_TRUE(SameBits(c.leaf.lossyScale(), FreshScale(c.leaf)));
}

TEST(ComponentLookup, FindsAComponentByAnInterfaceItImplements) {
    // An interface that is not a component, implemented beside Component: its part of the object
    // sits at another address than the component's, and a kept answer must still be that part.
    struct Screen {
        virtual int Shown() const = 0;
        virtual ~Screen() = default;
    };
    struct Panel : Component, Screen {
        int shown = 7;
        int Shown() const override { return shown; }
    };
    Runtime rt;
    GameObject* go = rt.CreateObject("UI");
    EXPECT_EQ(go->GetComponent<Screen>(), nullptr);
    auto* panel = go->AddComponent<Panel>();
    for (int ask = 0; ask < 2; ++ask) {  // the first answer is worked out, the second remembered
        Screen* screen = go->GetComponent<Screen>();
        ASSERT_EQ(screen, static_cast<Screen*>(panel));
        EXPECT_EQ(screen->Shown(), 7);
    }
    rt.Destroy(panel);
    EXPECT_EQ(go->GetComponent<Screen>(), nullptr) << "a destroyed implementer is never answered";
}

TEST(ComponentLookup, AnswersFollowAddedAndDestroyedComponents) {
    struct Base : Component {};
    struct Derived : Base {};
    struct Unrelated : Component {};
    Runtime rt;
    GameObject* go = rt.CreateObject("G");
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);
    auto* derived = go->AddComponent<Derived>();
    EXPECT_EQ(go->GetComponent<Base>(), derived) << "a remembered miss must not hide a new component";
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    EXPECT_EQ(go->GetComponent<Unrelated>(), nullptr);
    auto* base = go->AddComponent<Base>();
    EXPECT_EQ(go->GetComponent<Base>(), derived) << "the first one that fits wins";
    rt.Destroy(derived);
    EXPECT_EQ(go->GetComponent<Base>(), base) << "a destroyed component is never answered";
    EXPECT_EQ(go->GetComponent<Derived>(), nullptr);
    rt.Frame(1.0 / 60.0);
    EXPECT_EQ(go->GetComponent<Base>(), base);
    GameObject* child = rt.CreateObject("C");
    child->transform().SetParent(&go->transform());
    EXPECT_EQ(child->GetComponentInParent<Base>(), base);
    rt.Destroy(base);
    EXPECT_EQ(child->GetComponentInParent<Base>(), nullptr);
}

namespace {
// A point taken into a transform's own space the long way: every level undone, root first.
glm::vec3 FreshInverse(const Transform& t, const glm::vec3& p) {
    glm::vec3 v = t.parent() ? FreshInverse(*t.parent(), p) : p;
    v = glm::inverse(t.localRotation()) * (v - t.localPosition());
    const glm::vec3 s = t.localScale();
    return v * glm::vec3(1.0f / s.x, 1.0f / s.y, 1.0f / s.z);
}
}  // namespace

TEST(TransformCache, PointsTakenIntoAnyDepthMatchTheLongWayAndPlacingBothAtOnceMatchesOneByOne) {
    for (int depth : {1, 3, 40}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        Runtime rt;
        std::vector<Transform*> levels;
        for (int i = 0; i < depth; ++i) {
            Transform& t = rt.CreateObject("level " + std::to_string(i))->transform();
            if (!levels.empty()) t.SetParent(levels.back(), false);
            t.SetLocalPosition({0.3f * float(i % 5) - 0.4f, 0.11f * float(i), -0.05f});
            t.SetLocalEulerAngles({float(i % 3) * 4.0f, float(i % 7) * 9.0f, 17.0f + float(i)});
            t.SetLocalScale({1.0f + 0.01f * float(i % 4), 0.97f, 1.02f});
            levels.push_back(&t);
        }
        Transform& leaf = *levels.back();
        for (glm::vec3 p : {glm::vec3(0.0f), glm::vec3(12.5f, -3.25f, 0.75f), glm::vec3(-1e4f, 2e3f, 1.0f)})
            EXPECT_TRUE(SameBits(leaf.InverseTransformPoint(p), FreshInverse(leaf, p)));

        // Placing a child of the leaf by world position and rotation together gives the local
        // pose of setting them one after the other, and is a change.
        Transform& a = rt.CreateObject("a")->transform();
        Transform& b = rt.CreateObject("b")->transform();
        a.SetParent(&leaf, false);
        b.SetParent(&leaf, false);
        const glm::vec3 p(4.5f, -1.25f, 0.5f);
        const glm::quat q = EulerToQuat({10, 20, 30});
        const uint64_t before = a.version();
        a.SetPositionAndRotation(p, q);
        b.SetPosition(p);
        b.SetRotation(q);
        EXPECT_NE(a.version(), before);
        EXPECT_TRUE(SameBits(a.localPosition(), b.localPosition()));
        EXPECT_TRUE(SameBits(a.localRotation(), b.localRotation()));
        EXPECT_TRUE(SameBits(a.position(), b.position()));
    }
}
