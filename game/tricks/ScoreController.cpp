/*
 * Turns trick events into points and segments, and settles them when the line ends. A new trick
 * first picks its segment, then joins the line through AddToLine, then pays into
 * currentTrickScore. LateUpdate runs the clocks for held tricks and spins, shows their unpaid
 * value, and watches for a landing, a finish or a crash. The multiplier is applied to the score
 * only when the line ends, so currentTrickScore holds unmultiplied points. Both endings record the
 * line before they clear it, since the record is built from the live state.
 */
#include "game/tricks/ScoreController.h"

#include "game/corvid-utilities/leaderboards/CorvidLeaderboards.h"
#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/trick-catalogue/TrickCatalogue.h"
#include "game/tricks/TrickLineText.h"
#include "game/tricks/TrickLineTextBuilder.h"

namespace dirtline {

namespace {
constexpr float multiplierStep = 0.2f;        // every element after the first
constexpr float repeatReductionStep = 10.0f;  // a trick's points divide by 1 + repeats / 10
constexpr int grindEntryDivisor = 10;         // grinds and manuals pay a tenth of their rate on entry
constexpr float trickScoreClearDelay = 1.0f;
constexpr float highScoreMessageDelay = 0.4f;
constexpr const char* newHighScoreText = "New high score!";
constexpr const char* tutorialScenePrefix = "tutorial_";
}  // namespace

ScoreController::ScoreController() : lastTrick(TrickCatalogue::Empty()) {
    // A restart drops the line and the level score.
    Answers(RideEvents::restarted, &ScoreController::Reset);
    // A new high score goes to the level's leaderboard, with no answer expected.
    reportLeaderboardScore = [](int score, const std::string& leaderboardId) {
        // A level without a leaderboard id reports nothing.
        if (!leaderboardId.empty())
            CorvidUtilities::Social::Leaderboards::CorvidLeaderboards::ReportScore(score, leaderboardId, {});
    };
}

void ScoreController::Start() {
    bikeState_ = GetComponent<dirtline::bikeState>();
    challengeController_ = GetComponent<dirtline::challengeController>();
    // Without a "UI Root" lineText_ stays null; its uses are guarded, so scoring goes on without
    // labels.
    if (engine::GameObject* ui = engine::GameObject::Find("UI Root")) lineText_ = ui->GetComponent<TrickLineText>();
    GameManager* manager = GameManager::Instance;
    levelNumber = manager ? manager->levelIdentifier : std::string();
    currentSegment = TrickSegment();
    lastTrick = TrickCatalogue::Empty();
    // The storage key is built from levelNumber, which must therefore be set first.
    previousHighScore = GameData::Main().GetInt(StorageKeys::HighScore(levelNumber), 0);
    // rfind from position 0 can only match at the start, which makes this a "starts with" test.
    isTutorialLevel = manager && manager->CurrentScene.rfind(tutorialScenePrefix, 0) == 0;
}

// --- The register of repeats ---

void ScoreController::TrickRegister(const Trick& t) {
    if (t.id >= 0 && t.id < static_cast<int>(trickRegister.size())) trickRegister[static_cast<size_t>(t.id)] += 1;
}

// A trick done five times before gives 1 + 5 / 10 = 1.5, so 300 points pay 200. An id outside the
// register counts as never done and gives 1.
float ScoreController::TrickPointReduction(const Trick& t) const {
    int repeats = t.id >= 0 && t.id < static_cast<int>(trickRegister.size()) ? trickRegister[static_cast<size_t>(t.id)] : 0;
    return 1.0f + static_cast<float>(repeats) / repeatReductionStep;
}

// Runs after the points are worked out, so a trick's first use is not reduced by itself. It also
// cancels the label clear left by the previous line, which would otherwise blank the new line's
// score.
void ScoreController::Registered(const Trick& t) {
    TrickRegister(t);
    if (clearTrickScoreWithDelayRunning) {
        StopSequence("ClearTrickScoreWithDelay");
        clearTrickScoreWithDelayRunning = false;
    }
}

// --- Segments and the line ---

void ScoreController::CreateNewSegment() {
    // An unpopulated segment is not pushed, so the line gets no empty entries that would upset
    // LinesMatch.
    if (currentSegment.isPopulated) currentTrick.push_back(currentSegment);
    currentSegment = TrickSegment();
}

// The family is judged by the previous trick, so lastTrick may be overwritten only after the test.
// A flip after a grind opens a new segment; a flip after another air trick stays in the same one.
void ScoreController::BeforeAirTrick(const Trick& t) {
    if (currentSegment.isPopulated && lastTrick.trickType != TrickType::Air) CreateNewSegment();
    lastTrick = t;
}

void ScoreController::BeforeGrindOrManual(const Trick& t) {
    if (currentSegment.isPopulated && lastTrick.trickType == TrickType::Air) CreateNewSegment();
    lastTrick = t;
}

void ScoreController::SetMultiplier(float m) {
    trickMultiplier = m;
    if (lineText_) lineText_->trickMultiplier = m;
}

// The first element leaves the multiplier as the last ending set it, at 1.0; three elements give
// 1.4. The text is composed last, so that it includes the element just added.
void ScoreController::AddToLine(const Trick& t) {
    if (lineInProgress) {
        SetMultiplier(trickMultiplier + multiplierStep);
    } else {
        if (lineText_) lineText_->TrickTweenIn();
        lineInProgress = true;
    }
    // Ids 3, 2 and 1 are only counted, so a segment does not keep their order relative to its
    // named tricks.
    if (t.id == 3) {
        currentSegment.numFrontflips += 1;
    } else if (t.id == 2) {
        currentSegment.numBackflips += 1;
    } else if (t.id == 1) {
        currentSegment.numSpins += 1;
    } else {
        currentSegment.tricks.push_back(t);
    }
    currentSegment.isPopulated = true;
    if (lineText_) lineText_->CreateCurrentTrickText(currentSegment, currentTrick);
}

void ScoreController::ShowTrickScore(int score) {
    if (lineText_) lineText_->SetTrickScore(score);
}

std::string ScoreController::CurrentLineText() const {
    return TrickLineTextBuilder::Tidy(TrickLineTextBuilder::Compose(currentTrick, currentSegment));
}

// --- Trick events ---

void ScoreController::SingleTrick(const Trick& t) {
    BeforeAirTrick(t);
    AddToLine(t);
    currentTrickScore += static_cast<float>(t.trickScore) / TrickPointReduction(t);
    Registered(t);
    ShowTrickScore(static_cast<int>(currentTrickScore));
}

void ScoreController::logFlip(const Trick& t) { SingleTrick(t); }

// The reduced value is paid at once and is also the rate per second while the trick is held. A
// value of 200 held for 1.5 seconds pays 200 + 300 = 500 once CloseHeldValue runs.
void ScoreController::StartHoldableTrick(const Trick& t) {
    BeforeAirTrick(t);
    AddToLine(t);
    trickInProgress = true;
    currentTrickValue = static_cast<int>(static_cast<float>(t.trickScore) / TrickPointReduction(t));
    currentTrickScore += static_cast<float>(currentTrickValue);
    Registered(t);
}

// Goes around AddToLine, so a loop adds points without raising the multiplier. The last named
// trick gives way to its looped form, which keeps a trick looped many times to one entry.
void ScoreController::ReplaceLoopableTrick(const Trick& t) {
    // Looped forms are never registered, so their reduction only moves if the register was
    // given their ids some other way.
    int value = static_cast<int>(static_cast<float>(t.trickScore) / TrickPointReduction(t));
    currentTrickValue = value;
    currentTrickScore += static_cast<float>(value);
    if (!currentSegment.tricks.empty()) currentSegment.tricks.pop_back();
    currentSegment.tricks.push_back(t);
    currentSegment.isPopulated = true;
    ShowTrickScore(static_cast<int>(currentTrickScore));
    if (lineText_) lineText_->CreateCurrentTrickText(currentSegment, currentTrick);
}

// The entry points are paid without the repeat reduction. A spin has its own clock and flag, so it
// can run alongside a held trick.
void ScoreController::StartSpin(const Trick& t) {
    BeforeAirTrick(t);
    AddToLine(t);
    spinInProgress = true;
    currentTrickScore += static_cast<float>(t.trickScore);
    Registered(t);
}

// The rate is not reduced for repeats. A rate of 500 pays 50 on entry and then 500 per second; the
// integer division drops any remainder, so 55 pays 5.
void ScoreController::StartGrind(const Trick& t) {
    BeforeGrindOrManual(t);
    AddToLine(t);
    trickInProgress = true;
    currentTrickValue = t.trickScore;
    currentTrickScore += static_cast<float>(t.trickScore / grindEntryDivisor);
    Registered(t);
    ShowTrickScore(static_cast<int>(currentTrickScore + trickTimer * static_cast<float>(t.trickScore) +
                                    spinMultiplier * spinTimer));
}

void ScoreController::StartManual(const Trick& t) { StartGrind(t); }

// Zeroing the clock makes a second close harmless: it adds nothing until the clock has run again.
void ScoreController::CloseHeldValue() {
    currentTrickScore += trickTimer * static_cast<float>(currentTrickValue);
    trickTimer = 0.0f;
    trickInProgress = false;
}

// Half a second of spinning pays 3300 * 0.5 = 1650 points.
void ScoreController::EndSpin() {
    currentTrickScore += spinMultiplier * spinTimer;
    spinTimer = 0.0f;
    spinInProgress = false;
}

// --- Every frame, after the updates ---

void ScoreController::LateUpdate() {
    if (!bikeState_) return;
    const float dt = engine::Time::deltaTime;
    // A paused manual or grind stops only this clock; the spin clock below keeps running.
    if (trickInProgress && !bikeState_->manualPaused && !bikeState_->grindingPaused) trickTimer += dt;
    if (spinInProgress) spinTimer += dt;
    // The running clocks are added for display only; currentTrickScore receives them when the
    // trick or spin closes. With 500 points paid, a rate of 200 and 1.5 seconds held, the label
    // shows 800.
    if ((trickInProgress || spinInProgress) && !bikeState_->grindingPaused)
        ShowTrickScore(static_cast<int>(spinMultiplier * spinTimer + currentTrickScore +
                                        trickTimer * static_cast<float>(currentTrickValue)));
    // Finishing the level ends the line even with the wheels in the air. The landing test below
    // excludes a finished level, so the two cannot both start the sequence in one frame.
    if (lineInProgress && bikeState_->hasFinishedLevel)
        StartSequence("EndLineAfterOneMoreFrame", EndLineAfterOneMoreFrame());
    if (lineInProgress && !bikeState_->fwInAir && !bikeState_->bwInAir && !bikeState_->hasFinishedLevel)
        StartSequence("EndLineAfterOneMoreFrame", EndLineAfterOneMoreFrame());
    if (bikeState_->hasCrashed && lineInProgress) {
        // Clears lineInProgress too, so the same crash is not handled again on the next frame.
        ZeroHeldState();
        CrashCurrentLine();
    }
}

void ScoreController::ZeroHeldState() {
    trickInProgress = false;
    lineInProgress = false;
    spinInProgress = false;
    trickTimer = 0.0f;
    spinTimer = 0.0f;
    currentTrickValue = 0;
}

// The wait gives a bad landing time to show as a crash. lineInProgress is cleared before it, so
// LateUpdate does not end the line again; because LateUpdate then also ignores a crash, the check
// is repeated here after the wait.
engine::Sequence ScoreController::EndLineAfterOneMoreFrame() {
    lineInProgress = false;
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    if (bikeState_ && bikeState_->hasCrashed) {
        ZeroHeldState();
        CrashCurrentLine();
    } else {
        // Must come before ZeroHeldState, because closing a manual still needs its clock and rate.
        EndCurrentLine();
        ZeroHeldState();
    }
}

// --- Ending the line ---

void ScoreController::RecordLine(bool dropped, int score) {
    // Copies the finished segments and the one still open, so it must run before either is cleared
    // or moved. A line with no content leaves no record.
    if (!LineHasContent()) return;
    LineRecord record;
    record.segments = currentTrick;
    if (currentSegment.isPopulated) record.segments.push_back(currentSegment);
    record.points = currentTrickScore;
    record.multiplier = trickMultiplier;
    record.score = score;
    record.text = CurrentLineText();
    record.dropped = dropped;
    record.run = runNumber;
    lineHistory.push_back(std::move(record));
}

void ScoreController::EndCurrentLine() {
    // A line can end while a manual is still being ridden, so its time is paid before the score is
    // taken.
    if (bikeState_ && (bikeState_->isManualling || bikeState_->isNoseManualling)) CloseHeldValue();
    // The fraction is dropped: 1001 points at 1.2 score 1201.
    const int lineScore = static_cast<int>(currentTrickScore * trickMultiplier);
    RecordLine(false, lineScore);
    currentLevelScore += lineScore;
    if (lineText_) lineText_->SetLevelScore(currentLevelScore);
    // Moves the open segment into currentTrick, so that the challenge checks see the whole line.
    // They also need the points and multiplier, which are reset only afterwards.
    CreateNewSegment();
    if (!isTutorialLevel && bikeState_ && bikeState_->isActive) CheckChallenges();
    SetMultiplier(1.0f);
    currentTrickScore = 0.0f;
    StartSequence("ClearTrickScoreWithDelay", ClearTrickScoreWithDelay());
    currentSegment = TrickSegment();
    currentTrick.clear();
    if (lineText_) lineText_->TrickTweenOut();
}

void ScoreController::CheckChallenges() {
    if (checkTrickAchievements) checkTrickAchievements(currentTrick);
    if (!challengeController_) return;
    challengeController_->CheckTrick(currentTrick);
    challengeController_->CheckTrickScore(trickMultiplier * currentTrickScore);
    // The level score already includes this line, as EndCurrentLine adds it before the checks.
    challengeController_->CheckLevelScore(static_cast<float>(currentLevelScore));
}

// The level score is left alone. The record keeps the points the line had reached, next to a score
// of 0.
void ScoreController::CrashCurrentLine() {
    RecordLine(true, 0);
    SetMultiplier(1.0f);
    currentTrickScore = 0.0f;
    currentSegment = TrickSegment();
    currentTrick.clear();
    StartSequence("ClearTrickScoreWithDelay", ClearTrickScoreWithDelay());
    if (lineText_) lineText_->TrickTweenOut();
}

engine::Sequence ScoreController::ClearTrickScoreWithDelay() {
    // The flag tells Registered that there is a pending clear to stop.
    clearTrickScoreWithDelayRunning = true;
    co_await engine::Seconds(trickScoreClearDelay);
    ShowTrickScore(0);
    if (lineText_) lineText_->trickMultiplier = 1.0f;
    clearTrickScoreWithDelayRunning = false;
}

// --- Restart and the end of the level ---

void ScoreController::Reset() {
    // With the register empty, tricks pay in full again in the new run.
    trickRegister.fill(0);
    trickTimer = spinTimer = currentTrickScore = 0.0f;
    currentTrickValue = 0;
    currentLevelScore = 0;
    trickInProgress = spinInProgress = false;
    SetMultiplier(1.0f);
    ShowTrickScore(0);
    if (lineText_) lineText_->SetLevelScore(0);
    // A restart in the middle of a line drops that line whole: its segments, its pending end
    // and its pending label clear would otherwise leak into the first line of the new run.
    currentTrick.clear();
    currentSegment = TrickSegment();
    lineInProgress = false;
    StopSequence("EndLineAfterOneMoreFrame");
    StopSequence("ClearTrickScoreWithDelay");
    clearTrickScoreWithDelayRunning = false;
    // lineHistory survives the restart, and this number tells the runs apart in it.
    runNumber += 1;
}

void ScoreController::SaveHighScore() {
    // Equalling the old score is not a new record.
    if (currentLevelScore <= previousHighScore) return;
    GameData& data = GameData::Main();
    // With either of these settings on, the score is neither saved nor reported.
    if (data.GetInt("glitchModeEnabled", 0) != 0 || data.GetInt("advancedGrindsEnabled", 0) != 0) return;
    GameManager* manager = GameManager::Instance;
    std::string leaderboardId =
        manager && manager->currentLevelChallenges ? manager->currentLevelChallenges->leaderboardId : std::string();
    if (reportLeaderboardScore) reportLeaderboardScore(currentLevelScore, leaderboardId);
    if (topTextTweenIn) topTextTweenIn(newHighScoreText, highScoreMessageDelay);
    data.SetInt(StorageKeys::HighScore(levelNumber), currentLevelScore);
    // Keeps a second call with the same score from reporting and announcing it again.
    previousHighScore = currentLevelScore;
}

}  // namespace dirtline
