/*
 * Answers a tap on a closed world by looking up its unlock rule in GameManager, writing the result
 * to the menu's message label and then turning the lock.
 */
#include "game/menus/lockedWorldNotice.h"

#include "engine/ui/TweenRotation.h"
#include "engine/ui/UILabel.h"
#include "game/menus/MenuLooks.h"
#include "game/progression/GameManager.h"
#include "game/progression/GameUnlock.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {
constexpr float kShakeSeconds = 0.08f;
constexpr float kShakeDegrees = 12.0f;
}  // namespace

lockedWorldNotice::lockedWorldNotice() { Answers("OnClick", &lockedWorldNotice::OnClick); }

std::string lockedWorldNotice::NoticeText(int world, int required, int toGo) {
    return "WORLD " + std::to_string(world) + " OPENS AT " + std::to_string(required) + " COMPLETED CHALLENGES: " +
           std::to_string(toGo) + " MORE TO GO";
}

void lockedWorldNotice::OnClick() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const std::string key = StorageKeys::UnlockWorld(world);
    // Stays 0 if no unlock carries this world's key. The loop does not stop at a match, so with
    // duplicates the last one counts.
    int required = 0;
    for (const GameUnlock& unlock : gm->gameUnlocks)
        if (unlock.unlockName == key) required = unlock.challengesRequired;
    const std::string text = NoticeText(world, required, gm->NumOfChallengesTilUnlock(key));
    // The label is looked up on each tap, and without it the lock still shakes.
    if (engine::GameObject* o = runtime().Find(kMenuMessageObject))
        if (auto* label = o->GetComponent<engine::UILabel>()) label->text = text;
    // A quick turn of the lock from one side to the other.
    auto* shake = engine::TweenRotation::Begin(gameObject(), kShakeSeconds, glm::vec3(0.0f, 0.0f, kShakeDegrees));
    // Starting at -12 degrees and ending at 12 makes the lock sweep 24 degrees in 0.08 seconds.
    if (shake) shake->from = glm::vec3(0.0f, 0.0f, -kShakeDegrees);
}

}  // namespace dirtline
