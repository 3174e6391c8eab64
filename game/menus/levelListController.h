#pragma once
// The level list of "New Level Select", on "Levels": one row per level of the difficulty
// being shown, and two details panels that take turns: the one in the middle shows the
// selected level, and a new selection fills the other and slides it in while the shown one
// slides out, up or down by where the new level sits in the list.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class TweenPosition;
}

namespace dirtline {

class levelDetailsController;
class LevelSelectBackgroundController;
class TapToPlayController;

class levelListController : public engine::Component {
public:
    // Builds one row under the given parent and returns the row; its child "Wrapper" holds
    // the row's levelItemController.
    std::function<engine::GameObject*(engine::Runtime&, engine::Transform&)> levelPrefab;
    int difficulty = 1;
    std::vector<std::string> challengeList;
    levelDetailsController* levelDetailsController1 = nullptr;
    levelDetailsController* levelDetailsController2 = nullptr;
    engine::TweenPosition* levelDetails1Tween = nullptr;
    engine::TweenPosition* levelDetails2Tween = nullptr;
    LevelSelectBackgroundController* bgController = nullptr;
    engine::Transform* detailsIn = nullptr;
    engine::Transform* detailsMiddle = nullptr;
    engine::Transform* detailsOut = nullptr;
    TapToPlayController* tooltip = nullptr;
    std::string currentlySelectedLevel;
    int detailDisplayNo = 1;
    std::vector<engine::GameObject*> rows;

    void CreateListItems();
    void UpdateGrid();
    void UpdateDetails();
    void UpdateLevelDetails(const std::string& level);
    void UpdateItemPositions();
    // The chosen level's row takes the selected look (orange, dark text); the others the plain one.
    void HighlightSelectedRow();

private:
    void Awake() override;
    void Start() override;
    int IndexOf(const std::string& level) const;
};

}  // namespace dirtline
