/*
 * Draws the controls over a playing replay and turns the watcher's input into calls on the
 * ReplayPlayer. One table, Controls, gives the places that Build draws and Tap tests, so a
 * button's picture and touch area agree. Build keeps pointers to the parts that change, Refresh
 * writes the player's state into them, and Remove drops them. Handle takes keys, pad buttons and
 * touches, either through Tap or straight to the player.
 */
#include "game/replay/ReplayViewer.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Screen.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/hud/RidingControlsDrawn.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PanelBesideCorner.h"
#include "game/replay/ReplayPlayer.h"

namespace dirtline {

namespace {
constexpr float kRowY = -300.0f, kBarY = -235.0f, kStatusY = 225.0f;
constexpr int kDepth = 900;
constexpr const char* kObjectName = "Replay Viewer";
const glm::vec4 kOrange{1.0f, 0.6666667f, 0.0f, 1.0f};
const glm::vec4 kBack{0.0f, 0.0f, 0.0f, 0.55f};

std::string Clock(double seconds) {
    // For 83.47 s this is 834 tenths, shown as 1:23.4. The small addition keeps a sum of frame
    // lengths such as 1.99999999 from showing as 1.9 instead of 2.0.
    const int tenths = static_cast<int>(std::floor(seconds * 10.0 + 1e-6));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return buf;
}
}  // namespace

const std::vector<ReplayViewer::Control>& ReplayViewer::Controls() {
    // The order matters: Handle reaches PLAY as entry 1. The names matter too, since Build and Tap
    // pick their special cases by them.
    static const std::vector<Control> controls = {
        {"SLOWER", {-330.0f, kRowY}, {200.0f, 64.0f}},
        {"PLAY", {-110.0f, kRowY}, {200.0f, 64.0f}},
        {"FASTER", {110.0f, kRowY}, {200.0f, 64.0f}},
        {"BACK", {330.0f, kRowY}, {200.0f, 64.0f}},
        {"SEEK", {0.0f, kBarY}, {kBarWidth, 36.0f}},
    };
    return controls;
}

void ReplayViewer::Build(engine::Runtime& rt) {
    // Cleared before anything can return, so without a UI Root a later Refresh finds null pointers
    // and does nothing.
    status_ = playLabel_ = nullptr;
    fill_ = nullptr;
    engine::GameObject* root = rt.Find("UI Root");
    if (!root) return;
    RidingControlsDrawn::Set(rt, false);
    engine::GameObject* panelObject = rt.CreateObject(kObjectName, &root->transform());
    auto* panel = panelObject->AddComponent<engine::UIPanel>();
    panel->depth = kDepth;
    engine::Transform* at = &panelObject->transform();
    const glm::vec4 white(1.0f);
    // The status over the middle of the top; on a screen narrower than 16:9 it would reach over
    // the level score's plate (its far side 250 units in, its foot 151 down), so it comes down
    // under the plate there.
    engine::GameObject* statusRow = MenuNode(rt, at, "Replay Status Row", {0.0f, kStatusY});
    auto* fit = statusRow->AddComponent<PanelBesideCorner>();
    fit->panelSize = {620.0f, 56.0f};
    fit->shownY = kStatusY;
    fit->corner = {260.0f, 161.0f};
    fit->lowestFoot = 360.0f - 161.0f - 56.0f;  // its own height under the plate: full size
    fit->shownMarker = &statusRow->transform();
    engine::Transform* row = &statusRow->transform();
    MenuSprite(rt, row, "Replay Status Back", "progress_bg", {0.0f, 0.0f}, {620.0f, 56.0f}, kBack, kDepth);
    status_ = MenuLabel(rt, row, "Replay Status", statusText(), {0.0f, 0.0f}, 30.0f, 600.0f, white, kDepth + 2);
    for (const Control& c : Controls()) {
        if (std::string(c.name) == "SEEK") {
            MenuSprite(rt, at, "Replay Seek Bar", "progress_bg", c.centre, c.size, kBack, kDepth);
            // Placed at the bar's left edge with a left pivot, so widening it in Refresh grows it
            // to the right only.
            fill_ = MenuSprite(rt, at, "Replay Seek Fill", "white", {c.centre.x - c.size.x * 0.5f, c.centre.y},
                               {1.0f, c.size.y - 8.0f}, kOrange, kDepth + 1);
            fill_->type = engine::UISprite::Type::Sliced;
            fill_->pivot = engine::UIWidget::Pivot::Left;
            continue;
        }
        MenuSprite(rt, at, std::string("Replay ") + c.name + " Button", "progress_bg", c.centre, c.size, kBack, kDepth);
        auto* label = MenuLabel(rt, at, std::string("Replay ") + c.name + " Label", c.name, c.centre, 28.0f, c.size.x,
                                white, kDepth + 2);
        if (std::string(c.name) == "PLAY") playLabel_ = label;
    }
    Refresh();
}

void ReplayViewer::Remove(engine::Runtime& rt) {
    // Dropped before the widgets are destroyed, so a Refresh afterwards does not write to them.
    status_ = playLabel_ = nullptr;
    fill_ = nullptr;
    if (engine::GameObject* root = rt.Find("UI Root"))
        if (engine::Transform* panel = root->transform().Find(kObjectName)) rt.Destroy(&panel->gameObject());
    // Outside the search for the panel, so the riding controls come back even when there was no
    // panel to remove.
    RidingControlsDrawn::Set(rt, true);
}

std::string ReplayViewer::statusText() const {
    char speed[16];
    // %g leaves out trailing zeros: 0.25x, 1x, 4x.
    std::snprintf(speed, sizeof speed, "%gx", static_cast<double>(player_.speed));
    // At the end playing may still be true, so atEnd() is asked as well and the status reads
    // PAUSED.
    return std::string(player_.playing && !player_.atEnd() ? "REPLAY  " : "PAUSED  ") + Clock(player_.seconds()) +
           " / " + Clock(player_.duration()) + "  " + speed;
}

void ReplayViewer::Refresh() {
    if (status_) status_->text = statusText();
    if (playLabel_) playLabel_->text = player_.playing && !player_.atEnd() ? "PAUSE" : "PLAY";
    if (fill_) {
        const double d = player_.duration();
        // A replay of no length gives 0 instead of a division by zero, and the width below never
        // falls under 1.
        const float fraction = d > 0.0 ? static_cast<float>(player_.seconds() / d) : 0.0f;
        fill_->SetDimensions(std::max(1.0f, fraction * (kBarWidth - 8.0f)), fill_->height);
    }
}

bool ReplayViewer::Tap(glm::vec2 at) {
    for (const Control& c : Controls()) {
        const glm::vec2 d = glm::abs(at - c.centre);
        // Each control reaches half its size either side of its centre. SLOWER spans x -430 to
        // -230 and PLAY starts at -210, so a tap at -220 hits neither.
        if (d.x > c.size.x * 0.5f || d.y > c.size.y * 0.5f) continue;
        const std::string name = c.name;
        // SetSpeed clamps the result, so halving from 1 goes 0.5, 0.25 and stays there, and
        // doubling stops at 4.
        if (name == "SLOWER") player_.SetSpeed(player_.speed * 0.5f);
        if (name == "FASTER") player_.SetSpeed(player_.speed * 2.0f);
        if (name == "PLAY") {
            if (player_.atEnd()) player_.SeekTo(0.0);
            // SeekTo above only stores a target, so atEnd() is still true here and a press at the
            // end starts the replay over, whatever playing was.
            player_.playing = player_.atEnd() || !player_.playing;
        }
        if (name == "BACK") player_.Leave();
        // The left edge is 0 and the right edge the whole duration, so a tap a quarter of the way
        // along a 60 s replay seeks to 15 s.
        if (name == "SEEK") player_.SeekTo((at.x - (c.centre.x - c.size.x * 0.5f)) / c.size.x * player_.duration());
        Refresh();
        return true;
    }
    return false;
}

void ReplayViewer::Handle(engine::Runtime& runtime, const std::vector<engine::InputEvent>& live) {
    using K = engine::InputEventKind;
    for (const engine::InputEvent& e : live) {
        if (e.kind == K::Key && e.down) {
            const std::string& k = e.name;
            if (k == "space") Tap(Controls()[1].centre);
            if (k == "up" || k == "=" || k == "keypad +") player_.SetSpeed(player_.speed * 2.0f);
            if (k == "down" || k == "-" || k == "keypad -") player_.SetSpeed(player_.speed * 0.5f);
            if (k == "left") player_.SeekTo(std::max(0.0, player_.seconds() - kSeekStep));
            // Needs no upper limit here, because SeekTo stops at the frame count.
            if (k == "right") player_.SeekTo(player_.seconds() + kSeekStep);
            if (k == "escape") player_.Leave();
        }
        if (e.kind == K::Pad && e.down) {
            if (e.name == "a") Tap(Controls()[1].centre);
            if (e.name == "back" || e.name == "b") player_.Leave();
        }
        // Only the first contact counts, so sliding a finger along the bar does not seek.
        if (e.kind == K::Touch && e.touchAction == engine::InputEvent::TouchDown) {
            // Pixels (y down) to the interface's virtual units (centred, y up).
            const engine::UIRoot* root = nullptr;
            if (engine::GameObject* o = runtime.Find("UI Root")) root = o->GetComponent<engine::UIRoot>();
            const float ppu = root ? root->pixelsPerUnit() : 1.0f;
            // On a 1280 by 720 screen at one pixel per unit, a touch at (960, 180) becomes (320,
            // 180); at two pixels per unit it becomes (160, 90).
            const glm::vec2 at{(e.value.x - float(engine::Screen::width) * 0.5f) / ppu,
                               (float(engine::Screen::height) * 0.5f - e.value.y) / ppu};
            Tap(at);
        }
    }
    // Done after the whole batch, so changes made by keys or pad buttons, which do not all pass
    // through Tap, show at once.
    Refresh();
}

}  // namespace dirtline
