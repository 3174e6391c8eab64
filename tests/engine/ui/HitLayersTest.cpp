// Which root's touch areas answer a tap first, and what the interface's walk takes each
// component to be.
#include "UITestSupport.h"

#include <functional>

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
