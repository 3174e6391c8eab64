#pragma once
// The trick how-to panel's button: a click closes the panel and play resumes.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class trickDismissButton : public engine::Component {
public:
    UIController* uiController = nullptr;

    trickDismissButton();
    void OnClick();

private:
    void Start() override;
};

}  // namespace dirtline
