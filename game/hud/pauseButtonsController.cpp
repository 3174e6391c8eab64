/*
 * Routes a click to the player's inputManager as a message, whose name HandlerFor looks up from
 * the button's object name. Start finds the player and, for the next-level button alone, also
 * decides whether the button begins disabled.
 */
#include "game/hud/pauseButtonsController.h"

#include <map>

#include "engine/ui/UIButton.h"
#include "game/controls/inputManager.h"
#include "game/progression/GameManager.h"

namespace dirtline {

pauseButtonsController::pauseButtonsController() { Answers("OnClick", &pauseButtonsController::OnClick); }

void pauseButtonsController::Start() {
    playerObject = engine::GameObject::Find("2. Player");
    inputManager_ = playerObject ? playerObject->GetComponent<inputManager>() : nullptr;
    GameManager* gm = GameManager::Instance;
    if (gameObject().name != "nextLevelButton" || !gm) return;
    const auto& list = gm->ReturnCurrentLevelList();
    // An empty list has no last entry to read, so that is tested first and the button is then left
    // as it is.
    if (!list.empty() && list.back() == gm->levelIdentifier)
        if (auto* button = GetComponent<engine::UIButton>()) button->SetIsEnabled(false);
}

std::string pauseButtonsController::HandlerFor(const std::string& buttonName) {
    // Two names may share a handler: mainMenuButton and tutorialSelectButton both give
    // MainMenuButtonPressed. Being static, the map is built once, on the first call.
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
    // A name outside the table gives an empty handler, and no message is sent.
    if (handler.empty()) return;
    if (inputManager_) inputManager_->ReceiveMessage(handler, {});
}

}  // namespace dirtline
