// The UI camera's hit tests and notifications, and the controls built on them.
#include "UITestSupport.h"

using namespace engine;
using uitest::Recorder;
using uitest::UIFixture;

namespace {
// The four parts of one button, all on the same game object. The tests act on the sprite, touch
// area and button, and read what was delivered from the recorder.
struct Clickable {
    UISprite* sprite;
    UIBoxCollider* box;
    UIButton* button;
    Recorder* recorder;
};
struct InteractionFixture : UIFixture {
    // Builds a 100 by 60 button centred on `at`. The touch area gets no size here and goes by the
    // sprite, so a later SetDimensions changes what can be touched as well. Braces evaluate left
    // to right, which fixes the order of adding: touch area, button, recorder.
    Clickable Button(const std::string& name, glm::vec2 at, int depth, GameObject* parent = nullptr) {
        UISprite* s = Box(name, at, {100, 60}, parent, depth);
        return {s, s->gameObject().AddComponent<UIBoxCollider>(), s->gameObject().AddComponent<UIButton>(),
                s->gameObject().AddComponent<Recorder>()};
    }
};
}  // namespace

// The two buttons overlap: low spans x from -50 to 50 and high from -20 to 80. A tap at 40
// therefore lies in both, and the depths 1 and 5 decide who gets it.
TEST_F(InteractionFixture, TheTopmostEnabledTouchAreaTakesTheClick) {
    Clickable low = Button("low", {0, 0}, 1);
    Clickable high = Button("high", {30, 0}, 5);
    rt.RunFrames(1);
    Tap({40, 0});  // inside both
    EXPECT_EQ(high.recorder->clicks, 1);
    EXPECT_EQ(low.recorder->clicks, 0);
    EXPECT_EQ(high.recorder->pressesDown, 1);
    EXPECT_EQ(high.recorder->pressesUp, 1);
    // A disabled button is not clickable: the touch falls through to the one below.
    high.button->SetIsEnabled(false);
    // Disabling the button switches off the touch area beside it, which is why the hit test passes
    // on to low.
    EXPECT_FALSE(high.box->enabled());
    Tap({40, 0});
    EXPECT_EQ(high.recorder->clicks, 1);
    EXPECT_EQ(low.recorder->clicks, 1);
    // Outside everything: nothing.
    EXPECT_EQ(camera->Raycast(Pixel({400, 300})), nullptr);
    // A higher panel depth beats a higher widget depth.
    auto* top = Child("Top Panel");
    top->AddComponent<UIPanel>()->depth = 3;
    // Its widget depth of 0 is below low's 1 at the same spot, so it can come first by its panel's
    // depth alone.
    Clickable onTop = Button("onTop", {0, 0}, 0, top);
    EXPECT_EQ(camera->Raycast(Pixel({0, 0})), &onTop.sprite->gameObject());
}

// The first tap lies in both areas and goes to the button, even at widget depth 0. The second, at
// (500, 300), is inside the 640 by 360 half extents of the catcher but off the button. One click
// on the root also shows that the button's click is not passed up to its parent.
TEST_F(InteractionFixture, ATapCatcherOnTheRootSitsUnderTheButtons) {
    auto* catcher = rootObject->AddComponent<UIBoxCollider>();
    catcher->matchWidget = false;
    catcher->size = {1280, 720, 0};
    auto* rootRecorder = rootObject->AddComponent<Recorder>();
    Clickable b = Button("resumeButton", {0, 0}, 0);
    Tap({0, 0});
    Tap({500, 300});
    EXPECT_EQ(b.recorder->clicks, 1);
    EXPECT_EQ(rootRecorder->clicks, 1);
}

