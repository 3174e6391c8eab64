/*
 * Turns touches, the mouse and pressed keys into messages to the objects under them.
 * ProcessPointer keeps one UITouch per pointer from press to lift, finds objects with Raycast and
 * sends through Deliver; ProcessMouse feeds it and adds hovering. Objects are held as plain
 * pointers between calls, so Alive has to confirm them before use.
 */
#include "engine/ui/UICamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Lists the touch areas root by root, highest paintOrder first; roots of equal order keep the
// order they were made in.
std::vector<UICamera::HitLayer> UICamera::GatherHits(std::vector<UIRoot::HitWatch>* watch) const {
    // The enabled roots as the interface keeps them (in the order they were made), not a search
    // of every component of the runtime.
    std::vector<UIRoot*> roots;
    if (auto* ui = runtime().FindService<UISystem>()) roots = ui->roots;
    std::erase_if(roots, [](const UIRoot* r) { return r->isDestroyed() || !r->isActiveAndEnabled(); });
    std::stable_sort(roots.begin(), roots.end(), [](UIRoot* a, UIRoot* b) { return a->paintOrder > b->paintOrder; });
    std::vector<HitLayer> layers;
    layers.reserve(roots.size());
    for (UIRoot* root : roots) {
        if (!root->enabled()) continue;
        HitLayer& layer = layers.emplace_back();
        layer.root = root;
        root->GatherHits(layer.hits, watch);
    }
    return layers;
}

// Roots are tried in the order given and the first with a hit wins, whatever the keys in later
// roots. Within a root the largest key wins, and of equal keys the first gathered.
GameObject* UICamera::TopAt(const std::vector<HitLayer>& layers, glm::vec2 point) {
    for (const HitLayer& layer : layers) {
        UIRoot* root = layer.root;
        // The point in the root's own units.
        glm::vec3 rootPoint = root->transform().InverseTransformPoint(root->ScreenToWorld(point));
        const UIRoot::HitItem* best = nullptr;
        for (const UIRoot::HitItem& hit : layer.hits) {
            // An area that is practically invisible takes no touches and lets them through to what
            // lies behind.
            if (hit.alpha <= 0.001f) continue;
            // The clip is x, y, width and height, compared with the screen point itself, while the
            // box below is tested in the area's local units. Edges count as inside in both.
            if (hit.clip && (point.x < hit.clip->x || point.y < hit.clip->y || point.x > hit.clip->x + hit.clip->z ||
                             point.y > hit.clip->y + hit.clip->w))
                continue;
            glm::vec4 local = hit.fromRoot * glm::vec4(rootPoint, 1.0f);
            const glm::vec4& box = hit.box;
            if (local.x < box.x || local.x > box.z || local.y < box.y || local.y > box.w) continue;
            if (!best || best->key < hit.key) best = &hit;
        }
        if (best) return &best->collider->gameObject();
    }
    return nullptr;
}

GameObject* UICamera::Raycast(glm::vec2 point) const { return TopAt(GatherHits(), point); }

// The object may already be gone, so its address is only compared with those of existing colliders
// and is not followed until one matches. An object without a UIBoxCollider therefore counts as not
// alive and gets no messages from Deliver.
bool UICamera::Alive(GameObject* object) const {
    if (!object) return false;
    for (UIBoxCollider* c : runtime().FindObjectsOfType<UIBoxCollider>(true))
        if (&c->gameObject() == object) return !object->isDestroyed();
    return false;
}

GameObject* UICamera::hoveredObject() const { return Alive(hovered_) ? hovered_ : nullptr; }

const UITouch* UICamera::touch(int pointerId) const {
    auto it = touches_.find(pointerId);
    return it == touches_.end() ? nullptr : &it->second;
}

void UICamera::Deliver(GameObject* target, UITouch* touch, const char* message, bool withArg, bool arg) {
    if (!Alive(target)) return;
    UISystem& ui = runtime().Service<UISystem>();
    // A handler can set off another Deliver, so the previous touch and camera are kept and put
    // back rather than cleared.
    UITouch* previousTouch = ui.currentTouch;
    UICamera* previousCamera = ui.currentCamera;
    ui.currentTouch = touch;
    ui.currentCamera = this;
    if (withArg) target->SendMessage(message, arg, SendMessageOptions::DontRequireReceiver);
    else target->SendMessage(message, SendMessageOptions::DontRequireReceiver);
    ui.currentTouch = previousTouch;
    ui.currentCamera = previousCamera;
}

void UICamera::SetHovered(GameObject* object) {
    GameObject* old = hoveredObject();
    if (old == object) return;
    // Set before the messages go out, so a handler asking for hoveredObject() already sees the new
    // one. The old object hears it was left before the new one hears it was entered.
    hovered_ = object;
    if (old) Deliver(old, nullptr, "OnHover", true, false);
    if (object) Deliver(object, nullptr, "OnHover", true, true);
}

