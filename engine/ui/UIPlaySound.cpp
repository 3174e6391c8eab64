/*
 * Answers the click, press and hover messages of its object and plays the clip on the one that
 * matches the trigger.
 */
#include "engine/ui/UIPlaySound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"

namespace engine {

UIPlaySound::UIPlaySound() {
    Answers("OnClick", &UIPlaySound::OnClick);
    Answers("OnPress", &UIPlaySound::OnPress);
    Answers("OnHover", &UIPlaySound::OnHover);
}

void UIPlaySound::Play() {
    if (!enabled()) return;
    // A switched-off button on the same object keeps the sound silent.
    if (auto* button = GetComponent<UIButton>(); button && !button->isEnabled()) return;
    // Counts only when the interface system reports that it played.
    if (runtime().Service<UISystem>().PlaySound(clipName, volume)) ++playCount;
}

void UIPlaySound::OnClick() {
    if (trigger == Trigger::OnClick) Play();
}

void UIPlaySound::OnPress(bool isDown) {
    if ((isDown && trigger == Trigger::OnPress) || (!isDown && trigger == Trigger::OnRelease)) Play();
}

void UIPlaySound::OnHover(bool isOver) {
    if (isOver && trigger == Trigger::OnMouseOver) Play();
}

}  // namespace engine
