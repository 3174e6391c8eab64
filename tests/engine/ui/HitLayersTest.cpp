// Which root's touch areas answer a tap first, and what the interface's walk takes each
// component to be.
#include "UITestSupport.h"

#include <cstring>
#include <functional>
#include <vector>

#include "engine/ui/UIComponentKind.h"

using namespace engine;
using uitest::UIFixture;

namespace {

class ShadedSprite : public UISprite {};  // a widget class the walk has not seen before
class Plain : public Component {};
class PanelAndArea : public UIPanel {};

struct RootsFixture : UIFixture {
    // A second root with one full-screen touch area.
    GameObject* SecondRoot(const std::string& name, int order) {
        GameObject* o = rt.CreateObject(name);
        o->AddComponent<UIRoot>()->paintOrder = order;
        auto* area = rt.CreateObject(name + " area", &o->transform())->AddComponent<UIBoxCollider>();
        area->matchWidget = false;
        area->size = {1280, 720, 0};
        return o;
    }
    GameObject* Under(glm::vec2 virtualPoint) { return camera->Raycast(Pixel(virtualPoint)); }
};

}  // namespace

TEST(UIComponentKind, TellsPanelsWidgetsAndTouchAreasApartByClass) {
    Runtime rt;
    GameObject* o = rt.CreateObject("mixed");
    struct Case {
        Component* component;
        bool panel, widget, area;
    };
    const Case cases[] = {
        {o->AddComponent<UIPanel>(), true, false, false},
        {o->AddComponent<UISprite>(), false, true, false},
        {o->AddComponent<ShadedSprite>(), false, true, false},
        {o->AddComponent<UILabel>(), false, true, false},
        {o->AddComponent<UIBoxCollider>(), false, false, true},
        {o->AddComponent<Plain>(), false, false, false},
        {o->AddComponent<PanelAndArea>(), true, false, false},
    };
    // Asked twice, so the second answer comes from what was learnt of the class.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.component->TypeName());
            EXPECT_EQ(UIComponentKind::AsPanel(c.component) != nullptr, c.panel);
            EXPECT_EQ(UIComponentKind::AsWidget(c.component) != nullptr, c.widget);
            EXPECT_EQ(UIComponentKind::AsBoxCollider(c.component) != nullptr, c.area);
            if (c.widget) {
                EXPECT_EQ(UIComponentKind::AsWidget(c.component), dynamic_cast<UIWidget*>(c.component));
            }
        }
    EXPECT_EQ(UIComponentKind::AsWidget(nullptr), nullptr);
}

TEST_F(RootsFixture, AHigherPaintOrderAnswersFirstAndEqualOrdersKeepTheOrderTheyWereMade) {
    GameObject* first = SecondRoot("first", 200);
    GameObject* second = SecondRoot("second", 200);
    auto* firstArea = &first->transform().children().front()->gameObject();
    auto* secondArea = &second->transform().children().front()->gameObject();
    EXPECT_EQ(Under({0, 0}), firstArea);
    // Switched off and on again, the first root is still the first made: it answers first.
    first->GetComponent<UIRoot>()->SetEnabled(false);
    EXPECT_EQ(Under({0, 0}), secondArea);
    first->GetComponent<UIRoot>()->SetEnabled(true);
    EXPECT_EQ(Under({0, 0}), firstArea);
    // An inactive root takes no touches, and neither does a root that goes.
    first->SetActive(false);
    EXPECT_EQ(Under({0, 0}), secondArea);
    first->SetActive(true);
    EXPECT_EQ(Under({0, 0}), firstArea);
    rt.Destroy(first);
    EXPECT_EQ(Under({0, 0}), secondArea);
    rt.RunFrames(1);
    EXPECT_EQ(Under({0, 0}), secondArea);
    // A higher order goes over both; a lower one under the fixture's own root.
    GameObject* over = SecondRoot("over", 300);
    EXPECT_EQ(Under({0, 0}), &over->transform().children().front()->gameObject());
    second->GetComponent<UIRoot>()->paintOrder = 50;
    over->SetActive(false);
    Box("button", {0, 0}, {100, 60})->gameObject().AddComponent<UIBoxCollider>();
    EXPECT_EQ(Under({0, 0})->name, "button");
    EXPECT_EQ(Under({500, 300}), secondArea);
}

