#pragma once
// The end of a level or a tutorial, on the player object "2. Player". The finish sets the
// bike's hasFinishedLevel latch, then two frames and the end of a frame later the level is
// marked finished for the challenges, the end-of-level counters are kept, the unlock card or
// the level panel's end-of-level sequence is decided, and RideEvents::finished goes out; the
// in-level screen answers it. A crash in those frames leaves the end to the crash flow; an
// overlay that came up re-arms the finish.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class bikeState;
class challengeController;

class EndOfLevelController : public engine::Component {
public:
    static constexpr const char* unlockCardDecision = "unlock card";
    static constexpr const char* endOfLevelSequenceDecision = "end-of-level sequence";
    static constexpr const char* endOfTutorialDecision = "end of tutorial";

    engine::GameObject* Player = nullptr;      // "2. Player"
    bikeState* bikeState_ = nullptr;
    challengeController* challengeController_ = nullptr;
    engine::GameObject* uiRoot = nullptr;      // "UI Root", the in-level screen
    engine::GameObject* middleText = nullptr;  // "Middle Text", the level panel

    // The achievement manager's connections. It lives outside the level, so it cannot answer
    // the finish as the level's objects do; each is empty (and does nothing) until it connects.
    std::function<void()> ReportAchievements;   // its report at a level end
    // Progress of the 500-runs (target 500) and 1000-runs (target 1000) achievements, in percent.
    std::function<void(int target, double percent)> reportRunsProgress;

    // What the last end of a level decided: empty, unlockCardDecision, endOfLevelSequenceDecision
    // or endOfTutorialDecision; for a card, the unlock and the card's title and text.
    std::string decision;
    std::string unlockName, unlockTitle, unlockText;

    void EndOfLevel();
    void EndOfTutorial();
    bool CheckIfTutorial() const;
    void UpdateAchievements();

private:
    void Start() override;
    engine::Sequence EndOfLevelRun();
    engine::Sequence EndOfTutorialRun();
    // A panel of the in-level screen covers play; never in a scene without one.
    bool OverlayActive() const;
    // Sets the bike's finish latch; false when the finish cannot be taken now (no bike, already
    // latched, a panel up).
    bool LatchFinish();
    // Two frames and the end of a frame after the latch: whether the finish still stands.
    bool FinishStands();
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
    void Decided(const std::string& what);
};

}  // namespace dirtline
