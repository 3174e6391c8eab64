/*
 * Looks up the riding controls by name, stores them in the UIController, and then locks, resizes,
 * relabels and fades them through those stored pointers. GetUIButtons therefore has to run before
 * the steps that lock controls, scale them or adapt them to a tutorial; a null entry is skipped.
 * Hiding goes through both the input manager and the panels' own fades, and each way of hiding
 * first cancels this screen's pending return.
 */
#include "game/hud/HudControls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualControl.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/controls/inputManager.h"
#include "game/hud/HudLookups.h"
#include "game/hud/UIController.h"
#include "game/riding/bikeState.h"

namespace dirtline {

using hud::Manager;
using hud::Named;
using hud::On;

namespace {

// The first scale replaces a control's own scale, while the level score's factor multiplies the
// scale it already has.
constexpr float tabletScale = 0.6f;
constexpr float tabletDiagonalInches = 6.5f;
constexpr float levelScoreTabletFactor = 0.75f;

// The on-screen control a sprite belongs to (the sprite's parent holds it). Found through the
// scene rather than the input manager, which may not have looked its controls up yet.
template <class T> T* ControlOf(engine::GameObject* sprite) {
    // The control sits on the sprite's direct parent only; a missing sprite, a sprite without a
    // parent or a parent without that component gives null.
    engine::Transform* parent = sprite ? sprite->transform().parent() : nullptr;
    return parent ? parent->gameObject().GetComponent<T>() : nullptr;
}

// Switches both ways a sprite can take touches: its own box collider, and the hit area of a
// control on its parent. A parent may hold several controls, so only one whose hit area sits on
// this very sprite is changed.
void SetTouchCollider(engine::GameObject* sprite, bool on) {
    if (!sprite) return;
    if (auto* box = sprite->GetComponent<engine::UIBoxCollider>()) box->SetEnabled(on);
    // The on-screen kit takes its touches through a hit-area component on the control's sprite.
    if (engine::Transform* parent = sprite->transform().parent())
        for (auto* control : parent->gameObject().GetComponents<engine::VirtualControl>())
            if (control->hitArea && &control->hitArea->gameObject() == sprite) control->hitArea->SetEnabled(on);
}

void SetSpriteAlpha(engine::GameObject* sprite, float alpha) {
    if (auto* w = On<engine::UIWidget>(sprite)) w->SetAlpha(alpha);
}

void SetSpriteEnabled(engine::GameObject* sprite, bool on) {
    if (auto* w = On<engine::UIWidget>(sprite)) w->SetEnabled(on);
}

// The two panels the controls fade with. As the scene starts the input manager may not have
// found them yet, so the screen fades them itself as well.
constexpr const char* controlPanels[] = {"In Game UI Panel", "Joystick Panel"};

}  // namespace

// Several later entries are components taken from objects found just above, such as the spin
// button's sprite, so their object has to be looked up first.
void HudControls::GetUIButtons() {
    UIController& ui = ui_;
    ui.levelScoreObject = Named("levelScore");
    ui.joystickOuter = Named("Sprite (joystick_outer)");
    ui.joystickInner = Named("Sprite (joystick_inner)");
    ui.pump_button = Named("Sprite (pump_button)");
    ui.help_button_in_game = Named("Sprite (help_button)");
    ui.help_button_in_game_pressed = Named("Sprite (help_button_pressed)");
    ui.pause_button = Named("Sprite (pause_button)");
    ui.pause_button_pressed = Named("Sprite (pause_button_pressed)");
    ui.restart_button = Named("Sprite (restart_button)");
    ui.spin_button = Named("Sprite (spin_button)");
    ui.button_One_Up = Named("Sprite (trick_modifier_ONE)");
    ui.button_One_Up_Sprite = On<engine::UISprite>(ui.button_One_Up);
    ui.button_One_Down_Sprite = On<engine::UISprite>(Named("Sprite (trick_modifier_ONE_pressed)"));
    ui.spinButtonSprite = On<engine::UISprite>(ui.spin_button);
    ui.spinButtonSpritePressed = On<engine::UISprite>(Named("Sprite (spin_button_pressed)"));
    ui.restart_button_large = Named("restartButtonLarge");
    ui.resume_button = Named("resumeButton");
    ui.level_select_button = Named("levelSelectButton");
    ui.next_level_button = Named("nextLevelButton");
    ui.skip_tutorial_button = Named("skipTutorialButton");
    ui.tutorial_select_button = Named("tutorialSelectButton");
    ui.restartTutorialButton = Named("restartTutorialButton");
    ui.nextTutorialButton = Named("nextTutorialButton");
    ui.helpButton_VC = On<engine::VirtualButton>(Named("Help Button"));
    ui.pauseButton_VC = On<engine::VirtualButton>(Named("Pause button"));
}

// Only takes controls away: an unlocked control is left as it is, so this does not bring back one
// that was locked earlier. Each lock removes the touch area, the visible sprite and the control
// component together. Without a game manager nothing is known about locks and nothing changes.
void HudControls::SetButtonsEnabled() {
    GameManager* gm = Manager();
    if (!gm) return;
    UIController& ui = ui_;
    // A locked control is switched off as well as its touch area: bringing the controls back
    // after a panel turns every touch area on again, and a hidden control must stay unusable.
    if (!gm->tricks1Unlocked) {
        // The stick is drawn by two sprites, so both are hidden, but the single stick component is
        // found through the outer one.
        for (engine::GameObject* s : {ui.joystickOuter, ui.joystickInner}) {
            SetTouchCollider(s, false);
            SetSpriteAlpha(s, 0.0f);
        }
        if (auto* stick = ControlOf<engine::VirtualJoystick>(ui.joystickOuter)) stick->SetEnabled(false);
    }
    if (!gm->tricks2Unlocked) {
        SetTouchCollider(ui.button_One_Up, false);
        if (ui.button_One_Up_Sprite) ui.button_One_Up_Sprite->SetAlpha(0.0f);
        if (ui.button_One_Down_Sprite) ui.button_One_Down_Sprite->SetAlpha(0.0f);
        if (auto* modifier = ControlOf<engine::VirtualButton>(ui.button_One_Up)) modifier->SetEnabled(false);
    }
    if (!gm->spinUnlocked) {
        SetTouchCollider(ui.spin_button, false);
        SetSpriteAlpha(ui.spin_button, 0.0f);
        if (auto* spin = ControlOf<engine::VirtualButton>(ui.spin_button)) spin->SetEnabled(false);
    }
}

// A tablet has a diagonal above 6.5 inches and a long side less than twice the short one. At 264
// dpi, 2048 by 1536 measures about 9.7 inches with a ratio of 1, so it counts. At 400 dpi, 2400 by
// 1080 measures about 6.6 inches, but its ratio is 2, so it does not. An unknown dpi or an empty
// size counts as no tablet, which also keeps the divisions from dividing by zero.
bool HudControls::IsTablet(int width, int height, float dpi) {
    if (dpi <= 0.0f || width <= 0 || height <= 0) return false;
    const float w = static_cast<float>(width) / dpi, h = static_cast<float>(height) / dpi;
    const float diagonal = std::sqrt(w * w + h * h);
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    // The division is between integers and rounds down, so any ratio below 2 becomes 1 and passes.
    return diagonal > tabletDiagonalInches && longSide / shortSide < 2;
}

void HudControls::CalculateScreenWidth() {
    // The tablet rule is for screens held in the hand: a desktop window of any size at a
    // monitor's dpi measures as a large tablet, yet is seen from much further away.
    if (!engine::Screen::handheld) return;
    if (IsTablet(engine::Screen::width, engine::Screen::height, engine::Screen::dpi)) ScaleButtons(tabletScale);
}

// The riding controls and the restart button are set to fixed scales, so repeating the call leaves
// them unchanged. The level score is multiplied instead: a second call would take it from 0.75 to
// 0.5625 of its first size.
void HudControls::ScaleButtons(float scale) {
    UIController& ui = ui_;
    if (ui.levelScoreObject)
        ui.levelScoreObject->transform().SetLocalScale(ui.levelScoreObject->transform().localScale() *
                                                       levelScoreTabletFactor);
    // The restart button does not follow the given scale: at the tablet scale of 0.6 it gets 0.7.
    if (ui.restart_button) ui.restart_button->transform().SetLocalScale(glm::vec3(scale == 0.9f ? 0.9f : 0.7f));
    for (engine::GameObject* o : {ui.joystickOuter, ui.button_One_Up, ui.pump_button, ui.spin_button})
        if (o) o->transform().SetLocalScale(glm::vec3(scale));
}

// Limits the controls to what each of the three tutorial scenes uses, and leaves other scenes
// alone. The trick modifier is off in all three, the stick in the first two and the spin button in
// the first only. Help is available just in the third.
void HudControls::TutorialSpecificComponentChanges() {
    const std::string scene = ui_.CurrentScene();
    const bool first = scene == "tutorial_1", second = scene == "tutorial_2", third = scene == "tutorial_3";
    if (!first && !second && !third) return;
    UIController& ui = ui_;

    if (ui.pauseButton_VC) ui.pauseButton_VC->SetEnabled(true);
    SetSpriteEnabled(ui.pause_button, true);
    SetSpriteEnabled(ui.pause_button_pressed, true);
    // In the first tutorial the pause button is drawn but its sprite takes no touches.
    SetTouchCollider(ui.pause_button, !first);

    if (ui.helpButton_VC) ui.helpButton_VC->SetEnabled(third);
    if (!third) {
        SetSpriteEnabled(ui.help_button_in_game, false);
        SetSpriteEnabled(ui.help_button_in_game_pressed, false);
        SetTouchCollider(ui.help_button_in_game, false);
    }

    if (first || second) {
        if (auto* stick = ControlOf<engine::VirtualJoystick>(ui.joystickOuter)) stick->SetEnabled(false);
        SetSpriteAlpha(ui.joystickOuter, 0.0f);
        SetSpriteAlpha(ui.joystickInner, 0.0f);
    }
    if (auto* modifier = ControlOf<engine::VirtualButton>(ui.button_One_Up)) modifier->SetEnabled(false);
    if (ui.button_One_Up_Sprite) ui.button_One_Up_Sprite->SetAlpha(0.0f);
    if (ui.button_One_Down_Sprite) ui.button_One_Down_Sprite->SetAlpha(0.0f);
    if (first) {
        if (auto* spin = ControlOf<engine::VirtualButton>(ui.spin_button)) spin->SetEnabled(false);
        SetSpriteAlpha(ui.spin_button, 0.0f);
    }
}

// --- The modifier sprites ---

void HudControls::trickModifierToggle() {
    const inputManager* input = ui_.inputManager_;
    if (!input) return;
    // The stored number says which texture is showing, so sprite names are written only when the
    // modifier has changed since the last call.
    if (input->trickModifier && ui_.currentTrickModifierTexture == 1) ToggleAltTrickTexture(2);
    else if (!input->trickModifier && ui_.currentTrickModifierTexture == 2) ToggleAltTrickTexture(1);
}

// Changes the normal and pressed names together, so a press cannot show the other state's picture:
// 2 gives "alt_trick_button2" and "alt_trick_button2_pressed". Numbers other than 1 and 2 are
// ignored.
void HudControls::ToggleAltTrickTexture(int num) {
    if (num != 1 && num != 2) return;
    const std::string base = num == 2 ? "alt_trick_button2" : "alt_trick_button1";
    if (ui_.button_One_Up_Sprite) ui_.button_One_Up_Sprite->spriteName = base;
    if (ui_.button_One_Down_Sprite) ui_.button_One_Down_Sprite->spriteName = base + "_pressed";
    ui_.currentTrickModifierTexture = num;
}

void HudControls::SpinModifierToggle() {
    if (!ui_.bikeState_) return;
    const bool oppo = ui_.bikeState_->oppoSpinEnabled;
    // Texture 2 stands for the opposite spin, so equality here means the right picture is already
    // showing.
    if (oppo == (ui_.currentSpinTexture == 2)) return;
    const std::string base = oppo ? "oppo_spin_button" : "spin_button";
    if (ui_.spinButtonSprite) ui_.spinButtonSprite->spriteName = base;
    if (ui_.spinButtonSpritePressed) ui_.spinButtonSpritePressed->spriteName = base + "_pressed";
    ui_.currentSpinTexture = oppo ? 2 : 1;
}

// Goes back to the plain spin picture, then checks the bike: if opposite spin is still enabled,
// the last call puts that picture back at once.
void HudControls::ResetSpinTexture() {
    ui_.currentSpinTexture = 1;
    if (ui_.spinButtonSprite) ui_.spinButtonSprite->spriteName = "spin_button";
    if (ui_.spinButtonSpritePressed) ui_.spinButtonSpritePressed->spriteName = "spin_button_pressed";
    SpinModifierToggle();
}

// --- Out for a panel, and back ---

void HudControls::FadeOut() {
    // The pending return is stopped first; otherwise its timer could bring the controls back while
    // the panel is open.
    ui_.StopSequence("enableButtonsWithDelay");
    if (ui_.inputManager_) ui_.inputManager_->DisableButtonsWithAlphaTween();
    for (const char* name : controlPanels)
        if (auto* fade = On<engine::TweenAlpha>(Named(name))) fade->PlayReverse();
}

// Reaches the end of a reverse fade without playing it.
void HudControls::HideAtOnce() {
    ui_.StopSequence("enableButtonsWithDelay");
    if (ui_.inputManager_) ui_.inputManager_->DisableButtonsWithAlphaTween();
    for (const char* name : controlPanels) {
        if (auto* fade = On<engine::TweenAlpha>(Named(name))) {
            // The tween is disabled so that it does not go on from where it was; factor 0 is then
            // sampled by hand to write the hidden look now.
            fade->SetEnabled(false);
            fade->SetTweenFactor(0.0f);
            fade->Sample(0.0f, true);
        }
    }
}

// Fades the panels as FadeOut does, but tells the input manager that this is the start of a level,
// through its own separate call.
void HudControls::HideForStartOfLevel() {
    ui_.StopSequence("enableButtonsWithDelay");
    if (ui_.inputManager_) ui_.inputManager_->DisableButtonsStartOfLevel();
    for (const char* name : controlPanels)
        if (auto* fade = On<engine::TweenAlpha>(Named(name))) fade->PlayReverse();
}

// The controls come back through the input manager's own timer, so that a crash or a panel
// switching them off (which cancels that timer) always wins over a pending return.
void HudControls::StartEnableButtons(float delay) {
    if (ui_.inputManager_) {
        ui_.inputManager_->enableButtonsWithDelay(delay);
        return;
    }
    // Without an input manager the wait runs here, under the same name that the three hiding
    // methods stop.
    ui_.StartSequence("enableButtonsWithDelay", enableButtonsWithDelay(delay));
}

engine::Sequence HudControls::enableButtonsWithDelay(float t) {
    // The flag is raised before the wait, so it already reads true while the controls are still on
    // their way back.
    if (GameManager* gm = Manager()) gm->inGameButtonsEnabled = true;
    co_await engine::Seconds(t);
    // The input manager is read after the wait, so one that was set during the delay is still
    // used.
    if (ui_.inputManager_) ui_.inputManager_->enableButtons();
}

}  // namespace dirtline
