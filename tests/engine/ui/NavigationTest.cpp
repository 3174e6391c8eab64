// Playing the interface with keys and a gamepad: moving the focus, pressing, and what can
// never take the focus.
#include "UITestSupport.h"

#include <functional>
#include <string_view>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Overlay.h"

using namespace engine;
using uitest::Recorder;
using uitest::UIFixture;

namespace {

// Builds buttons and feeds key and gamepad events through the input system, so the tests take the
// same path as a player's presses, from the event to the recorder.
struct NavFixture : UIFixture {
    struct Clickable {
        GameObject* object;
        UIButton* button;
        Recorder* recorder;
    };
    Clickable Button(const std::string& name, glm::vec2 at, GameObject* parent = nullptr, int depth = 0) {
        UISprite* s = Box(name, at, {100, 60}, parent, depth);
        GameObject& o = s->gameObject();
        o.AddComponent<UIBoxCollider>();
        return {&o, o.AddComponent<UIButton>(), o.AddComponent<Recorder>()};
    }
    UINavigation& nav() { return rt.Service<UINavigation>(); }
    InputSystem& input() { return rt.Service<InputSystem>(); }
    // Injects the event and runs one frame, so that the navigation sees this state of the key
    // before the next event arrives.
    void Key(const std::string& key, bool down) {
        input().Inject(InputEvent::Key(key, down));
        rt.RunFrames(1);
    }
    // Press and release come in separate frames, two in all. Inside this fixture the name hides
    // the pointer Tap inherited from UIFixture.
    void Tap(const std::string& key) {
        Key(key, true);
        Key(key, false);
    }
    // The gamepad's counterpart of Tap, again with one frame for the press and one for the
    // release.
    void Pad(const std::string& control) {
        input().Inject(InputEvent::PadButton(control, true));
        rt.RunFrames(1);
        input().Inject(InputEvent::PadButton(control, false));
        rt.RunFrames(1);
    }
};

// A two by two grid of buttons.
struct GridFixture : NavFixture {
    Clickable topLeft, topRight, bottomLeft, bottomRight;
    // The last frame lets the navigation gather the four buttons and give the first of them the
    // focus, so the tests begin with the top left one focused.
    void SetUp() override {
        NavFixture::SetUp();
        topLeft = Button("top left", {-200, 100});
        topRight = Button("top right", {200, 100});
        bottomLeft = Button("bottom left", {-200, -100});
        bottomRight = Button("bottom right", {200, -100});
        rt.RunFrames(1);
    }
};

TEST_F(GridFixture, ArrowsMoveTheFocusToTheNeighbourOnThatSide) {
    EXPECT_EQ(nav().focused(), topLeft.object) << "the first in reading order";
    struct Step {
        const char* key;
        GameObject** expected;
    };
    // The steps build on each other, starting at the top left. Going right or up at the edge
    // leaves the focus where it is; it does not wrap round to the other side.
    const Step steps[] = {
        {"right", &topRight.object}, {"right", &topRight.object},  // nothing further right
        {"down", &bottomRight.object}, {"left", &bottomLeft.object},
        {"up", &topLeft.object},      {"up", &topLeft.object},
    };
    for (const Step& s : steps) {
        Tap(s.key);
        EXPECT_EQ(nav().focused(), *s.expected) << "after " << s.key;
    }
}

TEST_F(GridFixture, EnterAndSpacePressTheFocusedButtonOnceWhenLetGo) {
    Tap("right");
    Key("return", true);
    EXPECT_EQ(topRight.recorder->pressesDown, 1);
    EXPECT_EQ(topRight.recorder->clicks, 0) << "a click comes with the release";
    Key("return", false);
    EXPECT_EQ(topRight.recorder->clicks, 1);
    EXPECT_EQ(topRight.recorder->pressesUp, 1);
    Tap("space");
    EXPECT_EQ(topRight.recorder->clicks, 2);
    // A click reaches the focused button alone, so the other three must have none.
    EXPECT_EQ(topLeft.recorder->clicks + bottomLeft.recorder->clicks + bottomRight.recorder->clicks, 0);
}

TEST_F(GridFixture, TheGamepadMovesAndPressesToo) {
    Pad("dpdown");
    EXPECT_EQ(nav().focused(), bottomLeft.object);
    Pad("dpright");
    EXPECT_EQ(nav().focused(), bottomRight.object);
    Pad("a");
    EXPECT_EQ(bottomRight.recorder->clicks, 1);
}

TEST_F(GridFixture, AKeyHeldBeforeTheKeysWereTakenDoesNotPressOnRelease) {
    bool on = false;
    // The navigation asks this function as it runs. It reads `on` by reference, so changing the
    // variable takes effect with the next frame.
    nav().takesKeys = [&on] { return on; };
    Key("space", true);
    EXPECT_EQ(nav().focused(), nullptr) << "no focus while the keys are not taken";
    on = true;  // a panel comes up while space is held
    rt.RunFrames(2);
    EXPECT_EQ(nav().focused(), topLeft.object);
    // The focus arrived while space was already down. The release has no press on this button to
    // go with it, so nothing is delivered, not even a press down.
    Key("space", false);
    EXPECT_EQ(topLeft.recorder->clicks, 0);
    EXPECT_EQ(topLeft.recorder->pressesDown, 0);
    Tap("space");  // a fresh press does
    EXPECT_EQ(topLeft.recorder->clicks, 1);
}

TEST_F(GridFixture, MovingAwayWhileHeldLetsGoWithoutAClick) {
    Key("return", true);
    // The focus leaves while return is down: the top left button gets its press up at once and
    // loses the click. The release that follows belongs to no press and must not click the top
    // right button either.
    Tap("right");
    Key("return", false);
    EXPECT_EQ(topLeft.recorder->pressesDown, 1);
    EXPECT_EQ(topLeft.recorder->pressesUp, 1);
    EXPECT_EQ(topLeft.recorder->clicks, 0);
    EXPECT_EQ(topRight.recorder->clicks, 0);
}

TEST_F(GridFixture, ThePreferredTargetHoldsTheFocusUntilThePlayerMovesIt) {
    nav().Prefer(bottomRight.object);
    rt.RunFrames(1);
    EXPECT_EQ(nav().focused(), bottomRight.object);
    // Tap runs two frames, so a preference that pulled the focus back would show here.
    Tap("left");
    EXPECT_EQ(nav().focused(), bottomLeft.object);
    // When the preferred one cannot be focused, the first in reading order is.
    bottomRight.button->SetIsEnabled(false);
    // Asking for a disabled button is allowed; the focus falls back to the top left one.
    nav().Prefer(bottomRight.object);
    rt.RunFrames(1);
    EXPECT_EQ(nav().focused(), topLeft.object);
}

// Each button but the plain one is out of reach for its own reason, and they are placed so that
// the reasons don't mix. The card spans x from 50 to 350 and y from -150 to 150, so it covers the
// button at (200, 0) but not the one at (400, 200), which is out because of its switched-off
// panel.
TEST_F(NavFixture, OnlyWhatATapCouldReachCanBeFocusedOrPressed) {
    Clickable plain = Button("plain", {-400, 0});
    Clickable disabled = Button("disabled", {-200, 0});
    disabled.button->SetIsEnabled(false);
    GameObject* faded = Child("Faded");
    faded->AddComponent<UIPanel>()->alpha = 0.0f;
    Clickable clear = Button("see-through", {0, 0}, faded);
    // The screen ends at x = 640, and this button spans 850 to 950.
    Clickable offScreen = Button("off screen", {900, 0});
    Clickable covered = Button("covered", {200, 0});
    // A card with a touch area over the last one, in a panel above.
    GameObject* overlay = Child("Overlay");
    overlay->AddComponent<UIPanel>()->depth = 5;
    // The card has a touch area but no button, so it blocks what is under it without becoming a
    // target itself.
    Box("Card", {200, 0}, {300, 300}, overlay)->gameObject().AddComponent<UIBoxCollider>();
    GameObject* switchedOff = Child("Switched off");
    auto* offPanel = switchedOff->AddComponent<UIPanel>();
    offPanel->SetEnabled(false);
    Clickable inOffPanel = Button("in a switched-off panel", {400, 200}, switchedOff);
    rt.RunFrames(1);

    const auto targets = nav().Targets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].object, plain.object);
    for (const Clickable* c : {&disabled, &clear, &offScreen, &covered, &inOffPanel}) {
        // Both calls refuse by returning false and leave the recorder alone. Calling them directly
        // shows that the rule holds for code as well as for keys.
        EXPECT_FALSE(nav().Press(c->object)) << c->object->name;
        EXPECT_FALSE(nav().Focus(c->object)) << c->object->name;
        EXPECT_EQ(c->recorder->clicks, 0) << c->object->name;
    }
    for (const char* key : {"right", "left", "down", "up"}) Tap(key);
    EXPECT_EQ(nav().focused(), plain.object);
    EXPECT_TRUE(nav().Press(plain.object));
    EXPECT_EQ(plain.recorder->clicks, 1);
    // Taking the card away uncovers the button below it.
    overlay->SetActive(false);
    rt.RunFrames(1);
    // The button itself was not changed; with the card gone, a tap would reach it, and that is
    // enough for it to take the focus.
    EXPECT_TRUE(nav().CanFocus(covered.object));
}

