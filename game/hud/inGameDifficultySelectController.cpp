/*
 * Turns a click into a tier number, read from the object's name, and passes it to the
 * InGameMenuController found by Start.
 */
#include "game/hud/inGameDifficultySelectController.h"

#include "game/hud/InGameMenuController.h"

namespace dirtline {

inGameDifficultySelectController::inGameDifficultySelectController() {
    Answers("OnClick", &inGameDifficultySelectController::OnClick);
}

void inGameDifficultySelectController::Start() {
    // Only the direct parent is searched, so a tab nested any deeper gets no menu and ignores its
    // clicks.
    if (engine::Transform* parent = transform().parent()) menu_ = parent->gameObject().GetComponent<InGameMenuController>();
}

int inGameDifficultySelectController::TierOfTab(const std::string& name) {
    if (name == "3a. Easy") return 1;
    if (name == "3b. Medium") return 2;
    if (name == "3c. Hard") return 3;
    return 0;
}

void inGameDifficultySelectController::OnClick() {
    const int tier = TierOfTab(gameObject().name);
    if (tier != 0 && menu_) menu_->UpdateAndAnimateDisplayedInfo(tier);
}

}  // namespace dirtline
