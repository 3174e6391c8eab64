/*
 * Turns a tap into a tier number read from the object's own name and hands it to the details
 * controller on the direct parent, which is looked up once at start.
 */
#include "game/menus/newDifficultyController.h"

#include "game/menus/levelDetailsController.h"

namespace dirtline {

newDifficultyController::newDifficultyController() { Answers("OnClick", &newDifficultyController::OnClick); }

void newDifficultyController::Start() {
    if (engine::Transform* parent = transform().parent()) details_ = parent->gameObject().GetComponent<levelDetailsController>();
}

int newDifficultyController::TierOfTab(const std::string& name) {
    if (name == "3a. Easy") return 1;
    if (name == "3b. Medium") return 2;
    if (name == "3c. Hard") return 3;
    return 0;
}

void newDifficultyController::OnClick() {
    const int tier = TierOfTab(gameObject().name);
    // An unknown name (tier 0) or a missing controller leaves the panel as it is.
    if (tier != 0 && details_) details_->UpdateDisplayedInfo(tier);
}

}  // namespace dirtline
