#pragma once
// What the on-screen buttons and the stick share: a screen region, an optional hit-area
// component that must be enabled for touches to begin on the control, the touch the control
// owns (a touch belongs to the control it began on, wherever it moves), and drawing through
// the overlay as plain shapes.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class InputSystem;
class Overlay;
struct InputFrame;
struct Touch;

class VirtualControl : public Component {
public:
    // x, y, width, height: pixels from the top left, or fractions of the screen when relativeToScreen.
    glm::vec4 region{0.0f, 0.0f, 100.0f, 100.0f};
    bool relativeToScreen = false;
    // When set, touches begin on the control only while this component is enabled and active
    // (the box collider of the control's sprite).
    Component* hitArea = nullptr;
    bool visible = true;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};
    float alpha = 1.0f;

    // The region in pixels.
    glm::vec4 PixelRegion() const;
    bool Contains(glm::vec2 pixel) const;
    int touchId() const { return touchId_; }

    // Called by the input service after it has made the frame current.
    virtual void ProcessInput(const InputFrame& frame, InputSystem& input) = 0;
    virtual void Paint(Overlay& overlay) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Follows the owned touch; claims a touch that began inside the region. Returns the owned
    // touch this frame, or null. newTouch says whether it began this frame.
    const Touch* TrackTouch(const InputFrame& frame, InputSystem& input, bool& newTouch);
    // Forget the owned touch without releasing it from the input service (it stays ignored).
    virtual void ResetControl() = 0;

    static void FillCircle(Overlay& overlay, glm::vec2 centre, float radius, glm::vec4 color);
    static void FillRect(Overlay& overlay, glm::vec4 rect, glm::vec4 color);

    int touchId_ = -1;

private:
    void Detach();
    InputSystem* input_ = nullptr;
    int painter_ = 0;
};

}  // namespace engine
