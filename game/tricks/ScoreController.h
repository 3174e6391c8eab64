#pragma once
// The line being ridden and the level score. Every trick the rider does between two landings on
// both wheels joins the current line, grouped into segments of one family (air tricks, or grinds
// and manuals). Named tricks and flips score at once, reduced for tricks repeated in this run;
// held tricks, grinds, manuals and spin turns score for the time they last. Every element after
// the first raises the line's multiplier by 0.2. One frame after both wheels are down the line
// is scored into the level score; a crash drops it. On "2. Player".
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/trick-catalogue/Trick.h"
#include "game/trick-catalogue/TrickSegment.h"

namespace dirtline {

class bikeState;
class challengeController;
class TrickLineText;

class ScoreController : public engine::Component {
public:
    // One line as it ended, kept for the run report.
    struct LineRecord {
        TrickLine segments;
        float points = 0.0f;      // before the multiplier
        float multiplier = 1.0f;
        int score = 0;            // added to the level score; 0 for a dropped line
        std::string text;         // the line's words, before the label's two-line limit
        bool dropped = false;     // lost to a crash
        int run = 0;              // how many restarts came before it
    };

    TrickSegment currentSegment;
    TrickLine currentTrick;                 // the finished segments of the current line
    std::array<int, 50> trickRegister{};    // times each trick id was done since the level (re)started
    Trick lastTrick;
    float trickTimer = 0.0f;
    bool trickInProgress = false;
    bool lineInProgress = false;
    float spinTimer = 0.0f;
    bool spinInProgress = false;
    float spinMultiplier = 3300.0f;         // points per second of a spin turn
    float currentTrickScore = 0.0f;
    int currentTrickValue = 0;              // points per second of the held trick, grind or manual
    int currentLevelScore = 0;
    float trickMultiplier = 1.0f;
    int previousHighScore = 0;
    bool clearTrickScoreWithDelayRunning = false;
    std::string levelNumber;
    bool isTutorialLevel = false;

    // Every line that ended in this scene, scored or dropped, in order.
    std::vector<LineRecord> lineHistory;
    int runNumber = 0;

    // Connections to the achievements, the leaderboards and the top text; empty until those
    // are wired into the scene, and then called where the game reports to them.
    std::function<void(const TrickLine&)> checkTrickAchievements;
    std::function<void(int score, const std::string& leaderboardId)> reportLeaderboardScore;
    std::function<void(const std::string& text, float delay)> topTextTweenIn;

    ScoreController();

    // Trick events from the trick controller.
    void SingleTrick(const Trick& t);
    void StartHoldableTrick(const Trick& t);
    void ReplaceLoopableTrick(const Trick& t);
    void logFlip(const Trick& t);
    void StartSpin(const Trick& t);
    void StartGrind(const Trick& t);
    void StartManual(const Trick& t);
    void EndHoldableTrick() { CloseHeldValue(); }
    void EndGrind() { CloseHeldValue(); }
    void EndManual() { CloseHeldValue(); }
    void EndSpin();
    // Adds the held trick's time value to the line and stops its clock.
    void CloseHeldValue();

    void EndCurrentLine();
    void CrashCurrentLine();
    void Reset();
    void SaveHighScore();
    int GetLevelScore() const { return currentLevelScore; }
    void TrickRegister(const Trick& t);
    float TrickPointReduction(const Trick& t) const;
    void CreateNewSegment();

    // The line's words as they stand (finished segments, then the one being filled).
    std::string CurrentLineText() const;

    void Start() override;
    void LateUpdate() override;

private:
    void BeforeAirTrick(const Trick& t);
    void BeforeGrindOrManual(const Trick& t);
    void AddToLine(const Trick& t);
    void Registered(const Trick& t);
    void ShowTrickScore(int score);
    void ZeroHeldState();
    void CheckChallenges();
    void SetMultiplier(float m);
    void RecordLine(bool dropped, int score);
    bool LineHasContent() const { return currentSegment.isPopulated || !currentTrick.empty(); }
    engine::Sequence EndLineAfterOneMoreFrame();
    engine::Sequence ClearTrickScoreWithDelay();

    dirtline::bikeState* bikeState_ = nullptr;
    dirtline::challengeController* challengeController_ = nullptr;
    TrickLineText* lineText_ = nullptr;  // the line labels on "UI Root"
};

}  // namespace dirtline