TEST_F(InteractionFixture, ADragCancelsTheClickAndDragsAreDelivered) {
    Clickable b = Button("row", {0, 0}, 0);
    // At 400 wide the row reaches to x = 200, so the pointer stays over it all the way to 80. It
    // is then the drag that cancels the click and not leaving the object. At the usual 100 wide,
    // 60 would already be outside.
    b.sprite->SetDimensions(400, 100);
    camera->ProcessPointer(1, Pixel({0, 0}), UICamera::PointerPhase::Down);
    camera->ProcessPointer(1, Pixel({20, 0}), UICamera::PointerPhase::Move);  // under the touch threshold
    EXPECT_EQ(b.recorder->drags, 0);
    // This move crosses the threshold and counts as the first drag; the move to 80 is the second.
    // The release still arrives as a press up, without a click.
    camera->ProcessPointer(1, Pixel({60, 0}), UICamera::PointerPhase::Move);
    camera->ProcessPointer(1, Pixel({80, 0}), UICamera::PointerPhase::Move);
    camera->ProcessPointer(1, Pixel({80, 0}), UICamera::PointerPhase::Up);
    EXPECT_EQ(b.recorder->drags, 2);
    EXPECT_EQ(b.recorder->clicks, 0);
    EXPECT_EQ(b.recorder->pressesUp, 1);
    // Lifting off the object it went down on is not a click either.
    camera->ProcessPointer(2, Pixel({0, 0}), UICamera::PointerPhase::Down);
    // No move comes before this release, so the camera has to notice from the release point itself
    // that the pointer left the row, whose half height is 50.
    camera->ProcessPointer(2, Pixel({0, 300}), UICamera::PointerPhase::Up);
    EXPECT_EQ(b.recorder->clicks, 0);
}

TEST_F(InteractionFixture, ClippedAwayAndInvisibleAreasCannotBeTouched) {
    auto* list = Child("List");
    auto* panel = list->AddComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::SoftClip;
    // The region is a centre and a size, so the window spans -100 to 100 both ways. The button at
    // 300 spans 250 to 350 and lies wholly outside it.
    panel->baseClipRegion = {0, 0, 200, 200};
    Clickable inside = Button("inside", {0, 0}, 0, list);
    Clickable outside = Button("outside", {300, 0}, 0, list);
    EXPECT_EQ(camera->Raycast(Pixel({0, 0})), &inside.sprite->gameObject());
    EXPECT_EQ(camera->Raycast(Pixel({300, 0})), nullptr);
    (void)outside;
    // The same point hit this button a moment ago, so the alpha of zero is what takes it out of
    // reach.
    inside.sprite->SetAlpha(0.0f);
    EXPECT_EQ(camera->Raycast(Pixel({0, 0})), nullptr);
}

TEST_F(InteractionFixture, ButtonColoursFollowPressHoverAndDisabledStates) {
    Clickable b = Button("nextLevelButton", {0, 0}, 0);
    b.button->defaultColor = {1, 0.6666667f, 0, 1};
    // Hover equals the default colour here, so the colour expected after the release is the same
    // whether or not the button counts as hovered.
    b.button->hover = {1, 0.6666667f, 0, 1};
    b.button->pressed = {1, 0.2509804f, 0, 1};
    b.button->disabledColor = {0.59607846f, 0.59607846f, 0.59607846f, 1};
    rt.RunFrames(1);
    EXPECT_EQ(b.sprite->color, b.button->defaultColor);
    camera->ProcessPointer(1, Pixel({0, 0}), UICamera::PointerPhase::Down);
    Time::timeScale = 0.0f;  // colour changes run on real time
    // Twenty frames are enough for a colour change to finish, so the checks compare with the end
    // colour and not with one on the way.
    rt.RunFrames(20);
    EXPECT_NEAR(b.sprite->color.y, 0.2509804f, 1e-4f);
    camera->ProcessPointer(1, Pixel({0, 0}), UICamera::PointerPhase::Up);
    rt.RunFrames(20);
    EXPECT_NEAR(b.sprite->color.y, 0.6666667f, 1e-4f);
    b.button->SetIsEnabled(false);
    rt.RunFrames(20);
    EXPECT_NEAR(b.sprite->color.x, 0.59607846f, 1e-4f);
    EXPECT_FALSE(b.button->isEnabled());
    // The mouse hovers.
    b.button->SetIsEnabled(true);
    // Blue differs from the default in both red and blue, so the checks on z and x can tell a
    // hovered button from a resting one.
    b.button->hover = {0, 0, 1, 1};
    camera->ProcessMouse(Pixel({0, 0}), false);
    EXPECT_EQ(camera->hoveredObject(), &b.sprite->gameObject());
    rt.RunFrames(20);
    EXPECT_NEAR(b.sprite->color.z, 1.0f, 1e-4f);
    EXPECT_NEAR(b.sprite->color.x, 0.0f, 1e-4f);
}

