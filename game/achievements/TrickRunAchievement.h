#pragma once
// A trick-run achievement: three given lines, each landed as a whole line, in any order, within
// one run. The flags say which of the three have been landed since the run began.
#include <string>

#include "game/trick-catalogue/TrickSegment.h"

namespace dirtline {

class TrickRunAchievement {
public:
    std::string AchievementName;
    std::string AchievementID;  // its game-services identifier (GPGSIds)
    std::string AchievementDescription;
    TrickLine targetTrick1, targetTrick2, targetTrick3;
    bool trick1Completed = false, trick2Completed = false, trick3Completed = false;

    bool AllCompleted() const { return trick1Completed && trick2Completed && trick3Completed; }
    void ClearCompleted() { trick1Completed = trick2Completed = trick3Completed = false; }
};

}  // namespace dirtline