TEST_F(GridFixture, TheFrameShowsOnceTheKeysAreUsedAndATouchHidesIt) {
    // Looks for the frame by its colour among everything the overlay would draw, so it relies on
    // nothing else there using that exact colour.
    auto frameDrawn = [&] {
        const auto& calls = rt.Service<Overlay>().Collect();
        for (const OverlayDrawCall& c : calls)
            for (const OverlayVertex& v : c.vertices)
                if (v.color == nav().frameColor) return true;
        return false;
    };
    // The top left button already has the focus at this point, so having the focus and showing the
    // frame are separate things.
    EXPECT_FALSE(frameDrawn()) << "a pointer player sees no frame";
    Tap("down");
    ASSERT_TRUE(nav().framed());
    EXPECT_TRUE(frameDrawn());
    // The frame goes round the focused button: its top edge is above the button's top.
    const auto corners = bottomLeft.object->GetComponent<UIWidget>()->ScreenCorners();
    // Starts far below the screen, as y grows downwards. If no frame vertex is found it stays
    // there and the first check fails.
    float frameTop = 1e9f;
    for (const OverlayDrawCall& c : rt.Service<Overlay>().Collect())
        for (const OverlayVertex& v : c.vertices)
            if (v.color == nav().frameColor) frameTop = std::min(frameTop, v.position.y);
    EXPECT_LT(frameTop, corners[3].y);
    // The button's top edge is at 360 + 70 = 430 pixels, so the frame's top must lie between 410
    // and 430: outside the button but close round it.
    EXPECT_GT(frameTop, corners[3].y - 20.0f);
    // This point is in the corner of the screen, away from the four buttons. The touch hides the
    // frame without having to hit anything.
    input().Inject(InputEvent::TouchAt(1, InputEvent::TouchDown, {20, 20}));
    rt.RunFrames(1);
    EXPECT_FALSE(frameDrawn());
}

