#include "game/hud/pauseButtonsController.h"

#include <algorithm>
#include <map>

#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "game/controls/inputManager.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {
constexpr const char* loadingScene = "Loading Scene";
constexpr const char* mainMenuScene = "Main Menu";
}  // namespace

pauseButtonsController::pauseButtonsController() { Answers("OnClick", &pauseButtonsController::OnClick); }

void pauseButtonsController::Start() {
    playerObject = engine::GameObject::Find("2. Player");
    inputManager_ = playerObject ? playerObject->GetComponent<inputManager>() : nullptr;
    GameManager* gm = GameManager::Instance;
    if (gameObject().name != "nextLevelButton" || !gm) return;
    const auto& list = gm->ReturnCurrentLevelList();
    if (!list.empty() && list.back() == gm->levelIdentifier)
        if (auto* button = GetComponent<engine::UIButton>()) button->SetIsEnabled(false);
}

std::string pauseButtonsController::HandlerFor(const std::string& buttonName) {
    static const std::map<std::string, std::string> handlers = {
        {"resumeButton", "ResumeButtonPressed"},
        {"levelSelectButton", "LevelSelectButtonPressed"},
        {"recordButton", "RecordButtonPressed"},
        {"nextLevelButton", "NextLevelButtonPressed"},
        {"replayButton", "ReplayButtonPressed"},
        {"restartButtonLarge", "RestartButtonPressed"},
        {"mainMenuButton", "MainMenuButtonPressed"},
        {"restartTutorialButton", "RestartTutorialButtonPressed"},
        {"skipTutorialButton", "SkipTutorialButtonPressed"},
        {"tutorialSelectButton", "MainMenuButtonPressed"},
        {"nextTutorialButton", "NextTutorialButtonPressed"},
    };
    auto it = handlers.find(buttonName);
    return it == handlers.end() ? std::string() : it->second;
}

void pauseButtonsController::OnClick() {
    const std::string handler = HandlerFor(gameObject().name);
    if (handler.empty()) return;
    if (inputManager_ && inputManager_->AnswersMessage(handler)) {
        inputManager_->ReceiveMessage(handler, {});
        return;
    }
    RunHandler(handler);
}

UIController* pauseButtonsController::Ui() const {
    engine::GameObject* root = engine::GameObject::Find("UI Root");
    return root ? root->GetComponent<UIController>() : nullptr;
}

void pauseButtonsController::RunHandler(const std::string& handler) {
    GameManager* gm = GameManager::Instance;
    UIController* ui = Ui();
    auto setPaused = [gm](bool p) {
        if (gm) gm->isPaused = p;
    };
    auto restartLevel = [&] {
        if (inputManager_) {
            inputManager_->restartCtrl = true;
            inputManager_->ResetInputs();
        }
        // A tap reaches this button before the input manager's frame, which lets go of the
        // restart flag again before the bike reads it (the flag is for held controls), so the
        // bike restarts here as it does when it sees the flag.
        auto* bike = playerObject ? playerObject->GetComponent<bikeController>() : nullptr;
        auto* state = playerObject ? playerObject->GetComponent<bikeState>() : nullptr;
        if (bike && state && state->isActive) {
            bike->resetBike();
            if (auto* challenges = playerObject->GetComponent<challengeController>()) challenges->Reset();
        }
        if (ui) ui->Reset();
        if (engine::GameObject* level = engine::GameObject::Find("Level"))
            level->SendMessage("Reset", engine::SendMessageOptions::DontRequireReceiver);
    };
    auto leaveFor = [&](const std::string& levelToLoad) {
        if (ui) ui->ClearMessageQueue();
        engine::Time::timeScale = 1.0f;
        if (gm) gm->levelToLoad = levelToLoad;
        setPaused(false);
        runtime().LoadScene(loadingScene);
    };
    if (handler == "ResumeButtonPressed") {
        engine::Time::timeScale = 1.0f;
        if (ui) {
            if (ui->isTutorialLevel) ui->TweenOutMenuForTutorial();
            else ui->TweenOutMenu();
        }
        setPaused(false);
    } else if (handler == "RestartButtonPressed" || handler == "RestartTutorialButtonPressed") {
        engine::Time::timeScale = 1.0f;
        setPaused(false);
        restartLevel();
    } else if (handler == "LevelSelectButtonPressed") {
        leaveFor(gm ? gm->PreviousScene : std::string());
    } else if (handler == "MainMenuButtonPressed") {
        leaveFor(mainMenuScene);
    } else if (handler == "NextLevelButtonPressed" && gm) {
        if (ui) ui->ClearMessageQueue();
        const auto& list = gm->ReturnCurrentLevelList();
        auto it = std::find(list.begin(), list.end(), gm->levelIdentifier);
        if (it == list.end() || std::next(it) == list.end()) return;  // the last level has no next
        gm->lastPlayedLevel = gm->levelIdentifier;
        gm->levelIdentifier = *std::next(it);
        gm->shouldDisplayInfoAtStart = true;
        gm->currentLevelChallenges = gm->ReturnChallengesForLevel(gm->levelIdentifier);
        gm->levelToLoad = gm->currentLevelChallenges->levelFileName;
        runtime().LoadScene(loadingScene);
        engine::Time::timeScale = 1.0f;
        setPaused(false);
    } else if ((handler == "SkipTutorialButtonPressed" || handler == "NextTutorialButtonPressed") && gm) {
        engine::Time::timeScale = 1.0f;
        setPaused(false);
        gm->tutorialDisplayInProgress = false;
        const std::string& scene = gm->CurrentScene;
        for (int n = 1; n <= 4; ++n)
            if (scene == "tutorial_" + std::to_string(n)) gm->levelToLoad = "tutorial_" + std::to_string(n + 1);
        runtime().LoadScene(loadingScene);
    }
}

}  // namespace dirtline
