/*
 * Changes how a panel button looks and whether it can be clicked by setting the components on it
 * and its children. Clickable and Grey both go through Show first, then adjust colours, collider
 * and pulse on top of it. Other code reads the result back: PanelButtons takes an enabled collider
 * to mean clickable, and PanelKeys takes an enabled TweenScale to mean highlighted.
 */
#include "game/hud/PanelButtonLooks.h"

#include "engine/ui/UI.h"
#include "game/hud/HudLookups.h"
#include "game/hud/UIController.h"

namespace dirtline {

using hud::On;

namespace {

// The drawn background of a panel button, when it has one besides its label.
engine::UISprite* Background(engine::GameObject* button) {
    if (!button) return nullptr;
    if (auto* s = button->GetComponent<engine::UISprite>()) return s;
    return button->GetComponentInChildren<engine::UISprite>(true);
}

void SetButtonColours(engine::GameObject* button, glm::vec4 normal, glm::vec4 hover, glm::vec4 pressed) {
    auto* b = On<engine::UIButton>(button);
    if (!b) return;
    b->defaultColor = normal;
    b->hover = hover;
    b->pressed = pressed;
    // Called last, since it has to work from the three colours just set.
    b->UpdateColor(true);
}

void SetPulse(engine::GameObject* button, bool on) {
    auto* pulse = On<engine::TweenScale>(button);
    if (!pulse) return;
    if (on) {
        pulse->style = engine::UITweener::Style::PingPong;
        pulse->PlayForward();
    } else {
        // Disabling alone would freeze the button at whatever size the pulse had reached; sampling
        // at 0 puts it back to the tween's starting scale.
        pulse->SetEnabled(false);
        pulse->SetTweenFactor(0.0f);
        pulse->Sample(0.0f, true);
    }
}

}  // namespace

engine::UILabel* PanelButtonLooks::Label(engine::GameObject* button) {
    if (!button) return nullptr;
    if (auto* l = button->GetComponent<engine::UILabel>()) return l;
    return button->GetComponentInChildren<engine::UILabel>(true);
}

// Only the components are switched; the object itself stays active and keeps its place.
void PanelButtonLooks::Show(engine::GameObject* button, bool shown) {
    if (!button) return;
    if (auto* b = button->GetComponent<engine::UIButton>()) b->SetEnabled(shown);
    if (auto* c = button->GetComponent<engine::UIBoxCollider>()) c->SetEnabled(shown);
    if (auto* l = Label(button)) l->SetEnabled(shown);
    if (auto* s = Background(button)) s->SetEnabled(shown);
}

void PanelButtonLooks::Clickable(engine::GameObject* button, bool highlighted) {
    if (!button) return;
    Show(button, true);
    // Undoes the SetIsEnabled(false) of an earlier Grey, which Show does not touch.
    if (auto* b = button->GetComponent<engine::UIButton>()) b->SetIsEnabled(true);
    const glm::vec4& look = highlighted ? UIController::orange : UIController::white;
    if (auto* l = Label(button)) l->color = look;
    SetButtonColours(button, look, look, highlighted ? UIController::deepOrange : UIController::orange);
    // Also run for a plain button, so that a pulse left from an earlier highlight stops.
    SetPulse(button, highlighted);
}

void PanelButtonLooks::Grey(engine::GameObject* button) {
    if (!button) return;
    Show(button, true);
    if (auto* b = button->GetComponent<engine::UIButton>()) {
        b->defaultColor = UIController::grey;
        b->SetIsEnabled(false);
    }
    // Has to come after Show, which has just enabled the collider. With it off, WayOnButton passes
    // the greyed button over.
    if (auto* c = button->GetComponent<engine::UIBoxCollider>()) c->SetEnabled(false);
    if (auto* l = Label(button)) l->color = UIController::grey;
}

void PanelButtonLooks::Unhighlight(engine::GameObject* button) {
    // DisableNextLevelHighlight relies on this check, as WayOnButton may find no button.
    if (!button) return;
    SetButtonColours(button, UIController::white, UIController::white, UIController::orange);
    SetPulse(button, false);
    // The label goes back to white with the button, or a restarted level would still show the
    // way on in orange.
    if (auto* l = Label(button)) l->color = UIController::white;
}

}  // namespace dirtline
