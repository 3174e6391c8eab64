#pragma once
// One level of the catalogue: what the player sees, which scene to load, and the challenge
// thresholds and target lines of its three tiers.
#include <string>

#include "game/trick-catalogue/TrickSegment.h"

namespace dirtline {

class LevelChallenge {
public:
    std::string levelName;      // shown to the player
    std::string levelFileName;  // the scene name; also forms the no-crash key
    std::string leaderboardId;
    int levelWorld = 1;         // environment: 1 woods, 2 canyon, 3 ranch, 4 peak
    int levelDifficulty = 1;    // the world list (1 to 5) the level is placed in
    int trickScore1 = 0, trickScore2 = 0, trickScore3 = 0;  // best single line must exceed these
    int levelScore1 = 0, levelScore2 = 0, levelScore3 = 0;  // level score must exceed these
    std::string targetTrickName1, targetTrickName2, targetTrickName3;
    TrickLine targetTrick1, targetTrick2, targetTrick3;  // must be landed exactly

    // The three values of a tier, 1 to 3 (any other tier reads as tier 1).
    int TrickScore(int tier) const { return tier == 3 ? trickScore3 : tier == 2 ? trickScore2 : trickScore1; }
    int LevelScore(int tier) const { return tier == 3 ? levelScore3 : tier == 2 ? levelScore2 : levelScore1; }
    const TrickLine& TargetTrick(int tier) const {
        return tier == 3 ? targetTrick3 : tier == 2 ? targetTrick2 : targetTrick1;
    }
    const std::string& TargetTrickName(int tier) const {
        return tier == 3 ? targetTrickName3 : tier == 2 ? targetTrickName2 : targetTrickName1;
    }
};

}  // namespace dirtline
