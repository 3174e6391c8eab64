#include "game/scenes/LevelHud.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/UI.h"
#include "game/controls/DisableInputForTime.h"
#include "game/hud/ControlSpriteLook.h"
#include "game/hud/InputModeDisplay.h"
#include "game/hud/PanelKeys.h"
#include "game/hud/UIController.h"
#include "game/hud/detailsDismissController.h"
#include "game/hud/okayButtonController.h"
#include "game/hud/pauseButtonsController.h"
#include "game/hud/trickDismissButton.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PanelBesideCorner.h"
#include "game/menus/UnitAnchor.h"
#include "game/tricks/TrickLineText.h"

namespace dirtline {

namespace {

constexpr float virtualHeight = 720.0f;
const glm::vec4 cardColor{0.08f, 0.10f, 0.14f, 1.0f};  // opaque: no scenery shows through a card
const glm::vec4 buttonColor{0.16f, 0.19f, 0.25f, 1.0f};
const glm::vec4 topTextBackColor{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 scorePlateColor{0.05f, 0.06f, 0.09f, 0.82f};

// Panel depths: later ones draw over (and take touches before) earlier ones.
// The level score's plate draws over the level panel's card (depth 10): on a screen narrower
// than 16:9 the plate reaches over the card's empty top corner, and would hide under it.
enum Depth { hudDepth = 0, levelScoreDepth = 11, pauseButtonsDepth = 11, howToDepth = 12, tutorialDepth = 13,
             unlockDepth = 14, topTextDepth = 20, fadeDepth = 30 };

engine::UIPanel* AddPanel(engine::GameObject* o, int depth, bool enabled) {
    auto* panel = o->AddComponent<engine::UIPanel>();
    panel->depth = depth;
    panel->SetEnabled(enabled);
    return panel;
}

// The in-level words carry a drop shadow, so they read over bright sky and scenery.
engine::UILabel* AddLabel(engine::GameObject* o, const std::string& text, float size, float width, int depth = 5) {
    auto* label = AddMenuLabel(*o, text, size, width, glm::vec4(1.0f), depth);
    label->effectStyle = engine::UILabel::Effect::Shadow;
    label->effectDistance = {2.0f, -2.0f};
    return label;
}

// A marker that keeps its place against a side of the screen, at a distance in interface
// units (the height is always 720 units; the width follows the screen's shape, so the
// distance from a left or right edge is held in units, not as a share of the width).
engine::GameObject* Marker(engine::Runtime& rt, const std::string& name, engine::GameObject* root,
                           engine::UIAnchor::Side side, glm::vec2 offsetUnits) {
    engine::GameObject* o = MenuNode(rt, &root->transform(), name);
    auto* anchor = o->AddComponent<engine::UIAnchor>();
    anchor->side = side;
    if (offsetUnits.x == 0.0f) {
        // Straight above or below the middle: a share of the height is the same at every shape.
        anchor->relativeOffset = {0.0f, offsetUnits.y / virtualHeight};
        return o;
    }
    o->AddComponent<UnitAnchor>()->offset = offsetUnits;
    return o;
}

// A button of the panels: a background the button colours, a label, a touch area, a pulse.
engine::GameObject* PanelButton(engine::Runtime& rt, engine::GameObject* parent, const std::string& name,
                                const std::string& text, glm::vec2 at, bool shown, bool dispatches = true) {
    engine::GameObject* o = MenuNode(rt, &parent->transform(), name, at);
    const glm::vec2 size{230.0f, 70.0f};
    engine::GameObject* back = MenuNode(rt, &o->transform(), "Background");
    AddMenuSprite(*back, "card", size, buttonColor, 2);
    AddLabel(MenuNode(rt, &o->transform(), "Label"), text, 28.0f, size.x - 16.0f, 3);
    auto* box = o->AddComponent<engine::UIBoxCollider>();
    box->matchWidget = false;
    box->size = glm::vec3(size, 0.0f);
    auto* button = o->AddComponent<engine::UIButton>();
    button->tweenTarget = back;
    button->defaultColor = button->hover = UIController::white;
    button->pressed = UIController::orange;
    button->disabledColor = UIController::grey;
    auto* pulse = o->AddComponent<engine::TweenScale>();
    pulse->from = glm::vec3(1.0f);
    pulse->to = glm::vec3(1.08f);
    pulse->duration = 0.6f;
    pulse->style = engine::UITweener::Style::PingPong;
    pulse->method = engine::UITweener::Method::EaseInOut;
    pulse->SetEnabled(false);
    if (dispatches) {
        o->AddComponent<pauseButtonsController>();
        o->AddComponent<DisableInputForTime>();  // a double tap presses once
    }
    if (auto* sound = o->AddComponent<engine::UIPlaySound>()) sound->clipName = "menu_button";
    UIController::ShowButton(o, shown);
    return o;
}

// A card that slides between two local positions (played forward to come in).
engine::TweenPosition* SlidingCard(engine::GameObject* card, glm::vec3 out, glm::vec3 in, float seconds) {
    card->transform().SetLocalPosition(out);
    auto* tween = card->AddComponent<engine::TweenPosition>();
    tween->from = out;
    tween->to = in;
    tween->duration = seconds;
    tween->method = engine::UITweener::Method::EaseOut;
    tween->SetEnabled(false);
    return tween;
}

// The riding controls (pump, spins, tricks, the stick) as against the panel buttons (pause,
// help, restart, recording), which stay for every player.
bool IsRidingControl(const engine::GameObject& control) {
    for (engine::Transform* t : control.transform().children()) {
        const std::string& n = t->gameObject().name;
        for (const char* riding : {"pump_button", "spin_button", "alt_trick_button", "trick_modifier", "joystick"})
            if (n.find(riding) != std::string::npos) return true;
    }
    return false;
}

// Where a control drawn for the 16:9 screen rests at every other shape: held to the corner it
// is nearest, at the same distance in interface units, with the same size. A 4:3 screen then
// keeps the top-right buttons as far apart as 16:9 does (a share of the width crowded them
// together), and a 21:9 one keeps them at the corner instead of spreading them along the top.
struct ControlPlace {
    engine::UIAnchor::Side corner = engine::UIAnchor::Side::TopLeft;
    glm::vec2 offset{0.0f};  // interface units from the corner, y up
    glm::vec2 size{0.0f};    // the touch region, interface units
    float side = 0.0f;       // the sprite's side, interface units
};

ControlPlace PlaceFor(const glm::vec4& region) {
    constexpr glm::vec2 design{1280.0f, virtualHeight};  // the shape the regions are drawn for
    const glm::vec2 centre{(region.x + region.z * 0.5f) * design.x, (region.y + region.w * 0.5f) * design.y};
    const bool right = centre.x > design.x * 0.5f, bottom = centre.y > design.y * 0.5f;
    using Side = engine::UIAnchor::Side;
    ControlPlace place;
    place.corner = bottom ? (right ? Side::BottomRight : Side::BottomLeft) : (right ? Side::TopRight : Side::TopLeft);
    place.offset = {right ? centre.x - design.x : centre.x, bottom ? design.y - centre.y : -centre.y};
    place.size = {region.z * design.x, region.w * design.y};
    place.side = std::min(place.size.x, place.size.y);
    return place;
}

engine::UIAnchor* HoldAt(engine::GameObject& o, const ControlPlace& place, bool held = true) {
    auto* anchor = o.AddComponent<engine::UIAnchor>();
    anchor->side = place.corner;
    if (held) o.AddComponent<UnitAnchor>()->offset = place.offset;
    return anchor;
}

// The riding controls as atlas sprites, each over its touch region, which follows the sprite
// wherever the screen's shape puts it; fading with their panels.
void DressRidingControls(engine::Runtime& rt, engine::GameObject* uiRoot) {
    for (const char* panelName : {"In Game UI Panel", "Joystick Panel"}) {
        engine::Transform* panelT = uiRoot->transform().Find(panelName);
        if (!panelT) continue;
        engine::GameObject& panel = panelT->gameObject();
        AddPanel(&panel, hudDepth, true);
        auto* fade = panel.AddComponent<engine::TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = 0.2f;
        fade->SetEnabled(false);
        fade->SetTweenFactor(1.0f);
        for (engine::Transform* controlT : panelT->children()) {
            engine::GameObject& control = controlT->gameObject();
            auto* vc = control.GetComponent<engine::VirtualControl>();
            if (!vc) continue;
            vc->visible = false;  // drawn by its sprites instead
            const ControlPlace place = PlaceFor(vc->region);
            const float side = place.side;
            auto* look = control.AddComponent<ControlSpriteLook>();
            if (IsRidingControl(control)) look->touchOnlyPanel = AddPanel(&control, hudDepth, true);
            look->control = vc;
            look->touchSize = place.size;
            look->button = dynamic_cast<engine::VirtualButton*>(vc);
            look->stick = dynamic_cast<engine::VirtualJoystick*>(vc);
            look->knobTravel = side * 0.25f;
            // Copy: adding sprites below changes the child list.
            std::vector<engine::Transform*> sprites(controlT->children().begin(), controlT->children().end());
            for (engine::Transform* spriteT : sprites) {
                engine::GameObject& sprite = spriteT->gameObject();
                const std::string& n = sprite.name;
                const auto open = n.find('('), close = n.rfind(')');
                if (open == std::string::npos || close == std::string::npos) continue;
                std::string atlasName = n.substr(open + 1, close - open - 1);
                if (atlasName == "trick_modifier_ONE") atlasName = "alt_trick_button1";
                const bool inner = atlasName == "joystick_inner";
                auto* drawn = AddMenuSprite(sprite, atlasName, glm::vec2(inner ? side * 0.5f : side), glm::vec4(1.0f), inner ? 2 : 1);
                // The knob is moved by its look, from the ring's place.
                auto* anchor = HoldAt(sprite, place, !inner);
                if (inner) look->knob = anchor;
                else if (atlasName == "joystick_outer") {
                    look->ring = &sprite.transform();
                    look->ringAnchor = anchor;
                } else look->normalSprite = drawn;
                if (!inner && !look->placed) look->placed = &sprite.transform();
                const bool hasPressedLook = atlasName != "restart_button" && atlasName != "stop_recording_button" &&
                                            atlasName.rfind("joystick", 0) != 0;
                if (!hasPressedLook) continue;
                engine::GameObject* pressed = MenuNode(rt, &control.transform(), n.substr(0, close) + "_pressed)");
                look->pressedSprite =
                    AddMenuSprite(*pressed, atlasName + "_pressed", glm::vec2(side), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 2);
                HoldAt(*pressed, place);
            }
        }
    }
}

void BuildTopText(engine::Runtime& rt, engine::GameObject* root) {
    engine::GameObject* panel = MenuNode(rt, &root->transform(), "Top Text Panel");
    AddPanel(panel, topTextDepth, true);
    engine::GameObject* in = Marker(rt, "challengeText_In", root, engine::UIAnchor::Side::Top, {0.0f, 80.0f});
    // The message rests in the strip above the level panel's top edge (90 units down), clear of it.
    engine::GameObject* shown = Marker(rt, "Top Text End Position", root, engine::UIAnchor::Side::Top, {0.0f, -46.0f});
    engine::GameObject* text = MenuNode(rt, &panel->transform(), "2. Top Text");
    AddLabel(text, "", 46.0f, 900.0f, 6)->maxLineCount = 1;
    auto* tween = text->AddComponent<engine::TweenTransform>();
    tween->from = &in->transform();
    tween->to = &shown->transform();
    tween->duration = 0.2f;
    tween->method = engine::UITweener::Method::EaseOut;
    tween->SetEnabled(false);
    engine::GameObject* back = MenuNode(rt, &text->transform(), "Top Text Sprite");
    AddMenuSprite(*back, "progress_bg", {760.0f, 62.0f}, topTextBackColor, 4)->SetEnabled(false);
}

void BuildTrickLine(engine::Runtime& rt, engine::GameObject* root) {
    engine::GameObject* list = Marker(rt, "trickList1", root, engine::UIAnchor::Side::Bottom, {0.0f, 150.0f});
    list->GetComponent<engine::UIAnchor>()->runOnlyOnce = true;
    auto* label = AddLabel(list, "", 30.0f, 820.0f);
    label->maxLineCount = 2;
    label->SetAlpha(0.0f);
    auto* fade = list->AddComponent<engine::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->SetEnabled(false);
    Marker(rt, "trickList_end", root, engine::UIAnchor::Side::Bottom, {0.0f, 150.0f});
    engine::GameObject* score = Marker(rt, "scoreText", root, engine::UIAnchor::Side::Bottom, {0.0f, 100.0f});
    AddLabel(score, "", 34.0f, 500.0f)->color = UIController::orange;
    // The level score sits over the sky: white on a dark plate, with a dark outline, so it
    // reads over any sky and scenery.
    // Under the recording button (whose foot is 101 units down) and over the top edge of a
    // tutorial card on a 4:3 screen (152 units down), clear of both.
    engine::GameObject* level = Marker(rt, "levelScore", root, engine::UIAnchor::Side::TopLeft, {150.0f, -127.0f});
    AddPanel(level, levelScoreDepth, true);
    auto* levelLabel = AddLabel(level, "0", 34.0f, 260.0f, 6);
    levelLabel->effectStyle = engine::UILabel::Effect::Outline;
    levelLabel->effectColor = scorePlateColor;
    AddMenuSprite(*MenuNode(rt, &level->transform(), "Score Plate"), "button", {200.0f, 48.0f}, scorePlateColor, 5);
}

void BuildPauseButtons(engine::Runtime& rt, engine::GameObject* root) {
    Marker(rt, "Pause Buttons Start Position", root, engine::UIAnchor::Side::Bottom, {0.0f, -120.0f});
    // Two rows 15 units apart (70-unit buttons, 85 from middle to middle), the upper one as far
    // below the level panel's card, whose bottom edge is 230 units above the screen's.
    constexpr float rowStep = 85.0f;
    Marker(rt, "Pause Buttons End Position", root, engine::UIAnchor::Side::Bottom, {0.0f, 95.0f});
    engine::GameObject* panel = MenuNode(rt, &root->transform(), "Pause Buttons", {0.0f, -virtualHeight});
    AddPanel(panel, pauseButtonsDepth, false);
    constexpr float left = -300.0f, middle = 0.0f, right = 300.0f;
    PanelButton(rt, panel, "levelSelectButton", "LEVELS", {left, 0.0f}, true);
    PanelButton(rt, panel, "resumeButton", "RESUME", {middle, 0.0f}, true);
    PanelButton(rt, panel, "restartButtonLarge", "RESTART", {middle, 0.0f}, false);
    PanelButton(rt, panel, "nextLevelButton", "NEXT LEVEL", {right, 0.0f}, true);
    PanelButton(rt, panel, "tutorialSelectButton", "TUTORIALS", {left, 0.0f}, false);
    PanelButton(rt, panel, "skipTutorialButton", "SKIP", {right, 0.0f}, false);
    PanelButton(rt, panel, "nextTutorialButton", "NEXT", {middle, 0.0f}, false);
    PanelButton(rt, panel, "restartTutorialButton", "RETRY", {middle, 0.0f}, false);
    // The run so far watched again, and kept as a file.
    PanelButton(rt, panel, "replayButton", "REPLAY", {-150.0f, rowStep}, true);
    PanelButton(rt, panel, "recordButton", "SAVE RUN", {150.0f, rowStep}, true);
}

void BuildUnlockCard(engine::Runtime& rt, engine::GameObject* root) {
    engine::GameObject* panel = MenuNode(rt, &root->transform(), "Unlock Panel");
    AddPanel(panel, unlockDepth, false);
    engine::GameObject* card = MenuNode(rt, &panel->transform(), "Challenge BG");
    AddMenuSprite(*card, "card", {620.0f, 340.0f}, cardColor, 0);
    SlidingCard(card, {0.0f, -800.0f, 0.0f}, {0.0f, 20.0f, 0.0f}, 0.35f);
    AddLabel(MenuNode(rt, &card->transform(), "Unlock Title", {0.0f, 120.0f}), "", 40.0f, 580.0f)->color = UIController::orange;
    auto* details = AddLabel(MenuNode(rt, &card->transform(), "Unlock Details", {0.0f, 10.0f}), "", 26.0f, 560.0f);
    details->SetDimensions(560.0f, 150.0f);
    details->maxLineCount = 5;
    engine::GameObject* okay = PanelButton(rt, card, "Okay Button", "OKAY!", {0.0f, -120.0f}, true, false);
    okay->AddComponent<okayButtonController>();
    okay->AddComponent<DisableInputForTime>();  // a double tap presses once
}

void BuildTrickHowTo(engine::Runtime& rt, engine::GameObject* root) {
    engine::GameObject* panel = MenuNode(rt, &root->transform(), "Trick Display Panel");
    AddPanel(panel, howToDepth, false);
    engine::GameObject* card = MenuNode(rt, &panel->transform(), "Trick How To Sprite");
    AddMenuSprite(*card, "card", {880.0f, 560.0f}, cardColor, 0);
    SlidingCard(card, {0.0f, -900.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 0.3f);
    AddLabel(MenuNode(rt, &card->transform(), "How To Title", {0.0f, 230.0f}), "HOW TO TRICK", 40.0f, 800.0f)->color = UIController::orange;
    const char* lines[] = {
        "PUMP: hold on the way down a slope, let go on the way up.",
        "LEAN: tilt to rotate the bike in the air and to land level.",
        "SPIN: tap the spin button in the air for a 180 or more.",
        "TRICKS: in the air, push the trick stick any way and hold.",
        "MODIFIER: switch the modifier for a second set of tricks.",
        "GRINDS & MANUALS: land on a rail, or on one wheel, and hold it.",
    };
    const char* keyLines[] = {
        "PUMP: hold SPACE or UP on the way down a slope, let go on the way up.",
        "LEAN: LEFT and RIGHT rotate the bike in the air; land level.",
        "SPIN: hold X in the air for a 180 or more; / for the other way.",
        "TRICKS: in the air, hold I, J, K or L (the trick stick) for a trick.",
        "MODIFIER: hold LEFT SHIFT with a trick key for the second set.",
        "R restarts, P pauses, H shows this card. A gamepad works too.",
    };
    // One set of words for touch players, one for keys; the input mode shows one of them.
    engine::GameObject* touchWords = MenuNode(rt, &card->transform(), "Touch Hints");
    engine::GameObject* keyWords = MenuNode(rt, &card->transform(), "Key Hints");
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 at{0.0f, 150.0f - 56.0f * static_cast<float>(i)};
        AddLabel(MenuNode(rt, &touchWords->transform(), "How To Line", at), lines[i], 24.0f, 820.0f);
        AddLabel(MenuNode(rt, &keyWords->transform(), "How To Line", at), keyLines[i], 24.0f, 820.0f);
    }
    auto* mode = root->AddComponent<InputModeDisplay>();
    mode->touchHints = touchWords;
    mode->keyHints = keyWords;
    engine::GameObject* okay = PanelButton(rt, card, "Trick Dismiss Button", "GOT IT!", {0.0f, -220.0f}, true, false);
    okay->AddComponent<trickDismissButton>();
}

void BuildTutorialCard(engine::Runtime& rt, engine::GameObject* root) {
    engine::GameObject* panel = MenuNode(rt, &root->transform(), "Tutorial Panel");
    AddPanel(panel, tutorialDepth, false);
    engine::GameObject* card = MenuNode(rt, &panel->transform(), "Trick Sprite", {0.0f, 800.0f});
    // 416 units tall: the picture (160) 20 units under the top edge, up to three lines of words
    // 20 units under it, and the button 23 units over the bottom edge, none of them touching.
    AddMenuSprite(*card, "card", {640.0f, 416.0f}, cardColor, 0);
    // Shown 20 units over the middle, its top would reach over the level score's plate on a
    // screen narrower than 16:9 (see the level panel): there it shrinks under the plate.
    auto* fit = card->AddComponent<PanelBesideCorner>();
    fit->panelSize = {640.0f, 416.0f};
    fit->shownY = 20.0f;
    fit->corner = {260.0f, 161.0f};
    fit->stayInPlace = true;
    // The lesson's picture above its words, on one object that the tutorials fill; the words
    // start the card's margin (20 units) under the picture's foot.
    engine::GameObject* lesson = MenuNode(rt, &card->transform(), "Tutorial Text", {0.0f, 28.0f});
    AddMenuSprite(*lesson, "", {240.0f, 160.0f}, glm::vec4(1.0f), 1)->pivot = engine::UIWidget::Pivot::Bottom;
    auto* words = AddLabel(MenuNode(rt, &lesson->transform(), "Words", {0.0f, -20.0f}), "", 26.0f, 580.0f);
    words->pivot = engine::UIWidget::Pivot::Top;
    words->SetDimensions(580.0f, 110.0f);
    words->maxLineCount = 3;
    PanelButton(rt, card, "Tutorial Okay Button", "OKAY!", {0.0f, -150.0f}, true, false);
}

}  // namespace

void BuildLevelHud(engine::Runtime& rt, engine::GameObject* uiRoot) {
    auto* root = uiRoot->AddComponent<engine::UIRoot>();
    root->manualHeight = static_cast<int>(virtualHeight);
    MenuNode(rt, &uiRoot->transform(), "Camera")->AddComponent<engine::UICamera>();

    DressRidingControls(rt, uiRoot);
    BuildTrickLine(rt, uiRoot);
    BuildPauseButtons(rt, uiRoot);
    BuildTrickHowTo(rt, uiRoot);
    BuildTutorialCard(rt, uiRoot);
    BuildUnlockCard(rt, uiRoot);
    BuildTopText(rt, uiRoot);

    engine::GameObject* fade = MenuNode(rt, &uiRoot->transform(), "FadeOut Panel");
    AddPanel(fade, fadeDepth, true);
    AddMenuSprite(*MenuNode(rt, &fade->transform(), "FadeOutSprite"), "white", {8000.0f, 8000.0f}, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 0);

    // A tap anywhere dismisses the start-of-level details; off until they are up.
    auto* catcher = uiRoot->AddComponent<engine::UIBoxCollider>();
    catcher->matchWidget = false;
    catcher->size = glm::vec3(8000.0f, 8000.0f, 0.0f);
    catcher->SetEnabled(false);
    auto* cheer = uiRoot->AddComponent<engine::AudioSource>();
    cheer->clip = rt.Service<engine::AudioSystem>().sounds.Get("cheer");
    uiRoot->AddComponent<TrickLineText>();
    uiRoot->AddComponent<UIController>();
    uiRoot->AddComponent<detailsDismissController>();
    uiRoot->AddComponent<PanelKeys>();
}

}  // namespace dirtline
