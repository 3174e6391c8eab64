/*
 * Shows a level's name and progress in a list row, and sorts taps into selecting or starting. The
 * selection itself lives in levelListController; the row only compares its own levelNumber with
 * it.
 */
#include "game/menus/levelItemController.h"

#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "game/menus/MenuHooks.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/ProgressSlider.h"
#include "game/menus/levelListController.h"
#include "game/progression/GameManager.h"
#include "game/progression/LevelDetailsPanel.h"

namespace dirtline {

levelItemController::levelItemController() { Answers("OnClick", &levelItemController::OnClick); }

void levelItemController::Start() {
    if (engine::Transform* t = transform().Find("Progress Bar")) progressSlider = t->gameObject().GetComponent<engine::UIProgressBar>();
    if (engine::Transform* t = transform().Find("Level Name")) levelNameLabel = t->gameObject().GetComponent<engine::UILabel>();
    if (engine::GameObject* list = engine::GameObject::Find("Levels"))
        levelListController = list->GetComponent<::dirtline::levelListController>();
    // Reads levelName and levelNumber, so both setters must have been called by now;
    // levelListController calls them straight after building the row.
    UpdateInfo();
}

void levelItemController::UpdateInfo() {
    if (levelNameLabel) levelNameLabel->text = levelName;
    SetProgressSlider();
}

void levelItemController::SetProgressSlider() {
    const int count = LevelDetailsPanel::CompletedValues(levelNumber);
    if (count == 0) {
        if (progressSlider) progressSlider->SetValue(0.0f);
        return;
    }
    StartSequence("AnimateSlider", CountUpProgressSlider(progressSlider, static_cast<float>(count) / 10.0f));
}


void levelItemController::OnClick() {
    if (!levelListController) return;
    // The first tap ends here, after UpdateLevelDetails has made this level the current selection.
    // The next tap on the same row then gets past this test.
    if (levelListController->currentlySelectedLevel != levelNumber) {
        levelListController->UpdateLevelDetails(levelNumber);
        return;
    }
    GameManager* gm = GameManager::Instance;
    auto record = gm ? gm->ReturnChallengesForLevel(levelNumber) : nullptr;
    // The record is null when there is no GameManager, so this check also covers the uses of gm
    // below. Nothing has been changed yet if the scene is refused.
    if (!record || !SceneAvailableOrRefuse(runtime(), record->levelFileName)) return;
    if (MenuHooks::stopMenuMusic) MenuHooks::stopMenuMusic();
    gm->lastPlayedLevel = levelNumber;
    gm->PreviousScene = gm->CurrentScene;
    gm->currentLevelChallenges = record;
    gm->levelIdentifier = levelNumber;
    LoadThroughLoadingScene(runtime(), record->levelFileName);
}

}  // namespace dirtline
