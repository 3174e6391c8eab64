#pragma once
// A scene that only forwards: when it starts, "Main Menu" opens.
#include "engine/core/Engine.h"

namespace dirtline {

class loadMainMenu : public engine::Component {
private:
    void Start() override;
};

}  // namespace dirtline
