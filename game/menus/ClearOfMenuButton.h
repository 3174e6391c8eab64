#pragma once
// Keeps a line of text that stands over a panel's top (the hint to sign in, over the level
// details) clear of the MENU button in the top-left corner by the button's own margin from the
// screen's edges. On screens where the panel comes up level with the button and close beside
// it (16:9, a phone's wide shape) the text moves right just far enough; elsewhere it stays
// centred. Decided on the text's shown place, so it does not jump while it slides in, and
// again every frame, so it follows the window as it is resized. Sits on the text's parent,
// which it moves along x.
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace engine {
class UILabel;
class UIWidget;
}  // namespace engine

namespace dirtline {

class ClearOfMenuButton : public engine::Component {
public:
    engine::UIWidget* button = nullptr;  // the MENU button's face
    engine::UILabel* text = nullptr;     // a child of this object
    glm::vec2 textShownAt{0.0f};         // the text's place under this object while it shows
    float gap = 15.0f;                   // interface units kept between the two
    float baseX = 0.0f;                  // this object's own x when nothing is in the way

    // How far right (in this object's parent's units) the text must move; 0 when it is clear.
    float ShiftNeeded() const;

private:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace dirtline