void UICamera::ProcessPointer(int pointerId, glm::vec2 point, PointerPhase phase, bool isMouse) {
    if (phase == PointerPhase::Down) {
        UITouch& t = touches_[pointerId];
        // Starts afresh, so nothing of an earlier press with the same id remains.
        t = UITouch{};
        t.id = pointerId;
        t.isMouse = isMouse;
        t.pos = t.lastPos = point;
        t.pressed = t.current = Raycast(point);
        Deliver(t.pressed, &t, "OnPress", true, true);
        return;
    }
    auto it = touches_.find(pointerId);
    if (it == touches_.end()) return;  // a move or lift without a press (it began elsewhere)
    UITouch& t = it->second;
    t.lastPos = t.pos;
    t.delta = point - t.pos;
    t.pos = point;
    // Adds up movements with their signs, so its length is the distance from the press, not the
    // path travelled: 6 right and 6 back gives 0 and starts no drag.
    t.totalDelta += t.delta;
    t.current = Raycast(point);
    if (!Alive(t.pressed)) t.pressed = nullptr;
    if (phase == PointerPhase::Move) {
        if (!t.pressed) return;
        float threshold = t.isMouse ? mouseDragThreshold : touchDragThreshold;
        if (!t.dragStarted && glm::length(t.totalDelta) > threshold) {
            t.dragStarted = true;
            // Once a drag has started, lifting the pointer no longer clicks.
            t.clickNotification = UITouch::ClickNotification::None;
            Deliver(t.pressed, &t, "OnDragStart", false, false);
        }
        if (t.dragStarted && t.delta != glm::vec2(0.0f)) Deliver(t.pressed, &t, "OnDrag", false, false);
        return;
    }
    // Up.
    UITouch done = t;
    // Removed before the messages are sent, which use the copy: a handler that disables this
    // camera clears touches_, and a reference into it would then dangle.
    touches_.erase(it);
    if (done.pressed) {
        Deliver(done.pressed, &done, "OnPress", true, false);
        if (done.dragStarted) Deliver(done.pressed, &done, "OnDragEnd", false, false);
        // A click needs the lift to be over the same object as the press, with no drag in between.
        // It comes last, after the release and the end of a drag.
        if (done.clickNotification != UITouch::ClickNotification::None && done.current == done.pressed)
            Deliver(done.pressed, &done, "OnClick", false, false);
    }
}

// Each call uses a temporary touch that never enters touches_, so press and release share no
// state. An OnPress handler can still prevent the click through the current touch.
void UICamera::PressObject(GameObject* target, glm::vec2 point, bool down, bool click) {
    UITouch t;
    t.id = kKeyPointer;
    t.pos = t.lastPos = point;
    t.pressed = t.current = target;
    Deliver(target, &t, "OnPress", true, down);
    if (!down && click && t.clickNotification != UITouch::ClickNotification::None)
        Deliver(target, &t, "OnClick", false, false);
}

void UICamera::ProcessMouse(glm::vec2 point, bool buttonDown) {
    bool moved = point != mousePos_;
    mousePos_ = point;
    // The move goes first, so a drag is up to date before a release at the same point ends it.
    // While the button is held, hovering stays as it was at the press.
    if (moved && mouseDown_) ProcessPointer(kMousePointer, point, PointerPhase::Move, true);
    if (buttonDown && !mouseDown_) {
        mouseDown_ = true;
        SetHovered(Raycast(point));
        ProcessPointer(kMousePointer, point, PointerPhase::Down, true);
    } else if (!buttonDown && mouseDown_) {
        mouseDown_ = false;
        ProcessPointer(kMousePointer, point, PointerPhase::Up, true);
        // Looked up again after the release, since its handlers may have changed what lies under
        // the mouse.
        SetHovered(Raycast(point));
    } else if (moved && !mouseDown_) {
        SetHovered(Raycast(point));
    }
}

void UICamera::OnEnable() {
    runtime().Service<UISystem>().cameras.push_back(this);
}

void UICamera::OnDisable() {
    auto& cams = runtime().Service<UISystem>().cameras;
    std::erase(cams, this);
    // A move or lift that arrives later finds no entry and is ignored.
    touches_.clear();
    mouseDown_ = false;
}

void UICamera::Update() {
    if (listenToInput) {
        for (const Touch& t : Input::touches()) {
            switch (t.phase) {
                case TouchPhase::Began: ProcessPointer(t.fingerId, t.position, PointerPhase::Down); break;
                case TouchPhase::Moved: ProcessPointer(t.fingerId, t.position, PointerPhase::Move); break;
                case TouchPhase::Stationary: break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled: ProcessPointer(t.fingerId, t.position, PointerPhase::Up); break;
            }
        }
    }
    if (listenToKeys) runtime().Service<UINavigation>().Step(*this);
}

}  // namespace engine
