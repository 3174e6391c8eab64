#pragma once
// The tap catcher of the start-of-level details, on "UI Root": a tap anywhere puts the level
// panel away and play starts.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class detailsDismissController : public engine::Component {
public:
    UIController* uiController = nullptr;

    detailsDismissController();
    void OnClick();

private:
    void Start() override;
};

}  // namespace dirtline
