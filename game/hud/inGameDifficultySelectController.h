#pragma once
// A challenge-tier tab of the level panel: "3a. Easy", "3b. Medium" or "3c. Hard", by its
// object's name. A tap shows that tier on the panel above it, the highlight sliding to the tab.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class InGameMenuController;

class inGameDifficultySelectController : public engine::Component {
public:
    inGameDifficultySelectController();
    void OnClick();
    // 1 to 3 for the three tab names, 0 for any other.
    static int TierOfTab(const std::string& name);

private:
    void Start() override;
    InGameMenuController* menu_ = nullptr;
};

}  // namespace dirtline
