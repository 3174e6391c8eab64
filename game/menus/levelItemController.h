#pragma once
// One row of the level list, on the row's "Wrapper": the level's name and a bar of how many
// of its ten challenge values are met. A tap selects the level; a tap on the selected row
// starts it.
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class UILabel;
class UIProgressBar;
}  // namespace engine

namespace dirtline {

class levelListController;

class levelItemController : public engine::Component {
public:

    std::string levelNumber;
    std::string levelName;
    engine::UIProgressBar* progressSlider = nullptr;
    engine::UILabel* levelNameLabel = nullptr;
    ::dirtline::levelListController* levelListController = nullptr;

    levelItemController();
    void UpdateInfo();
    void SetLevelName(const std::string& name) { levelName = name; }
    void SetLevelNumber(const std::string& num) { levelNumber = num; }
    void SetProgressSlider();
    void OnClick();

private:
    void Start() override;
};

}  // namespace dirtline
