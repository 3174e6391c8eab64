#pragma once
// The looks of a button of the in-level panels, shared by every panel: shown or hidden as a
// whole (button, touch area, label, background), plain white, the highlighted call to action in
// orange with its pulse, or greyed and not clickable.
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

namespace dirtline {

struct PanelButtonLooks {
    static void Show(engine::GameObject* button, bool shown);
    // Shown and clickable: plain white, or highlighted in orange with its pulse.
    static void Clickable(engine::GameObject* button, bool highlighted);
    static void Grey(engine::GameObject* button);
    // Back to the plain colours and still, leaving the button shown.
    static void Unhighlight(engine::GameObject* button);
    // The label of a panel button: on the object itself or on a child.
    static engine::UILabel* Label(engine::GameObject* button);
};

}  // namespace dirtline