TEST_F(InteractionFixture, ClickSoundsRespectTheInterfaceVolume) {
    Clickable b = Button("optionsButton", {0, 0}, 0);
    auto* sound = b.sprite->gameObject().AddComponent<UIPlaySound>();
    sound->clipName = "click";
    sound->volume = 0.8f;
    std::vector<float> played;
    auto& ui = rt.Service<UISystem>();
    // Stands in for real playback and notes the volume of each sound asked for.
    ui.soundPlayer = [&](const std::string&, float v) { played.push_back(v); };
    ui.soundVolume = 0.5f;
    Tap({0, 0});
    ui.soundVolume = 0.0f;
    Tap({0, 0});
    ASSERT_EQ(played.size(), 1u);
    // The sound's own volume is multiplied by the interface's: 0.8 * 0.5 = 0.4. At interface
    // volume 0 the player is not called at all, so one entry is left after two taps, though both
    // clicks arrive.
    EXPECT_FLOAT_EQ(played[0], 0.4f);
    EXPECT_EQ(b.recorder->clicks, 2);
}

TEST_F(InteractionFixture, PressScaleGrowsWhileHeldAndReturns) {
    Clickable b = Button("Level Details 1", {0, 0}, 0);
    auto* scale = b.sprite->gameObject().AddComponent<UIButtonScale>();
    rt.RunFrames(1);
    // Set after the first frame, this becomes the size the scaling works from. Held down, the
    // button grows to 0.8 * 1.05 = 0.84, and it comes back to 0.8 once released.
    scale->normal = {0.8f, 0.8f, 1.0f};
    camera->ProcessPointer(1, Pixel({0, 0}), UICamera::PointerPhase::Down);
    rt.RunFrames(20);
    EXPECT_NEAR(b.sprite->transform().localScale().x, 0.8f * 1.05f, 1e-4f);
    camera->ProcessPointer(1, Pixel({0, 0}), UICamera::PointerPhase::Up);
    rt.RunFrames(20);
    EXPECT_NEAR(b.sprite->transform().localScale().x, 0.8f, 1e-4f);
}

TEST_F(InteractionFixture, SliderFollowsTheTouch) {
    UISprite* fg = Box("4. Progress Bar", {0, 0}, {200, 20});
    // With the pivot at the left, the 200 wide bar runs from x = 0 to 200, so a touch at 50 gives
    // 50 / 200 = 0.25. The right edge of the drawn region follows the same value.
    fg->pivot = UIWidget::Pivot::Left;
    fg->gameObject().AddComponent<UIBoxCollider>();
    auto* slider = fg->gameObject().AddComponent<UISlider>();
    slider->foregroundWidget = fg;
    camera->ProcessPointer(1, Pixel({50, 0}), UICamera::PointerPhase::Down);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fg->drawRegion.z, 0.25f, 1e-4f);
    // The bar is now drawn up to 50 and the pointer goes on to 150. The value is 150 / 200 = 0.75,
    // so it is measured against the full width and not the part drawn.
    camera->ProcessPointer(1, Pixel({150, 0}), UICamera::PointerPhase::Move);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

