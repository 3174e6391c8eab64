/*
 * Measures the first details panel in screen pixels at start and derives from that width one
 * shrink factor for the panels, the list and the markers, then places the first panel and the
 * middle marker. The measured width is kept, so later refits start from the same number and only
 * the screen's width is read afresh.
 */
#include "game/menus/scaleLevelDetails.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/UI.h"

namespace dirtline {

void scaleLevelDetails::Start() {
    auto object = [](const char* name) { return engine::GameObject::Find(name); };
    auto marker = [](const char* name) -> engine::Transform* {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o ? &o->transform() : nullptr;
    };
    levelDetails1 = object("Level Details 1");
    levelDetails2 = object("Level Details 2");
    levelList = object("Levels");
    detailsIn = marker("Details In");
    detailsMiddle = marker("Details Middle");
    detailsOut = marker("Details Out");
    if (!uiCamera && levelDetails1) uiCamera = levelDetails1->GetComponentInParent<engine::UIRoot>();
    if (levelDetails1) detailsCollider = levelDetails1->GetComponent<engine::UIBoxCollider>();
    // Measured before UpdateScale runs: the corners go through the panel's transform, so a shrink
    // already applied would be counted in.
    if (detailsCollider && uiCamera) {
        const glm::vec4 r = BoundsToScreenRect(*detailsCollider);
        detailsSize = r.z - r.x;
    }
    UpdateScale();
}

glm::vec4 scaleLevelDetails::BoundsToScreenRect(const engine::UIBoxCollider& collider) const {
    const glm::vec4 box = collider.localBox();  // left, bottom, right, top about the object's origin
    const engine::Transform& t = collider.transform();
    const glm::vec3 topLeft = t.TransformPoint(glm::vec3(box.x, box.w, 0.0f));
    const glm::vec3 bottomRight = t.TransformPoint(glm::vec3(box.z, box.y, 0.0f));
    // uiCamera is used without a check here, so the caller must make sure that there is one.
    const glm::vec2 a = uiCamera->WorldToScreen(topLeft);
    const glm::vec2 b = uiCamera->WorldToScreen(bottomRight);
    // The interface's screen points already count y from the top.
    return {a.x, a.y, b.x, b.y};
}

void scaleLevelDetails::UpdateScale() {
    screenWidth = static_cast<float>(engine::Screen::width);
    leftTargetSize = kWidthShare * screenWidth;
    if (detailsSize > 0.0f) {
        // On a screen 1000 pixels wide the target is 620: a panel of 800 gets 0.775, while one of
        // 500 would need 1.24 and so leaves the scales untouched.
        const float s = leftTargetSize / detailsSize;
        if (s <= 1.0f) {
            appliedScale = s;
            for (engine::GameObject* panel : {levelDetails1, levelDetails2}) {
                if (!panel) continue;
                panel->transform().SetLocalScale({s, s, 1.0f});
                if (auto* press = panel->GetComponent<engine::UIButtonScale>()) {
                    // The press effect holds sizes of its own, so they have to follow the panel's
                    // shrink.
                    press->hover = glm::vec3(s, s, 1.0f);
                    press->normal = glm::vec3(s, s, 1.0f);
                }
            }
            if (levelList) levelList->transform().SetLocalScale(glm::vec3(s));
            for (engine::Transform* m : {detailsIn, detailsMiddle, detailsOut})
                if (m) m->SetLocalScale({s, s, 1.0f});
        }
    }
    if (!uiCamera) return;
    const glm::vec2 point{kCentreShare * screenWidth, std::floor(static_cast<float>(engine::Screen::height) / 2.0f)};
    const glm::vec3 world = uiCamera->ScreenToWorld(point);
    for (engine::GameObject* o : {levelDetails1, detailsMiddle ? &detailsMiddle->gameObject() : nullptr}) {
        if (!o) continue;
        glm::vec3 p = world;
        // Only x and y come from the screen point; each object keeps its own depth.
        p.z = o->transform().position().z;
        o->transform().SetPosition(p);
    }
}

void scaleLevelDetails::LateUpdate() {
    if (static_cast<float>(engine::Screen::width) != screenWidth) UpdateScale();
}

}  // namespace dirtline
