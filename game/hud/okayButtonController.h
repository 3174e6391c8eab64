#pragma once
// The unlock card's button: a click puts the card away and brings the end-of-level panel in.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class okayButtonController : public engine::Component {
public:
    UIController* uiController = nullptr;

    okayButtonController();
    void OnClick();

private:
    void Start() override;
};

}  // namespace dirtline
