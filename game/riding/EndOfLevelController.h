#pragma once
// The end of a level or a tutorial, on the player object "2. Player". The finish sets the
// bike's hasFinishedLevel latch, then two frames and the end of a frame later the level is
// marked finished for the challenges, the end-of-level counters are kept, and either an unlock
// card comes up or the level panel runs its end-of-level sequence. A crash in those frames
// leaves the end to the crash flow; an overlay that came up re-arms the finish.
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

    engine::GameObject* Player = nullptr;      // "2. Player"
    bikeState* bikeState_ = nullptr;
    challengeController* challengeController_ = nullptr;
    engine::GameObject* uiRoot = nullptr;      // "UI Root", the in-level screen
    engine::GameObject* middleText = nullptr;  // "Middle Text", the level panel

    // Connections to the in-level screen, the level panel and the achievements. Each is empty
    // (and does nothing) until that part of the game is in the scene and wires it.
    struct Hud {
        std::function<bool()> overlayActive;         // a panel covers play
        std::function<void()> ClearMessageQueue;
        std::function<void()> TopTextTweenOutNow;
        std::function<void()> FadeOutButtons;
        std::function<void(const std::string& title, const std::string& text)> UnlockMessageTweenIn;
        std::function<void()> EndOfLevelTweenIn;     // the end-of-level panel
        std::function<void()> EndOfTutorialTweenIn;  // the end-of-tutorial panel
    } hud;
    std::function<void()> EndOfLevelSequence;   // the level panel's: scores, challenges, save
    std::function<void()> ReportAchievements;   // the achievement manager's report at a level end
    // Progress of the 500-runs (target 500) and 1000-runs (target 1000) achievements, in percent.
    std::function<void(int target, double percent)> reportRunsProgress;

    // What the last end of a level decided: empty, unlockCardDecision or
    // endOfLevelSequenceDecision; for a card, the unlock and the card's title and text.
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
    bool OverlayActive() const { return hud.overlayActive && hud.overlayActive(); }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
    void Decided(const std::string& what);
};

}  // namespace dirtline
