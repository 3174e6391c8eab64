#include "game/controls/DisableInputForTime.h"

#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"

namespace dirtline {

DisableInputForTime::DisableInputForTime() { Answers("OnClick", &DisableInputForTime::OnClick); }

void DisableInputForTime::Start() {
    collider = GetComponent<engine::UIBoxCollider>();
    wait = waitTime;
}

void DisableInputForTime::OnClick() { StartSequence("DisableForTime", DisableForTime()); }

// The wait runs on real time: the panels' buttons are pressed while the game's time is stopped.
engine::Sequence DisableInputForTime::DisableForTime() {
    if (!collider) co_return;
    collider->SetEnabled(false);
    co_await engine::RealSeconds(wait);
    // A button its panel put away in the meantime stays untouchable.
    auto* button = GetComponent<engine::UIButton>();
    if (!button || button->enabled()) collider->SetEnabled(true);
}

}  // namespace dirtline
