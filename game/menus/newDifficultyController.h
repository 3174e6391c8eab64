#pragma once
// A challenge-tier tab of a level details panel: "3a. Easy", "3b. Medium" or "3c. Hard",
// by its object's name; a tap shows that tier on the panel above it.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class levelDetailsController;

class newDifficultyController : public engine::Component {
public:
    newDifficultyController();
    void OnClick();
    // 1 to 3 for the three tab names, 0 for any other.
    static int TierOfTab(const std::string& name);

private:
    void Start() override;
    levelDetailsController* details_ = nullptr;
};

}  // namespace dirtline
