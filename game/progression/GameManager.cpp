/*
 * Wakes once, loads the level catalogue and builds the world lists and the unlock table around it.
 * Progress is not kept in a member: it is counted afresh from the GameData keys whenever it is
 * asked for. The order in Awake matters: instance check, catalogue, lists, stored world flags, and
 * last the scene subscription and the counting hook given to GameData. OnDestroy takes those last
 * two back, and a failed load returns before they are made.
 */
#include "game/progression/GameManager.h"

#include "engine/core/FirstInstance.h"
#include "game/progression/LevelCatalogue.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

GameManager::GameManager() : catalogueFile(LevelCatalogue::DefaultPath()) {}

void GameManager::Awake() {
    // A later copy leaves here before it loads or subscribes to anything, so the first manager's
    // state and hooks stay as they are.
    if (!engine::FirstInstanceWins(Instance, *this)) return;

    LevelSelectBackgroundType = 1;
    menuMusicIsFading = false;
    lastPlayedLevel.clear();
    levelToLoad.clear();
    difficultyToLoad = 1;
    inGameButtonsEnabled = true;
    tutorialDisplayInProgress = false;
    panelPosition = glm::vec3(0.0f);
    messageQueue.clear();
    recordingInProgress = false;

    // The lists below are filled from the dictionary, so they need a successful load; on failure
    // sceneSubscription_ also stays 0, which OnDestroy tests.
    if (!LoadCatalogue()) return;
    PopulateDifficulties();
    CreateUnlockChallenges();

    ReadWorldUnlocks();

    // Filled by hand for the scene already active; the callback keeps it current at later changes.
    CurrentScene = runtime().activeSceneName();
    sceneSubscription_ = runtime().SubscribeActiveSceneChanged(
        [this](const std::string&, const std::string& next) { CurrentScene = next; });
    // The lambda captures this, so OnDestroy must clear it before the manager goes away.
    GameData::countCompletedChallenges = [this] { return CalculateNoCompletedChallenges(); };
}

// An absent key reads as 0, so a world stays locked until a nonzero value is stored. World 1 has
// no flag.
void GameManager::ReadWorldUnlocks() {
    GameData& data = GameData::Main();
    diff2Unlocked = data.GetInt(StorageKeys::DiffUnlocked(2), 0) != 0;
    diff3Unlocked = data.GetInt(StorageKeys::DiffUnlocked(3), 0) != 0;
    diff4Unlocked = data.GetInt(StorageKeys::DiffUnlocked(4), 0) != 0;
    diff5Unlocked = data.GetInt(StorageKeys::DiffUnlocked(5), 0) != 0;
}

bool GameManager::LoadCatalogue() {
    try {
        // Load throws before any member is assigned, so a failed load leaves the dictionary and
        // the flags as they were.
        LevelCatalogue catalogue = LevelCatalogue::Load(catalogueFile);
        challengeDictionary = std::move(catalogue.challengeDictionary);
        advancedGrindsUnlocked = catalogue.advancedGrindsUnlocked;
        spinUnlocked = catalogue.spinUnlocked;
        tricks1Unlocked = catalogue.tricks1Unlocked;
        tricks2Unlocked = catalogue.tricks2Unlocked;
        return true;
    } catch (const CatalogueError& e) {
        // The game cannot run without its levels: stop at start-up and say why.
        catalogueError = e.what();
        LogError("the level catalogue cannot be used: " + catalogueError);
        runtime().Quit();
        return false;
    }
}

void GameManager::OnDestroy() {
    // A rejected copy is destroyed too, and must not clear the hook or the Instance that belong to
    // the first manager.
    if (Instance != this) return;
    if (sceneSubscription_) runtime().UnsubscribeActiveSceneChanged(sceneSubscription_);
    sceneSubscription_ = 0;
    GameData::countCompletedChallenges = nullptr;
    Instance = nullptr;
}

void GameManager::PopulateDifficulties() {
    std::vector<std::string>* lists[] = {&difficulty1_Challenges, &difficulty2_Challenges, &difficulty3_Challenges,
                                         &difficulty4_Challenges, &difficulty5_Challenges};
    // Emptied first, so that calling this again does not list levels twice.
    for (auto* list : lists) list->clear();
    // Difficulty 3 goes to lists[2]. The range test keeps the index inside the array, and each
    // list keeps the catalogue's order.
    for (const auto& [id, record] : challengeDictionary)
        if (record->levelDifficulty >= 1 && record->levelDifficulty <= 5) lists[record->levelDifficulty - 1]->push_back(id);
}

