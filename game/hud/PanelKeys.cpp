/*
 * Watches the panels every frame and turns key and gamepad presses into focus changes and button
 * presses on them. Start gives UINavigation a test for when it may take the keys; Update then
 * handles the start-of-level details first and returns, or else moves the focus and handles
 * restart and back. Dismissing and resuming need a press that both starts and ends while the panel
 * is up.
 */
#include "game/hud/PanelKeys.h"

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"

namespace dirtline {

namespace {

constexpr const char* kRestartButton = "Restart";  // the named button: R and the gamepad's Y

bool Pulsing(engine::GameObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    auto* pulse = button->GetComponent<engine::TweenScale>();
    return pulse && pulse->enabled();
}

bool PressKeyDown() {
    const engine::InputFrame& f = engine::Input::frame();
    return f.keysDown.count("return") || f.keysDown.count("keypad enter") || f.keysDown.count("space") ||
           f.padDown.count("a");
}

// Lists the same keys as PressKeyDown but does not match them one to one: the release of any of
// them completes an armed press.
bool PressKeyUp() {
    const engine::InputFrame& f = engine::Input::frame();
    return f.keysUp.count("return") || f.keysUp.count("keypad enter") || f.keysUp.count("space") || f.padUp.count("a");
}

}  // namespace

void PanelKeys::Start() {
    if (!uiController) uiController = GetComponent<UIController>();
    // Off during the details, where Update handles the press itself.
    runtime().Service<engine::UINavigation>().takesKeys = [this] { return PanelUp() && !DetailsUp(); };
}

void PanelKeys::OnDestroy() {
    // The test set in Start captures `this`, so it must be replaced before this component goes.
    if (auto* nav = runtime().FindService<engine::UINavigation>()) nav->takesKeys = [] { return false; };
}

bool PanelKeys::DetailsUp() const {
    auto* catcher = GetComponent<engine::UIBoxCollider>();
    return catcher && catcher->enabled();
}

bool PanelKeys::PanelUp() const {
    if (!uiController) return false;
    const bool paused = GameManager::Instance && GameManager::Instance->isPaused;
    return uiController->overlayActive || uiController->tutorialPanelIsVisible || paused;
}

// The highlight is recognised by its running pulse, so it depends on PanelButtonLooks switching
// the tween.
engine::GameObject* PanelKeys::WayOn() const {
    if (!uiController || !PanelUp()) return nullptr;
    UIController& ui = *uiController;
    // The highlighted way on first, then the panel's own way back to play.
    for (engine::GameObject* b : {ui.next_level_button, ui.level_select_button, ui.nextTutorialButton,
                                  ui.tutorial_select_button, ui.restartTutorialButton})
        if (Pulsing(b)) return b;
    for (engine::GameObject* b : {ui.resume_button, ui.restart_button_large, ui.restartTutorialButton})
        if (b && b->activeInHierarchy()) return b;
    return nullptr;
}

void PanelKeys::Update() {
    auto& nav = runtime().Service<engine::UINavigation>();
    const bool up = PanelUp();

    // The start-of-level details: a key press is the tap anywhere.
    if (DetailsUp()) {
        if (PressKeyDown()) detailsArmed_ = true;
        // A key already held when the details came up does not dismiss them, as its release finds
        // nothing armed. A press and release within one frame still counts.
        if (detailsArmed_ && PressKeyUp()) {
            detailsArmed_ = false;
            if (uiController) uiController->DismissLevelDetails();
        }
        return;
    }
    detailsArmed_ = false;

    engine::GameObject* wayOn = WayOn();
    // Prefer is called only on a change, so the focus is not pulled back each frame after the
    // player has moved it.
    if (wayOn != preferred_) {
        preferred_ = wayOn;
        nav.Prefer(wayOn);
    }
    if (!up || !uiController) {
        backArmed_ = false;
        return;
    }
    UIController& ui = *uiController;
    // The level's restart is tried first; the tutorial's gets its turn only if that Press returns
    // false.
    if (engine::Input::GetButtonDown(kRestartButton)) {
        for (engine::GameObject* b : {ui.restart_button_large, ui.restartTutorialButton})
            if (b && nav.Press(b)) break;
    }
    if (engine::Input::frame().backDown) backArmed_ = true;
    // Acts on the release, so a back press that began before the panel was up does not close it
    // again.
    if (backArmed_ && engine::Input::backKeyUp()) {
        backArmed_ = false;
        nav.Press(ui.resume_button);  // only when the pause panel shows it
    }
}

}  // namespace dirtline