TEST_F(RootsFixture, ATouchAreaAnswersWhereItIsNowAfterEveryKindOfChange) {
    // Each change brings one point under the area and takes one away, so an answer kept from
    // the gathering before the change would show.
    GameObject* holder = Child("holder");
    UISprite* button = Box("button", {0, 0}, {100, 60}, holder);
    button->gameObject().AddComponent<UIBoxCollider>();
    Transform& t = button->transform();
    auto at = [&](glm::vec2 p) { return Under(p) == &button->gameObject(); };
    ASSERT_TRUE(at({0, 0}));
    ASSERT_FALSE(at({300, 0}));
    struct Step {
        const char* change;
        std::function<void()> make;
        glm::vec2 now, notAnyMore;
    };
    const Step steps[] = {
        {"moved", [&] { t.SetLocalPosition({300, 0, 0}); }, {300, 0}, {0, 0}},
        {"scaled", [&] { t.SetLocalScale({0.5f, 3, 1}); }, {300, 80}, {340, 0}},
        {"turned", [&] { t.SetLocalEulerAngles({0, 0, 90}); }, {380, 0}, {300, 80}},
        {"carried by what holds it", [&] { holder->transform().SetLocalPosition({0, -200, 0}); }, {380, -200}, {380, 0}},
        {"given a new size", [&] { button->SetDimensions(400, 10); }, {300, -280}, {380, -200}},
    };
    for (const Step& s : steps) {
        s.make();
        EXPECT_TRUE(at(s.now)) << "after it was " << s.change;
        EXPECT_FALSE(at(s.notAnyMore)) << "after it was " << s.change;
    }
}

TEST_F(RootsFixture, TheTouchAreasAloneAreTheOnesTheFullGatheringFinds) {
    // Panels with their own depth, alpha and clip, an area with no widget of its own under the
    // widgets it holds, widgets drawn in a different order than they were found, a turned and
    // scaled area, and a switched-off panel whose areas are left out.
    GameObject* clipped = Child("clipped");
    clipped->transform().SetLocalPosition({30, -20, 0});
    clipped->transform().SetLocalScale({1.25f, 1.25f, 1});
    auto* panel = clipped->AddComponent<UIPanel>();
    panel->depth = 4;
    panel->alpha = 0.5f;
    panel->clipping = UIPanel::Clipping::SoftClip;
    panel->clipOffset = {15, -10};
    GameObject* group = Child("group", clipped);
    group->transform().SetLocalPosition({-120, 40, 0});
    group->AddComponent<UIBoxCollider>()->matchWidget = false;
    Box("over", {10, 0}, {80, 40}, group, 7);
    Box("under", {-10, 0}, {80, 40}, group, 2)->color.w = 0.25f;
    UISprite* turned = Box("turned", {200, -50}, {60, 30}, clipped, 1);
    turned->gameObject().AddComponent<UIBoxCollider>();
    turned->transform().SetLocalEulerAngles({0, 0, 30});
    turned->transform().SetLocalScale({1.5f, 0.75f, 1});
    GameObject* off = Child("off");
    off->AddComponent<UIPanel>()->SetEnabled(false);
    Box("hidden", {0, 0}, {50, 50}, off)->gameObject().AddComponent<UIBoxCollider>();
    Box("plain", {300, 200}, {90, 90}, nullptr, 3)->gameObject().AddComponent<UIBoxCollider>();

    std::vector<UIRoot::DrawItem> draws;
    std::vector<UIRoot::HitItem> full, alone;
    root->Gather(draws, full);
    root->GatherHits(alone);
    ASSERT_EQ(full.size(), 3u);
    ASSERT_EQ(alone.size(), full.size());
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i].collider->gameObject().name);
        EXPECT_EQ(alone[i].collider, full[i].collider);
        EXPECT_EQ(alone[i].clip.has_value(), full[i].clip.has_value());
        if (full[i].clip && alone[i].clip) {
            EXPECT_TRUE(same(*alone[i].clip, *full[i].clip));
        }
        EXPECT_FALSE(full[i].key < alone[i].key || alone[i].key < full[i].key);
        EXPECT_TRUE(same(alone[i].alpha, full[i].alpha));
        EXPECT_TRUE(same(alone[i].toRoot, full[i].toRoot));
        EXPECT_TRUE(same(alone[i].fromRoot, full[i].fromRoot));
        EXPECT_TRUE(same(alone[i].box, full[i].box));
    }
}
