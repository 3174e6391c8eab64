/*
 * Colours menu buttons together with their labels, and takes the player from a menu to a scene.
 * SceneAvailableOrRefuse only answers and reports, while LoadThroughLoadingScene loads without
 * checking, so a caller that needs the check makes it first. Nothing is kept here: results land in
 * the objects passed in, the message label and GameManager.
 */
#include "game/menus/MenuLooks.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/progression/GameManager.h"

namespace dirtline {

void SetOptionLook(engine::GameObject* button, bool selected) {
    if (!button) return;
    const glm::vec4 c = selected ? kSelectedColor : kPlainColor;
    if (auto* b = button->GetComponent<engine::UIButton>()) {
        // Undoes an earlier SetGreyedLook, whichever look is asked for.
        b->SetIsEnabled(true);
        b->defaultColor = b->hover = b->pressed = c;
        b->UpdateColor(true);
    }
    for (auto* label : button->GetComponentsInChildren<engine::UILabel>(true)) label->color = c;
}

void SetGreyedLook(engine::GameObject* button) {
    if (!button) return;
    if (auto* b = button->GetComponent<engine::UIButton>()) {
        b->disabledColor = kGreyedColor;
        b->SetIsEnabled(false);
    }
    for (auto* label : button->GetComponentsInChildren<engine::UILabel>(true)) label->color = kGreyedColor;
}

bool SceneAvailableOrRefuse(engine::Runtime& runtime, const std::string& scene) {
    if (!scene.empty() && runtime.HasScene(scene)) return true;
    const std::string why = scene.empty() ? std::string("There is no scene to open")
                                          : "\"" + scene + "\" cannot be played yet: there is no level file for it";
    engine::Log::Warning("Menus", why);
    if (engine::GameObject* o = runtime.Find(kMenuMessageObject))
        if (auto* label = o->GetComponent<engine::UILabel>()) label->text = why;
    return false;
}

void LoadThroughLoadingScene(engine::Runtime& runtime, const std::string& scene) {
    // Set before the load is requested; without a GameManager the loading scene still opens, but
    // no target is recorded.
    if (GameManager::Instance) GameManager::Instance->levelToLoad = scene;
    runtime.LoadScene(kLoadingScene);
}

}  // namespace dirtline

#include "engine/ui/UITweener.h"

namespace dirtline {

void PlayTween(engine::UITweener* tween, bool forward, float delay, float duration) {
    if (!tween) return;
    if (delay >= 0.0f) tween->delay = delay;
    if (duration >= 0.0f) tween->duration = duration;
    // Read before Play, so the test sees where the tween rested: forward at 0 or reverse at 1
    // resets, while 0.4 carries on either way.
    const float f = tween->tweenFactor();
    const bool atStart = forward ? f <= 0.0f : f >= 1.0f;
    tween->Play(forward);
    if (atStart) tween->ResetToBeginning();
}

}  // namespace dirtline
