#pragma once
// The keyboard and gamepad on the panels of a level, on "UI Root". The interface takes the
// navigation keys only while a panel is up, since Space, A and the arrows ride the bike in
// play. It points the focus at the way on of the panel that is up (the highlighted button of
// the crash and end panels, resume on the pause panel), lets R (or the gamepad's Y) restart
// from the crash and end panels, and Escape (or B) resume from the pause panel. On the
// start-of-level details, whose tap anywhere starts play, Enter, Space or A start play.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class PanelKeys : public engine::Component {
public:
    UIController* uiController = nullptr;

    // A panel covers play, so the keys belong to the interface.
    bool PanelUp() const;
    // The button the focus should rest on now; none when nothing is up.
    engine::GameObject* WayOn() const;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool DetailsUp() const;

    engine::GameObject* preferred_ = nullptr;
    bool backArmed_ = false;     // the back key went down while a panel was up
    bool detailsArmed_ = false;  // a press key went down while the start-of-level details were up
};

}  // namespace dirtline
