#pragma once
// The four challenges of the level being played at its current tier: finish the level, land the
// target line, beat the trick-score threshold with one line, beat the level-score threshold.
// Lines are checked as they are scored; the done challenges are written when the level ends,
// and the new total decides which unlock is earned. On the player object "2. Player".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/progression/GameUnlock.h"
#include "game/progression/LevelChallenge.h"
#include "game/trick-catalogue/TrickSegment.h"

namespace dirtline {

class challengeController : public engine::Component {
public:
    // Announcement types shown on the top text.
    static constexpr int trickScoreAnnouncement = 1;  // "Trick score smashed!"
    static constexpr int levelScoreAnnouncement = 2;  // "Level score destroyed!"
    static constexpr int targetTrickAnnouncement = 3;  // "Target trick nailed!"

    std::shared_ptr<LevelChallenge> currentChallenge;
    int currentChallengeDifficulty = 1;
    bool levelCompleted = false;
    bool levelTrickCompleted = false;
    bool levelTrickScoreCompleted = false;
    bool levelScoreCompleted = false;
    int numChallengesTilNextUnlock = 0;

    // The storage keys of the challenges met in this run, in the order they were met.
    std::vector<std::string> metThisRun;
    // The unlock the last ChallengeUnlock granted, if any.
    std::optional<GameUnlock> grantedUnlock;

    // Connections to the heads-up display and the achievements; empty until those are wired.
    std::function<void(int)> challengeTextTweenIn;  // shows the announcement of a type on the top text
    std::function<void()> resetAchievementRun;      // clears the achievements' run counters

    void CheckTrick(const TrickLine& line);
    void CheckTrickScore(float score);  // the line's points times its multiplier
    void CheckLevelScore(float score);
    void SetLevelCompleted(bool completed);
    void SaveCompletedChallenges();
    void EndOfLevel() { SaveCompletedChallenges(); }
    GameUnlock ChallengeUnlock();
    // The saved total plus what this run has met and not yet saved.
    int CalculateNoCompletedChallenges();
    void Reset();

    // Reading the tier and the done flags from the store.
    void SetChallengeDifficulty();
    void SetCompletedChallenges();

private:
    void Start() override;
    void Met(const std::string& key, int announcement);
    std::string LevelId() const;
};

}  // namespace dirtline
