#pragma once
// The one long-lived component of the game. It holds what outlives a scene: the catalogue of
// the 50 levels, the five world lists, the unlock table, the level to play next, the current
// and previous scene names, the in-level message queue, remembered menu scroll positions and
// the flags the menus and levels share. The first instance wins; a later one destroys itself.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/progression/ChallengeDictionary.h"
#include "game/progression/GameUnlock.h"
#include "game/progression/LevelChallenge.h"

namespace dirtline {

class GameManager : public engine::Component {
public:
    static inline GameManager* Instance = nullptr;

    // Where the level records come from; set by the scene before the component wakes.
    std::string catalogueFile;
    // Set when the catalogue could not be used: the game stops at start-up with this message.
    std::string catalogueError;

    ChallengeDictionary challengeDictionary;
    std::vector<std::string> difficulty1_Challenges, difficulty2_Challenges, difficulty3_Challenges,
        difficulty4_Challenges, difficulty5_Challenges;
    std::vector<GameUnlock> gameUnlocks;

    bool advancedGrindsUnlocked = false;
    bool spinUnlocked = true, tricks1Unlocked = true, tricks2Unlocked = true;
    bool diff2Unlocked = false, diff3Unlocked = false, diff4Unlocked = false, diff5Unlocked = false;

    std::string levelIdentifier;
    std::shared_ptr<LevelChallenge> currentLevelChallenges;
    std::string levelToLoad;
    std::string lastPlayedLevel;
    int difficultyToLoad = 1;
    std::string CurrentScene;
    std::string PreviousScene;
    std::vector<std::pair<std::string, float>> messageQueue;  // (text, delay)
    bool topTextShouldBeOrange = false;
    bool inGameButtonsEnabled = true;
    bool tutorialDisplayInProgress = false;
    bool isPaused = false;
    bool shouldDisplayInfoAtStart = false;
    bool recordingInProgress = false;
    bool menuMusicIsFading = false;
    int LevelSelectBackgroundType = 1;
    glm::vec3 panelPosition{0.0f};
    glm::vec2 clippingPanelPosition{0.0f};
    glm::vec3 springPanelPosition{0.0f};

    GameManager();

    // Completed challenges over the whole catalogue (0 to 500), also stored as "TotalProgress".
    int CalculateNoCompletedChallenges();
    // Challenges still needed for an unlock; zero or negative once passed, 0 for an unknown name.
    int NumOfChallengesTilUnlock(const std::string& unlockName);
    // The list of world 1, 2, 3 or 4, and of world 5 for any other value.
    const std::vector<std::string>& ReturnLevelListForDifficulty(int diff) const;
    const std::vector<std::string>& ReturnCurrentLevelList() const;
    // The catalogue's record, or a new default record for an identifier not in it.
    std::shared_ptr<LevelChallenge> ReturnChallengesForLevel(const std::string& levelId) const;
    void SetCurrentChallenges(const std::string& levelId);
    int ReturnWorldNumber() const;
    // Development shortcut: every challenge done but one, so finishing the first level gives 100%.
    void CompleteAllChallengesButOne();

    // The unlocked-world flags from the store. Read when the manager wakes and again once the
    // start-up load has brought in the saved data, which comes after the wake.
    void ReadWorldUnlocks();

    // Filling the world lists from the catalogue, and the unlock table.
    void PopulateDifficulties();
    void CreateUnlockChallenges();

private:
    void Awake() override;
    void OnDestroy() override;
    bool LoadCatalogue();
    int sceneSubscription_ = 0;
};

}  // namespace dirtline
