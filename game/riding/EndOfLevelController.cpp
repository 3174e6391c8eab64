/*
 * Carries a finish from the bike's latch to the finished event. EndOfLevel and EndOfTutorial set
 * the latch and start a sequence, which waits, asks FinishStands whether the finish still holds,
 * then sets the decision and raises the event. The bike's hasFinishedLevel is the shared guard:
 * while it is set no further sequence starts, and clearing it lets the finish be taken again.
 */
#include "game/riding/EndOfLevelController.h"

#include "game/progression/GameManager.h"
#include "game/progression/SceneFlow.h"
#include "game/progression/challengeController.h"
#include "game/riding/RideEvents.h"
#include "game/riding/RideScreen.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

bool IsWorldUnlock(const std::string& name) {
    for (int world = 2; world <= 5; ++world)
        if (name == StorageKeys::UnlockWorld(world)) return true;
    return false;
}

constexpr int fewerRunsAchievement = 500;
constexpr int moreRunsAchievement = 1000;
constexpr int noCrashStreakLevels = 50;
constexpr int tutorialCount = 5;

}  // namespace

void EndOfLevelController::Start() {
    Player = engine::GameObject::Find("2. Player");
    if (Player) {
        bikeState_ = Player->GetComponent<bikeState>();
        challengeController_ = Player->GetComponent<challengeController>();
    }
    uiRoot = engine::GameObject::Find("UI Root");
    middleText = engine::GameObject::Find("Middle Text");
}

bool EndOfLevelController::OverlayActive() const {
    const RideScreen* screen = uiRoot ? uiRoot->GetComponent<RideScreen>() : nullptr;
    return screen && screen->OverlayActive();
}

// The latch is set before the sequence starts, so a finish that fires again during the wait is
// refused here.
bool EndOfLevelController::LatchFinish() {
    if (!bikeState_ || bikeState_->hasFinishedLevel || OverlayActive()) return false;
    bikeState_->hasFinishedLevel = true;
    return true;
}

// Runs only after LatchFinish has succeeded, which is why bikeState_ is used unchecked. The crash
// is tested first, so a crash with a panel up still leaves the latch set.
bool EndOfLevelController::FinishStands() {
    // A crash in the frames since the finish: the latch stays set and the crash flow takes over.
    if (bikeState_->hasCrashed) return false;
    if (OverlayActive()) {
        bikeState_->hasFinishedLevel = false;  // the finish fires again on the next physics step
        return false;
    }
    return true;
}

void EndOfLevelController::EndOfLevel() {
    if (LatchFinish()) StartSequence("EndOfLevelRun", EndOfLevelRun());
}

engine::Sequence EndOfLevelController::EndOfLevelRun() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    if (!FinishStands()) co_return;
    // The order matters: completion is marked before ChallengeUnlock is asked, and the counters
    // are raised before the report goes out.
    if (challengeController_) challengeController_->SetLevelCompleted(true);
    UpdateAchievements();
    Call(ReportAchievements);

    GameUnlock unlock = challengeController_ ? challengeController_->ChallengeUnlock() : GameUnlock{};
    if (!unlock.unlockName.empty()) {
        // The card's fields are filled before Decided, which records unlockName, and before the
        // event that brings the card up.
        unlockName = unlock.unlockName;
        unlockTitle = unlock.notificationTitle;
        unlockText = IsWorldUnlock(unlock.unlockName)
                         ? unlock.notificationDescription + "\n\n" +
                               std::to_string(challengeController_->numChallengesTilNextUnlock) +
                               " challenges til next unlock! "
                         : "\n" + unlock.notificationDescription;
        Decided(unlockCardDecision);
    } else {
        Decided(endOfLevelSequenceDecision);
    }
    // The screen clears its messages, fades the controls out and brings up what was decided.
    RideEvents::Raise(gameObject(), RideEvents::finished);
}

// The unlock name is recorded for a card only; otherwise a name left from an earlier card would go
// into the record.
void EndOfLevelController::Decided(const std::string& what) {
    decision = what;
    runtime().Service<SceneFlow>().RecordEndOfLevel(
        {runtime().activeSceneName(), what, what == unlockCardDecision ? unlockName : std::string()});
}

void EndOfLevelController::EndOfTutorial() {
    if (LatchFinish()) StartSequence("EndOfTutorialRun", EndOfTutorialRun());
}

engine::Sequence EndOfLevelController::EndOfTutorialRun() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    if (!FinishStands()) co_return;
    if (GameManager::Instance && GameManager::Instance->isPaused) co_return;
    decision = endOfTutorialDecision;
    RideEvents::Raise(gameObject(), RideEvents::finished);
    GameData::Save();
}

// Whole names are compared, so tutorial_1 to tutorial_5 match and tutorial_10 does not.
bool EndOfLevelController::CheckIfTutorial() const {
    const std::string& scene = runtime().activeSceneName();
    for (int n = 1; n <= tutorialCount; ++n)
        if (scene == "tutorial_" + std::to_string(n)) return true;
    return false;
}

void EndOfLevelController::UpdateAchievements() {
    GameData& data = GameData::Main();
    const int runs = data.GetInt(StorageKeys::numRunsCompleted, 0) + 1;
    data.SetInt(StorageKeys::numRunsCompleted, runs);
    if (reportRunsProgress) {
        // Each target stops being reported once it is passed. Run 500 reports 100 percent and 50
        // percent; run 501 reports only to the larger target, at 50.1.
        if (runs <= fewerRunsAchievement)
            reportRunsProgress(fewerRunsAchievement, static_cast<double>(runs) / fewerRunsAchievement * 100.0);
        if (runs <= moreRunsAchievement)
            reportRunsProgress(moreRunsAchievement, static_cast<double>(runs) / moreRunsAchievement * 100.0);
    }

    const std::string noCrashKey = StorageKeys::FinishedWithoutCrashing(runtime().activeSceneName());
    // A level counts once, as its own key is set below on the first count. Tutorials never count,
    // and nothing more is counted once the completed flag is set, which happens when the total
    // reaches 50.
    if (data.GetInt(noCrashKey, 0) == 1 || CheckIfTutorial() ||
        data.GetInt(StorageKeys::zorvane_challenge_completed, 0) == 1)
        return;
    data.SetInt(noCrashKey, 1);
    const int streak = data.GetInt(StorageKeys::levelsCompletedWithoutCrashing, 0) + 1;
    data.SetInt(StorageKeys::levelsCompletedWithoutCrashing, streak);
    if (streak >= noCrashStreakLevels) data.SetInt(StorageKeys::zorvane_challenge_completed, 1);
}

}  // namespace dirtline
