/*
 * Builds the demo's panel and on-screen controls, and runs the controller that ties them to the
 * wheel. BuildDemoUiScreen creates the widgets through the Add helpers and hands the controller
 * pointers to those it needs later. Button clicks reach the controller through callbacks, while
 * the pump, the lean and the stick are polled in Update. The same Update sets the wheel's speed
 * and writes the label and the progress bar.
 */
#include "game/scenes/DemoUiScreen.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/UI.h"
#include "game/scenes/DemoScene.h"

namespace dirtline {

namespace {

// The looks every screen of the game shares.
const glm::vec4 selectedColor{1.0f, 0.6666667f, 0.0f, 1.0f};
const glm::vec4 callToActionColor{1.0f, 0.2509804f, 0.0f, 1.0f};
const glm::vec4 greyedColor{0.59607846f, 0.59607846f, 0.59607846f, 1.0f};
const glm::vec4 panelColor{0.10f, 0.12f, 0.16f, 0.85f};

constexpr float panelWidth = 420.0f;
constexpr float panelHeight = 330.0f;
// The two places differ only in x, so the panel slides 700 units sideways.
const glm::vec3 panelShown{-400.0f, 150.0f, 0.0f};
const glm::vec3 panelHidden{-1100.0f, 150.0f, 0.0f};

engine::UILabel* AddLabel(engine::Runtime& rt, engine::Transform* parent, const std::string& name, const std::string& text,
                          glm::vec2 at, float size, float width) {
    auto* o = rt.CreateObject(name, parent);
    o->transform().SetLocalPosition(glm::vec3(at, 0.0f));
    auto* label = o->AddComponent<engine::UILabel>();
    label->text = text;
    label->fontSize = size;
    // The box is 1.4 times the font size high, so the 34-unit title gets 47.6. Depth 3 puts text
    // above the sprites here, which use 0 to 2.
    label->SetDimensions(width, size * 1.4f);
    label->depth = 3;
    return label;
}

engine::UISprite* AddSprite(engine::Runtime& rt, engine::Transform* parent, const std::string& name,
                            const std::string& sprite, glm::vec2 at, glm::vec2 size, glm::vec4 color, int depth) {
    auto* o = rt.CreateObject(name, parent);
    o->transform().SetLocalPosition(glm::vec3(at, 0.0f));
    auto* s = o->AddComponent<engine::UISprite>();
    s->spriteName = sprite;
    s->SetDimensions(size.x, size.y);
    s->color = color;
    s->depth = depth;
    return s;
}

engine::UIButton* AddButton(engine::Runtime& rt, engine::Transform* parent, const std::string& name, const std::string& text,
                            glm::vec2 at, glm::vec4 color, bool clickable) {
    auto* sprite = AddSprite(rt, parent, name, "button", at, {170.0f, 44.0f}, color, 2);
    engine::GameObject& o = sprite->gameObject();
    auto* button = o.AddComponent<engine::UIButton>();
    button->defaultColor = color;
    // Hover is a quarter of the way to white: for selectedColor green goes from 0.667 to 0.75 and
    // blue from 0 to 0.25.
    button->hover = glm::mix(color, glm::vec4(1.0f), 0.25f);
    button->pressed = callToActionColor;
    button->disabledColor = greyedColor;
    // A button that isn't clickable gets neither collider nor sound and is disabled, so the
    // pointer has nothing to hit.
    if (clickable) {
        o.AddComponent<engine::UIBoxCollider>();
        o.AddComponent<engine::UIPlaySound>()->clipName = "menu_button";
    } else {
        button->SetIsEnabled(false);
    }
    // The label is a child of the button, so it moves and scales with it, as in the hop button's
    // pulse.
    AddLabel(rt, &o.transform(), "Label", text, {0.0f, 0.0f}, 20.0f, 160.0f)->color = glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    return button;
}

}  // namespace

DemoUiController::DemoUiController() {
    Answers("Selected", &DemoUiController::Selected);
    Answers("CallToAction", &DemoUiController::CallToAction);
}

void DemoUiController::Selected() { ++clicks; }

void DemoUiController::CallToAction() {
    // The click counts even when Hop ignores it because the wheel is in the air, so clicks can run
    // ahead of hops.
    ++clicks;
    if (hopper) hopper->Hop();
}

void DemoUiController::Update() {
    if (!hopper) return;
    // Pump (the on-screen button, Space or the gamepad's A) makes the wheel hop; the lean
    // (tilt keys, a stick or the device) and the trick stick change its pace.
    bool pump = engine::Input::GetButtonDown("Pump") || (pumpButton && pumpButton->pressedThisFrame);
    // The two pump sources are joined into one flag first, so a press seen by both still asks for
    // one hop.
    if (pump) hopper->Hop();
    float lean = engine::Input::acceleration().x;
    // The axis is read only when the tilt is exactly zero; any tilt takes precedence over it.
    if (lean == 0.0f) lean = engine::Input::GetAxis("Rotate");
    float push = stick ? stick->position.x : 0.0f;
    // The speed is worked out afresh each frame, so a value set elsewhere doesn't last. A lean of
    // 0.5 with the stick fully right gives 4 + 1.5 + 3 = 8.5.
    hopper->speed = 4.0f + 3.0f * lean + 3.0f * push;
    // Maps the ride from x = -20 to 20 onto 0 to 1, so x = -10 shows a quarter. These bounds
    // repeat those in DemoHopper::Update and have to change with them.
    if (progress) progress->SetValue(engine::Mathf::Clamp01((hopper->transform().position().x + 20.0f) / 40.0f));
    if (status) {
        char line[96];
        // The size limit makes snprintf cut an overlong line and still end it with a null.
        std::snprintf(line, sizeof line, "hops %d   clicks %d   speed %.1f m/s", hopper->hops, clicks, hopper->speed);
        status->text = line;
    }
}

void BuildDemoUiScreen(engine::Runtime& rt, DemoHopper* hopper) {
    auto* root = rt.CreateObject("UI Root");
    root->AddComponent<engine::UIRoot>();
    rt.CreateObject("Camera", &root->transform())->AddComponent<engine::UICamera>();
    auto* controller = root->AddComponent<DemoUiController>();
    // A borrowed pointer: the scene owns the wheel, and the controller doesn't delete it.
    controller->hopper = hopper;

    auto* panelObject = rt.CreateObject("Demo Panel", &root->transform());
    // The panel starts at its hidden place so that it isn't seen during the slide's delay.
    panelObject->transform().SetLocalPosition(panelHidden);
    panelObject->AddComponent<engine::UIPanel>();
    AddSprite(rt, &panelObject->transform(), "Background", "panel", {0.0f, 0.0f}, {panelWidth, panelHeight}, panelColor, 0);
    AddLabel(rt, &panelObject->transform(), "Title", "DIRTLINE", {0.0f, 130.0f}, 34.0f, 380.0f)->color = selectedColor;
    AddSprite(rt, &panelObject->transform(), "Icon", "star_filled", {-160.0f, 130.0f}, {40.0f, 40.0f}, selectedColor, 2);
    controller->status = AddLabel(rt, &panelObject->transform(), "Status", "", {0.0f, 85.0f}, 18.0f, 380.0f);

    AddSprite(rt, &panelObject->transform(), "Progress Bar", "progress_bg", {0.0f, 45.0f}, {360.0f, 18.0f},
              glm::vec4(0.3f, 0.3f, 0.35f, 1.0f), 1);
    auto* fill = AddSprite(rt, &panelObject->transform(), "Progress Fill", "progress_fg", {0.0f, 45.0f}, {360.0f, 18.0f},
                           selectedColor, 2);
    // The bar is found by its object name, so this string must stay the same as the one given to
    // AddSprite above.
    auto* progress = panelObject->transform().Find("Progress Bar")->gameObject().AddComponent<engine::UIProgressBar>();
    progress->foregroundWidget = fill;
    controller->progress = progress;

    auto* selected = AddButton(rt, &panelObject->transform(), "Selected Button", "SELECTED", {0.0f, -5.0f}, selectedColor, true);
    // The callback holds a bare pointer to the controller, which sits on the UI root above the
    // buttons and so must live as long as they do.
    selected->onClick.push_back([controller] { controller->Selected(); });
    auto* action = AddButton(rt, &panelObject->transform(), "Hop Button", "HOP!", {0.0f, -60.0f}, callToActionColor, true);
    action->onClick.push_back([controller] { controller->CallToAction(); });
    auto* pulse = engine::TweenScale::Begin(action->gameObject(), 0.6f, glm::vec3(1.08f));
    pulse->from = glm::vec3(1.0f);
    // Ping-pong runs the scale from 1 to 1.08 and back without end, 0.6 seconds each way.
    pulse->style = engine::UITweener::Style::PingPong;
    AddButton(rt, &panelObject->transform(), "Locked Button", "LOCKED", {0.0f, -115.0f}, greyedColor, false);

    // Slide the panel in after a short delay, on real time.
    auto* slide = engine::TweenPosition::Begin(*panelObject, 0.6f, panelShown);
    // The start is stated outright, so the slide covers the full way from the hidden place to the
    // shown one.
    slide->from = panelHidden;
    slide->delay = 0.3f;
    slide->method = engine::UITweener::Method::EaseOut;

    // The on-screen controls, placed as fractions of the screen.
    auto* controls = rt.CreateObject("Controls");
    auto* pumpButton = controls->AddComponent<engine::VirtualButton>();
    pumpButton->relativeToScreen = true;
    pumpButton->region = {0.80f, 0.68f, 0.16f, 0.26f};
    // The same name is read by GetButtonDown in the controller's Update; renaming one side alone
    // breaks the link.
    pumpButton->boundButton = "Pump";
    pumpButton->color = {1.0f, 0.6666667f, 0.0f, 0.55f};
    controller->pumpButton = pumpButton;
    auto* stick = rt.CreateObject("Trick Stick", &controls->transform())->AddComponent<engine::VirtualJoystick>();
    stick->relativeToScreen = true;
    stick->region = {0.04f, 0.64f, 0.18f, 0.32f};
    controller->stick = stick;
}

}  // namespace dirtline
