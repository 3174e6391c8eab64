/*
 * Builds the rows for the chosen difficulty and keeps the rows, the two details panels and the
 * background in step with one selected level. Start fills the list, lays it out and shows the
 * opening level on panel 1. After that, selections arrive through UpdateLevelDetails, which fills
 * the hidden panel and swaps the two. currentlySelectedLevel is the shared state: rows compare
 * their level with it, and it must be updated before HighlightSelectedRow is called.
 */
#include "game/menus/levelListController.h"

#include <algorithm>

#include "engine/ui/UI.h"
#include "game/menus/LevelSelectBackgroundController.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/TapToPlayController.h"
#include "game/menus/levelDetailsController.h"
#include "game/menus/levelItemController.h"
#include "game/progression/GameManager.h"

namespace dirtline {

namespace {

const glm::vec3 kRowStartPosition{-159.0f, -58.0f, 0.0f};
constexpr float kRowX = -176.0f;
constexpr int kRowLayer = 8;
const glm::vec4 kRowColor{0.16f, 0.18f, 0.23f, 0.95f};      // a row's plain face
const glm::vec4 kRowChosenText{0.08f, 0.08f, 0.10f, 1.0f};  // dark words on the orange of the chosen row

}  // namespace

void levelListController::Awake() {
    // The pointers are passed by reference, so one helper fills both pairs; if the object is not
    // found, its pair keeps its null values.
    auto details = [](const char* name, levelDetailsController*& controller, engine::TweenPosition*& tween) {
        if (engine::GameObject* o = engine::GameObject::Find(name)) {
            controller = o->GetComponent<levelDetailsController>();
            tween = o->GetComponent<engine::TweenPosition>();
        }
    };
    details("Level Details 1", levelDetailsController1, levelDetails1Tween);
    details("Level Details 2", levelDetailsController2, levelDetails2Tween);
}

void levelListController::Start() {
    currentlySelectedLevel.clear();
    if (engine::GameObject* o = engine::GameObject::Find("Tap to play PANEL")) tooltip = o->GetComponent<TapToPlayController>();
    if (engine::GameObject* o = engine::GameObject::Find("Anchor")) bgController = o->GetComponent<LevelSelectBackgroundController>();
    auto marker = [](const char* name) -> engine::Transform* {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o ? &o->transform() : nullptr;
    };
    detailsIn = marker("Details In");
    detailsMiddle = marker("Details Middle");
    detailsOut = marker("Details Out");
    // Has to be set before CreateListItems, which asks for the levels of this difficulty.
    if (GameManager::Instance) difficulty = GameManager::Instance->difficultyToLoad;
    CreateListItems();
    UpdateGrid();
    UpdateDetails();
}

void levelListController::CreateListItems() {
    GameManager* gm = GameManager::Instance;
    challengeList.clear();
    if (gm) challengeList = gm->ReturnLevelListForDifficulty(difficulty);
    if (!levelPrefab) return;
    for (const std::string& id : challengeList) {
        engine::GameObject* row = levelPrefab(runtime(), transform());
        row->transform().SetLocalScale(glm::vec3(1.0f));
        // Rows all begin at the same point; UpdateGrid spreads them out once they exist.
        row->transform().SetLocalPosition(kRowStartPosition);
        row->layer = kRowLayer;
        if (engine::Transform* wrapper = row->transform().Find("Wrapper"))
            if (auto* item = wrapper->gameObject().GetComponent<levelItemController>()) {
                // gm needs no test here: without it challengeList is empty and the loop body does
                // not run.
                item->SetLevelName(gm->ReturnChallengesForLevel(id)->levelName);
                item->SetLevelNumber(id);
            }
        rows.push_back(row);
    }
}

void levelListController::UpdateGrid() {
    if (auto* grid = GetComponent<engine::UIGrid>()) grid->Reposition();
}

void levelListController::UpdateItemPositions() {
    for (engine::GameObject* row : rows) {
        glm::vec3 p = row->transform().localPosition();
        // Only the height is kept; x and z go back to the column's values.
        row->transform().SetLocalPosition({kRowX, p.y, 0.0f});
    }
}

int levelListController::IndexOf(const std::string& level) const {
    auto it = std::find(challengeList.begin(), challengeList.end(), level);
    // Gives -1 for a level that is not listed, including the empty string a fresh list starts
    // with.
    return it == challengeList.end() ? -1 : static_cast<int>(it - challengeList.begin());
}

void levelListController::UpdateDetails() {
    GameManager* gm = GameManager::Instance;
    std::string selected;
    // lastPlayedLevel only tells whether a level has been played; the id to select comes from
    // levelIdentifier. Otherwise the first level is chosen, and with no levels the selection stays
    // empty.
    if (gm && !gm->lastPlayedLevel.empty()) selected = gm->levelIdentifier;
    else if (!challengeList.empty()) selected = challengeList.front();
    currentlySelectedLevel = selected;
    HighlightSelectedRow();
    // Panel 1 is the one to fill because detailDisplayNo starts at 1, and UpdateLevelDetails
    // relies on that number to know which panel is showing.
    if (levelDetailsController1) levelDetailsController1->UpdateDisplayedLevel(selected);
    if (bgController && gm) bgController->UpdateTarget(gm->ReturnChallengesForLevel(selected)->levelWorld);
}

void levelListController::UpdateLevelDetails(const std::string& level) {
    if (tooltip) tooltip->setAlphaToZeroAndRestartCoroutine();
    // The old place must be looked up before currentlySelectedLevel is overwritten, or both
    // indexes would be equal and the slide would lose its direction.
    const int oldIndex = IndexOf(currentlySelectedLevel);
    const int newIndex = IndexOf(level);
    currentlySelectedLevel = level;
    HighlightSelectedRow();
    if (bgController && GameManager::Instance)
        bgController->UpdateTarget(GameManager::Instance->ReturnChallengesForLevel(level)->levelWorld);

    const bool fromOne = detailDisplayNo == 1;
    levelDetailsController* incoming = fromOne ? levelDetailsController2 : levelDetailsController1;
    engine::TweenPosition* outTween = fromOne ? levelDetails1Tween : levelDetails2Tween;
    engine::TweenPosition* inTween = fromOne ? levelDetails2Tween : levelDetails1Tween;
    // The incoming panel is filled before its slide is set up, so it does not come in with its
    // previous level.
    if (incoming) incoming->UpdateDisplayedLevel(level);
    detailDisplayNo = fromOne ? 2 : 1;

    // Going from index 4 to 1 is earlier: the shown panel leaves toward detailsOut and the new one
    // enters from detailsIn. From 1 to 4 the two ends change places. An unlisted level has index
    // -1 and so counts as earlier than any listed one.
    const bool earlier = newIndex < oldIndex;
    if (outTween && detailsMiddle && detailsOut && detailsIn) {
        outTween->from = detailsMiddle->localPosition();
        outTween->to = earlier ? detailsOut->localPosition() : detailsIn->localPosition();
        outTween->Play(true);
        outTween->ResetToBeginning();
    }
    if (inTween && detailsMiddle && detailsOut && detailsIn) {
        inTween->transform().SetLocalPosition(detailsIn->localPosition());
        inTween->from = earlier ? detailsIn->localPosition() : detailsOut->localPosition();
        inTween->to = detailsMiddle->localPosition();
        inTween->Play(true);
        inTween->ResetToBeginning();
    }
}

void levelListController::HighlightSelectedRow() {
    // Goes over all rows and not just the new one, so the row chosen before gets its plain look
    // back in the same pass.
    for (engine::GameObject* row : rows) {
        engine::Transform* wrapper = row->transform().Find("Wrapper");
        auto* item = wrapper ? wrapper->gameObject().GetComponent<levelItemController>() : nullptr;
        if (!item) continue;
        const bool chosen = item->levelNumber == currentlySelectedLevel;
        if (auto* button = wrapper->gameObject().GetComponent<engine::UIButton>()) {
            button->defaultColor = chosen ? kSelectedColor : kRowColor;
            // The chosen row keeps its colour under the pointer. A plain row moves 15% toward
            // white, its red going from 0.16 to 0.286.
            button->hover = chosen ? kSelectedColor : glm::mix(kRowColor, glm::vec4(1.0f), 0.15f);
            button->UpdateColor(true);
        }
        if (engine::Transform* name = wrapper->Find("Level Name"))
            if (auto* label = name->gameObject().GetComponent<engine::UILabel>())
                label->color = chosen ? kRowChosenText : kPlainColor;
    }
}

}  // namespace dirtline
