/*
 * Sets which buttons the shared pause panel shows, and where, for each thing that can bring it up.
 * OverlayPanels hands one of the Enable methods to ButtonPanelIn, which runs it before the panel
 * appears. The level's end set is remembered in endOfLevelButtonConfigActive on the UIController,
 * so that it can be swapped back later. The tutorial methods instead set up their buttons afresh
 * each time.
 */
#include "game/hud/PanelButtons.h"

#include "engine/ui/UI.h"
#include "game/hud/PanelButtonLooks.h"
#include "game/hud/UIController.h"

namespace dirtline {

namespace {

// Longer than the button panel's 0.2 s slide out, so when both start together at normal speed the
// swap happens out of sight.
constexpr float buttonOverlayBackSeconds = 0.3f;
constexpr const char* lastTutorial = "tutorial_5";

using Looks = PanelButtonLooks;

// Copies the local position, so the two land on the same spot only if their parents share a frame.
void MoveTo(engine::GameObject* button, engine::GameObject* place) {
    if (button && place) button->transform().SetLocalPosition(place->transform().localPosition());
}

// The way on: the next level when it can be clicked, else the level select.
engine::GameObject* WayOnButton(engine::GameObject* next, engine::GameObject* select) {
    // The collider is the test because both Show(false) and Grey switch it off.
    auto clickable = [](engine::GameObject* b) {
        auto* c = b ? b->GetComponent<engine::UIBoxCollider>() : nullptr;
        return c && c->enabled();
    };
    if (clickable(next)) return next;
    if (clickable(select)) return select;
    return nullptr;
}

}  // namespace

void PanelButtons::EnableEndOfLevelButtons() {
    Looks::Show(ui_.restart_button_large, true);
    Looks::Show(ui_.resume_button, false);
    ui_.endOfLevelButtonConfigActive = true;
}

void PanelButtons::DisableEndOfLevelButtons() {
    // After an ordinary pause the flag is down and the pause set is already in place.
    if (!ui_.endOfLevelButtonConfigActive) return;
    ui_.StartSequence("changeButtonOverlayBack", changeButtonOverlayBack());
}

engine::Sequence PanelButtons::changeButtonOverlayBack() {
    co_await engine::Seconds(buttonOverlayBackSeconds);
    Looks::Show(ui_.restart_button_large, false);
    Looks::Show(ui_.resume_button, true);
    ui_.endOfLevelButtonConfigActive = false;
}

// What the pause and crash panels of a tutorial share: the level buttons hidden, the way back
// to the tutorials, and the skip (greyed in the last tutorial, which has nothing to skip to).
void PanelButtons::TutorialPanelButtons(bool resume) {
    UIController& ui = ui_;
    Looks::Show(ui.resume_button, resume);
    Looks::Show(ui.restart_button_large, false);
    Looks::Show(ui.level_select_button, false);
    Looks::Show(ui.next_level_button, false);
    Looks::Clickable(ui.tutorial_select_button, false);
    if (ui.CurrentScene() == lastTutorial) Looks::Grey(ui.skip_tutorial_button);
    else Looks::Clickable(ui.skip_tutorial_button, false);
}

void PanelButtons::EnablePauseTutorialButtons() {
    TutorialPanelButtons(true);
    // Hidden here, so its position, which the crash and end sets move, does not matter.
    Looks::Show(ui_.restartTutorialButton, false);
    Looks::Show(ui_.nextTutorialButton, false);
}

void PanelButtons::EnableTutorialCrashButtons() {
    TutorialPanelButtons(false);
    Looks::Clickable(ui_.restartTutorialButton, true);
    // Restart takes the place of the next button, which is hidden just below.
    MoveTo(ui_.restartTutorialButton, ui_.nextTutorialButton);
    Looks::Show(ui_.nextTutorialButton, false);
}

void PanelButtons::EnableEndOfTutorialButtons() {
    UIController& ui = ui_;
    const bool last = ui.CurrentScene() == lastTutorial;
    Looks::Show(ui.resume_button, false);
    Looks::Show(ui.restart_button_large, false);
    Looks::Show(ui.level_select_button, false);
    Looks::Show(ui.next_level_button, false);
    // In tutorial_5 there is no next tutorial, so the highlight goes to the tutorial select and
    // the next button is greyed; in the others the next button has the highlight.
    if (last) Looks::Clickable(ui.tutorial_select_button, true);
    else Looks::Show(ui.tutorial_select_button, true);
    Looks::Show(ui.skip_tutorial_button, false);
    Looks::Clickable(ui.restartTutorialButton, false);
    // The skip button has just been hidden, which frees its place.
    MoveTo(ui.restartTutorialButton, ui.skip_tutorial_button);
    if (last) Looks::Grey(ui.nextTutorialButton);
    else Looks::Clickable(ui.nextTutorialButton, true);
}

void PanelButtons::HighlightNextLevelButton() {
    if (engine::GameObject* b = WayOnButton(ui_.next_level_button, ui_.level_select_button)) Looks::Clickable(b, true);
}

void PanelButtons::DisableNextLevelHighlight() {
    // The button is worked out again, not remembered, so this must run while the colliders stand
    // as they did when HighlightNextLevelButton chose.
    Looks::Unhighlight(WayOnButton(ui_.next_level_button, ui_.level_select_button));
}

}  // namespace dirtline