TEST_F(InteractionFixture, ScrollViewDragsAndSpringsBackInside) {
    auto* panelObject = Child("World Panel");
    auto* panel = panelObject->AddComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::SoftClip;
    panel->baseClipRegion = {0, 0, 200, 100};
    panelObject->AddComponent<UIScrollView>()->dragEffect = UIScrollView::DragEffect::MomentumAndSpring;
    auto* grid = Child("Grid", panelObject);
    // The window spans -100 to 100. Item 0 is centred on -50 and spans -100 to 0, so the content
    // begins exactly at the window's left while the panel is at 0.
    grid->transform().SetLocalPosition({-50, 0, 0});
    auto* g = grid->AddComponent<UIGrid>();
    g->cellWidth = 100;
    for (int i = 0; i < 5; ++i) {
        UISprite* s = Box("item" + std::to_string(i), {0, 0}, {100, 100}, grid);
        s->gameObject().AddComponent<UIBoxCollider>();
        // The items are not told which scroll view to move; the drag has to find its way from the
        // item to the panel above.
        s->gameObject().AddComponent<UIDragScrollView>();
    }
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(grid->transform().GetChild(3)->localPosition().x, 300.0f);
    // Drag left by 150 pixels: the content moves, the window stays.
    camera->ProcessPointer(1, Pixel({0, 0}), UICamera::PointerPhase::Down);
    camera->ProcessPointer(1, Pixel({-100, 0}), UICamera::PointerPhase::Move);
    camera->ProcessPointer(1, Pixel({-150, 0}), UICamera::PointerPhase::Move);
    camera->ProcessPointer(1, Pixel({-150, 0}), UICamera::PointerPhase::Up);
    EXPECT_FLOAT_EQ(panelObject->transform().localPosition().x, -150.0f);
    // The clip offset is the opposite of the panel's movement: -150 + 150 = 0, which keeps the
    // window in place. Changing one without the other would slide the window along with the
    // content.
    EXPECT_FLOAT_EQ(panel->clipOffset.x, 150.0f);
    // Lets the momentum from the release run out before the next drag begins.
    rt.RunFrames(120);
    // Pulled past the first item: it springs back until the content starts at the window's left.
    camera->ProcessPointer(1, Pixel({0, 0}), UICamera::PointerPhase::Down);
    camera->ProcessPointer(1, Pixel({400, 0}), UICamera::PointerPhase::Move);
    camera->ProcessPointer(1, Pixel({400, 0}), UICamera::PointerPhase::Up);
    rt.RunFrames(240);
    // The test adds no such component itself; the scroll view puts it on its own object when it
    // has to spring back. It switches itself off on arrival.
    auto* spring = panelObject->GetComponent<SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_NEAR(spring->target.x, 0.0f, 0.01f);
    EXPECT_NEAR(panelObject->transform().localPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(panel->clipOffset.x, 0.0f, 0.01f);
    EXPECT_FALSE(spring->enabled());
}

TEST_F(UIFixture, SpringPanelReachesItsTargetAndReports) {
    auto* go = Child("Levels");
    auto* panel = go->AddComponent<UIPanel>();
    auto* spring = SpringPanel::Begin(*go, {-560, 0, 0}, 13);
    bool done = false;
    spring->onFinished = [&] { done = true; };
    // The spring moves although game time stands still, so it runs on real time. After five frames
    // it is under way but not there yet.
    Time::timeScale = 0.0f;
    rt.RunFrames(5);
    float x = go->transform().localPosition().x;
    EXPECT_LT(x, 0.0f);
    EXPECT_GT(x, -560.0f);
    EXPECT_FLOAT_EQ(panel->clipOffset.x, -x);
    rt.RunFrames(300);
    EXPECT_TRUE(done);
    // The comparison is to float precision, so the spring ends on the target itself and does not
    // stop merely close to it.
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, -560.0f);
}

// In order of name the active children are a, b, c, e, two to a row, with rows going down. If the
// inactive d kept its cell, e would start a third row at (0, -100).
TEST_F(UIFixture, GridLaysOutRowsAndSkipsInactiveChildren) {
    auto* levels = Child("Levels");
    auto* grid = levels->AddComponent<UIGrid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    grid->sorting = UIGrid::Sorting::Alphabetic;
    for (const char* n : {"c", "a", "d", "b", "e"}) Child(n, levels);
    levels->transform().Find("d")->gameObject().SetActive(false);
    grid->Reposition();
    auto at = [&](const char* n) { return glm::vec2(levels->transform().Find(n)->localPosition()); };
    EXPECT_EQ(at("a"), glm::vec2(0, 0));
    EXPECT_EQ(at("b"), glm::vec2(100, 0));
    EXPECT_EQ(at("c"), glm::vec2(0, -50));
    EXPECT_EQ(at("e"), glm::vec2(100, -50));
}

TEST_F(UIFixture, AnchorsFollowTheScreenAndTheirOffsets) {
    auto* go = Child("Pause Anchor");
    auto* anchor = go->AddComponent<UIAnchor>();
    anchor->side = UIAnchor::Side::TopLeft;
    anchor->relativeOffset = {0.1f, -0.1f};
    rt.RunFrames(1);
    // The top left of a 1280 by 720 screen is (-640, 360). The relative offset is a share of the
    // screen: 0.1 * 1280 = 128 to the right and 0.1 * 720 = 72 down.
    EXPECT_NEAR(go->transform().localPosition().x, -640.0f + 128.0f, 1e-3f);
    EXPECT_NEAR(go->transform().localPosition().y, 360.0f - 72.0f, 1e-3f);
    // A wider screen at the same height: the virtual height stays 720, the left edge moves out.
    Screen::width = 1560;
    anchor->relativeOffset = {0.0f, 0.0f};
    rt.RunFrames(1);
    // Half of 1560 is 780. Running a frame is enough for the anchor to take up the new width.
    EXPECT_NEAR(go->transform().localPosition().x, -780.0f, 1e-3f);
    EXPECT_NEAR(go->transform().localPosition().y, 360.0f, 1e-3f);
    // The width is static and outlives the test, so it is put back for those that follow.
    Screen::width = 1280;
}
