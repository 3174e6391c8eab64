#include "game/hud/RidingControlsDrawn.h"

#include "engine/ui/UIPanel.h"

namespace dirtline {

namespace {

// The two panels the level's buttons are drawn in.
constexpr const char* kControlPanels[] = {"In Game UI Panel", "Joystick Panel"};

engine::UIPanel* PanelOf(engine::Runtime& rt, const char* name) {
    engine::GameObject* root = rt.Find("UI Root");
    engine::Transform* t = root ? root->transform().Find(name) : nullptr;
    return t ? t->gameObject().GetComponent<engine::UIPanel>() : nullptr;
}

}  // namespace

void RidingControlsDrawn::Set(engine::Runtime& rt, bool drawn) {
    // A switched-off panel draws nothing it holds and takes no interface touches; the riding
    // controls read their touches from the input frame, by screen region, and go on working.
    for (const char* name : kControlPanels)
        if (engine::UIPanel* panel = PanelOf(rt, name)) panel->SetEnabled(drawn);
}

bool RidingControlsDrawn::Get(engine::Runtime& rt) {
    bool any = false;
    for (const char* name : kControlPanels)
        if (engine::UIPanel* panel = PanelOf(rt, name)) {
            if (!panel->enabled()) return false;
            any = true;
        }
    return any;
}

}  // namespace dirtline
