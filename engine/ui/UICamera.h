#pragma once
// Turns touches and the mouse into notifications to the interface object under them: the
// topmost enabled touch area (by drawing order) that contains the point. The object's
// components receive, by message name:
//   OnPress(true) when a touch goes down on it, OnPress(false) when that touch lifts;
//   OnDragStart, OnDrag (every move after that) and OnDragEnd once the touch has moved further
//   than the drag threshold; a drag cancels the click;
//   OnClick when the touch lifts over the object it went down on, without a drag;
//   OnHover(true / false) as the mouse moves onto and off an object (mouse only).
// During a notification UISystem::currentTouch is the touch being delivered; a component may
// set its clickNotification to None to cancel the click that would follow.
// Touches come from the engine's input frame (where the mouse is a touch on desktop), so
// scripted and recorded runs reach the interface exactly as a player does; tests can also feed
// ProcessPointer and ProcessMouse directly. Keys and the gamepad reach the interface through UINavigation,
// which the cameras step every Update.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRoot.h"

namespace engine {

class GameObject;
class UISystem;

struct UITouch {
    enum class ClickNotification { None, Always };
    int id = 0;
    bool isMouse = false;
    glm::vec2 pos{0.0f};
    glm::vec2 lastPos{0.0f};
    glm::vec2 delta{0.0f};       // pixels moved by the latest move
    glm::vec2 totalDelta{0.0f};  // pixels moved since it went down
    GameObject* pressed = nullptr;  // the object it went down on
    GameObject* current = nullptr;  // the object under it now
    bool dragStarted = false;
    ClickNotification clickNotification = ClickNotification::Always;
};

class UICamera : public Component {
public:
    enum class PointerPhase { Down, Move, Up };

    float mouseDragThreshold = 4.0f;   // pixels
    float touchDragThreshold = 40.0f;  // pixels
    bool listenToInput = true;          // take touches from the input frame every Update

    // The object of the topmost enabled touch area under a screen point (pixels, y down), or none.
    GameObject* Raycast(glm::vec2 screenPoint) const;
    // Every enabled root's touch areas, the root painted last first: gathered once, they answer
    // many points (TopAt) for the cost of one gathering.
    struct HitLayer {
        UIRoot* root = nullptr;
        std::vector<UIRoot::HitItem> hits;
    };
    // With watch, also what each root's touch areas were found from (UIRoot::HitWatch).
    std::vector<HitLayer> GatherHits(std::vector<UIRoot::HitWatch>* watch = nullptr) const;
    // What a tap at the point would reach among the gathered layers (as Raycast says).
    static GameObject* TopAt(const std::vector<HitLayer>& layers, glm::vec2 screenPoint);
    // The object under the mouse (none when the mouse is over nothing).
    GameObject* hoveredObject() const;

    // One pointer event; pointer ids keep simultaneous touches apart.
    void ProcessPointer(int pointerId, glm::vec2 screenPoint, PointerPhase phase, bool isMouse = false);
    // The mouse's position and left button; moves, presses, releases and hovers follow from it.
    void ProcessMouse(glm::vec2 screenPoint, bool buttonDown);
    const UITouch* touch(int pointerId) const;
    static constexpr int kMousePointer = -1;
    // A press of an object without a pointer (keys, a gamepad): OnPress(true) when down;
    // OnPress(false) and, with click, OnClick when up. The touch delivered rests at point.
    void PressObject(GameObject* target, glm::vec2 point, bool down, bool click);
    static constexpr int kKeyPointer = -2;
    bool listenToKeys = true;  // moves the interface's focus with keys and the gamepad (UINavigation)

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Alive(GameObject* object) const;
    void Deliver(GameObject* target, UITouch* touch, const char* message, bool withArg, bool arg);
    void SetHovered(GameObject* object);

    std::map<int, UITouch> touches_;
    GameObject* hovered_ = nullptr;
    bool mouseDown_ = false;
    glm::vec2 mousePos_{-1.0f};
};

}  // namespace engine
