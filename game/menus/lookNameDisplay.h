#pragma once
// The rider and bike screen's words: the name of the look on show (the rider's number, or the
// bike's paint by its colour) and whether it can be ridden. Every look is open from the first
// start, so the state line says so rather than leaving the player to wonder.
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class UILabel;
}

namespace dirtline {

class MainMenuController;

class lookNameDisplay : public engine::Component {
public:
    MainMenuController* menu = nullptr;
    engine::UILabel* nameLabel = nullptr;
    engine::UILabel* stateLabel = nullptr;

    // "RIDER 3 OF 6", "BLUE PAINT" (paints 1 to 10; others by number).
    static std::string RiderName(int model, int count);
    static std::string PaintName(int paint);

private:
    void LateUpdate() override;
};

}  // namespace dirtline