void GameManager::CreateUnlockChallenges() {
    const std::string backToSelect = "Head back to the difficulty select screen to check them out.";
    // Assigning the whole table makes a repeated call harmless. The totals rise from 30 to 500,
    // the last being the full count for 50 levels at ten challenges each.
    gameUnlocks = {
        {"unlockWorld2", 30, "FLOW LEVELS UNLOCKED!", backToSelect},
        {"unlockWorld3", 50, "AM LEVELS UNLOCKED!", backToSelect},
        {"boostRacerUnlock", 80, "BOOSTS & RACERS UNLOCKED!",
         "Quickly tilt your device left just before takeoff to GO HIGH (BOOST), tilt right to GO FAR (RACER)!"},
        {"unlockWorld4", 160, "PRO LEVELS UNLOCKED!", backToSelect},
        {"unlockWorld5", 220, "LEGEND LEVELS UNLOCKED!", backToSelect},
        {"oppoSpinUnlocked", 280, "OPPOSITE SPINS UNLOCKED!",
         "Double tap the JOYSTICK to switch to oppo spin. They make no difference to your score - just for fun!"},
        {"advancedGrindsUnlocked", 400, "ADVANCED GRINDS UNLOCKED!",
         "Feebles and smiths enabled in in options menu! When enabled high scores won't be saved. Just for fun!"},
        {"glitchModeUnlocked", 500, "100% COMPLETE!",
         "You killed it. Glitch mode now unlocked in the options menu! When enabled high scores won't be saved. "
         "ENJOY!"},
    };
}

int GameManager::CalculateNoCompletedChallenges() {
    GameData& data = GameData::Main();
    int total = 0;
    for (const auto& [id, record] : challengeDictionary) {
        // A fully finished level adds 1 for completion and 3 for each of its three tiers, 10 in
        // all. Only a stored value of exactly 1 counts.
        if (data.GetInt(StorageKeys::LevelCompleted(id), 0) == 1) ++total;
        for (int d = 1; d <= 3; ++d) {
            if (data.GetInt(StorageKeys::TargetTrick(id, d), 0) == 1) ++total;
            if (data.GetInt(StorageKeys::TrickScore(id, d), 0) == 1) ++total;
            if (data.GetInt(StorageKeys::LevelScore(id, d), 0) == 1) ++total;
        }
    }
    // Counting also writes the total to the store, so NumOfChallengesTilUnlock has this side
    // effect when it finds the name.
    data.SetInt(StorageKeys::TotalProgress, total);
    return total;
}

int GameManager::NumOfChallengesTilUnlock(const std::string& unlockName) {
    // With 12 challenges done, "unlockWorld2" gives 30 - 12 = 18; with 35 done it gives -5. The 0
    // for an unknown name looks the same as an unlock just reached.
    for (const GameUnlock& unlock : gameUnlocks)
        if (unlock.unlockName == unlockName) return unlock.challengesRequired - CalculateNoCompletedChallenges();
    return 0;
}

const std::vector<std::string>& GameManager::ReturnLevelListForDifficulty(int diff) const {
    switch (diff) {
        case 1: return difficulty1_Challenges;
        case 2: return difficulty2_Challenges;
        case 3: return difficulty3_Challenges;
        case 4: return difficulty4_Challenges;
        default: return difficulty5_Challenges;
    }
}

const std::vector<std::string>& GameManager::ReturnCurrentLevelList() const {
    return ReturnLevelListForDifficulty(difficultyToLoad);
}

std::shared_ptr<LevelChallenge> GameManager::ReturnChallengesForLevel(const std::string& levelId) const {
    if (auto found = challengeDictionary.Find(levelId)) return found;
    // Callers never get null. The default record is made anew on each call and is not added to the
    // catalogue, so changes to it do not reach later lookups.
    return std::make_shared<LevelChallenge>();
}

void GameManager::SetCurrentChallenges(const std::string& levelId) {
    currentLevelChallenges = ReturnChallengesForLevel(levelId);
}

// This is levelWorld, a separate field from the levelDifficulty that sorts levels into the five
// lists. It is 1 until a current level is set.
int GameManager::ReturnWorldNumber() const { return currentLevelChallenges ? currentLevelChallenges->levelWorld : 1; }

void GameManager::CompleteAllChallengesButOne() {
    LogInfo("CALLED");
    GameData& data = GameData::Main();
    for (const auto& [id, record] : challengeDictionary) {
        data.SetInt(StorageKeys::LevelCompleted(id), 1);
        for (int d = 1; d <= 3; ++d) {
            data.SetInt(StorageKeys::TargetTrick(id, d), 1);
            data.SetInt(StorageKeys::TrickScore(id, d), 1);
            data.SetInt(StorageKeys::LevelScore(id, d), 1);
        }
    }
    // Taking back one completion leaves 499 of 500 for the full catalogue. The stored total
    // changes only at the next count.
    data.SetInt(StorageKeys::LevelCompleted("starter_1"), 0);
    for (int n = 2; n <= 5; ++n) {
        data.SetInt(StorageKeys::DiffUnlocked(n), 1);
        data.SetInt(StorageKeys::UnlockWorld(n), 1);
    }
    data.SetInt(StorageKeys::boostRacerUnlock, 1);
    data.SetInt(StorageKeys::oppoSpinUnlocked, 1);
}

}  // namespace dirtline