// The targets are kept from frame to frame while nothing they came from changes. Whatever hides
// or covers the focused button between two frames, through a setter or a plain field, must
// keep a key press from reaching it.
TEST_F(NavFixture, AButtonHiddenOrCoveredSinceTheLastFrameCannotBePressed) {
    // The parts that a case may change. As built, the button is in front of all the others at its
    // place, and each change either takes it out of reach or brings something over it.
    struct Scene {
        Clickable button;
        GameObject* panel;    // the button's
        UISprite* under;      // in the button's panel, under the button
        GameObject* cards;    // a panel below the button's, with a card over the button's place
        UISprite* shade;      // under the button: the one widget of a touch area that has none of its own
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        // Set when the change destroys the button. Its object and recorder must not be read
        // afterwards, so the checks that go through them are skipped.
        bool destroys = false;
    };
    const Case cases[] = {
        {"nothing (the button is pressed)", [](Scene&) {}},
        {"its panel faded out", [](Scene& s) { s.panel->GetComponent<UIPanel>()->alpha = 0.0f; }},
        {"its own colour made clear", [](Scene& s) { s.button.object->GetComponent<UIWidget>()->color.w = 0.0f; }},
        {"moved off screen", [](Scene& s) { s.button.object->transform().SetLocalPosition({900, 0, 0}); }},
        {"its panel moved off screen", [](Scene& s) { s.panel->transform().SetLocalPosition({0, 800, 0}); }},
        {"its touch area moved off screen", [](Scene& s) {
             auto* box = s.button.object->GetComponent<UIBoxCollider>();
             // The area has to stop following the widget first, or its own centre would not count.
             box->matchWidget = false;
             box->center = {900, 0, 0};
         }},
        {"switched off", [](Scene& s) { s.button.object->SetActive(false); }},
        {"its touch area switched off", [](Scene& s) { s.button.object->GetComponent<UIBoxCollider>()->SetEnabled(false); }},
        {"destroyed", [](Scene& s) { s.button.object->runtime().Destroy(s.button.object); }, true},
        {"a widget below it raised over it", [](Scene& s) { s.under->depth = 5; }},
        {"a bare touch area's widget raised over it", [](Scene& s) { s.shade->depth = 10; }},
        {"the cards' panel raised over its panel", [](Scene& s) { s.cards->GetComponent<UIPanel>()->depth = 5; }},
        {"its panel lowered under the cards'", [](Scene& s) { s.panel->GetComponent<UIPanel>()->depth = -5; }},
        {"clipped away by its panel", [](Scene& s) {
             // The clip window spans x from -550 to -450, while the button spans 250 to 350.
             auto* panel = s.panel->GetComponent<UIPanel>();
             panel->clipping = UIPanel::Clipping::SoftClip;
             panel->baseClipRegion = {-500, 0, 100, 100};
         }},
        {"the screen narrowed under it", [](Scene&) { Screen::width = 400; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds everything the case builds, so that destroying this one object clears the scene
        // for the next case.
        GameObject* holder = Child(c.what);
        Scene s;
        s.panel = Child("Panel", holder);
        s.panel->AddComponent<UIPanel>();
        s.button = Button("button", {300, 0}, s.panel);
        // Covers the button's place at depth -5, behind the button's 0, until a case raises it to
        // 5.
        s.under = Box("Under", {300, 0}, {200, 200}, s.panel, -5);
        s.under->gameObject().AddComponent<UIBoxCollider>();
        GameObject* catcher = Child("Catcher", s.panel);
        // This area has no widget beside it, so it takes its place in the order from the shade it
        // holds. Raising the shade from -10 to 10 brings the area over the button, although the
        // shade itself is drawn 300 units away.
        auto* catchBox = catcher->AddComponent<UIBoxCollider>();
        catchBox->center = {300, 0, 0};
        catchBox->size = {400, 400, 0};
        s.shade = Box("Shade", {0, 0}, {50, 50}, catcher, -10);
        s.cards = Child("Cards", holder);
        // Just under the button's panel, so the order can be turned round from either side: by
        // raising this one to 5 or by lowering the other to -5.
        s.cards->AddComponent<UIPanel>()->depth = -1;
        Box("Card", {300, 0}, {300, 300}, s.cards)->gameObject().AddComponent<UIBoxCollider>();
        nav().Prefer(s.button.object);
        rt.RunFrames(2);
        // The button must have the focus before the change; without it, a press that does not
        // arrive would say nothing.
        ASSERT_EQ(nav().focused(), s.button.object);
        c.change(s);
        // No frame runs between the change and this key press, so targets kept from the last frame
        // are out of date when the key comes in. They have to be checked again before the press is
        // delivered.
        Tap("return");
        // The first case changes nothing and proves that the press does arrive in this scene. It
        // is picked out by the start of its name, so that text must keep beginning with "nothing".
        const bool untouched = std::string_view(c.what).starts_with("nothing");
        if (!c.destroys) {
            EXPECT_EQ(s.button.recorder->pressesDown, untouched ? 1 : 0);
            EXPECT_EQ(s.button.recorder->clicks, untouched ? 1 : 0);
            EXPECT_EQ(nav().CanFocus(s.button.object), untouched);
        }
        // Compares the pointers without following them, so it can be asked even after the button
        // was destroyed.
        EXPECT_EQ(nav().focused() == s.button.object, untouched);
        // One case narrows the screen to 400, where the right edge is at x = 200 and the button is
        // outside. The width is shared, so it is restored after each case.
        Screen::width = 1280;
        rt.Destroy(holder);
        rt.RunFrames(1);
    }
}

}  // namespace
