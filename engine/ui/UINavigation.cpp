/*
 * Moves a keyboard or gamepad focus over the touch areas that can be tapped and turns key presses
 * into taps on the focused one. Step runs once per input frame: it takes the current targets,
 * settles which one has the focus, applies a move, then sends the press and the release through
 * the UI camera. Targets come from the camera's hit gathering and are kept until something they
 * were read from changes. armed_ links the two halves of a press, which may lie many frames apart.
 * Paint draws the frame from the corners that Step or Focus saved.
 */
#include "engine/ui/UINavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

constexpr int kFramePaintOrder = 1000;  // over every interface root
constexpr float kScreenMargin = 1.0f;   // pixels: a centre on the very edge is off screen
// Sideways distance counts this much more than distance ahead when choosing a neighbour.
constexpr float kSidewaysWeight = 2.0f;

constexpr const char* kPressKeys[] = {"return", "keypad enter", "space"};
constexpr const char* kPressPad = "a";

// Reads key edges, not held state, so a press is seen only in the frame its key goes down.
bool PressWentDown(const InputFrame& f) {
    for (const char* k : kPressKeys)
        if (f.keysDown.count(k)) return true;
    return f.padDown.count(kPressPad) > 0;
}

bool PressCameUp(const InputFrame& f) {
    for (const char* k : kPressKeys)
        if (f.keysUp.count(k)) return true;
    return f.padUp.count(kPressPad) > 0;
}

// Something a tap on the object would do: an enabled component that answers clicks, and a
// button on it (if any) that is enabled.
bool Clickable(const GameObject& o) {
    // The first button found decides alone: when it is switched off, the other components on the
    // object are not asked.
    if (const auto* button = o.GetComponent<UIButton>()) return button->isEnabled();
    for (const auto& c : o.components())
        if (c->enabled() && !c->isDestroyed() && c->AnswersMessage("OnClick")) return true;
    return false;
}

// Two triangles that share the lo to hi diagonal. Texture coordinates stay at zero because the
// frame's call sets no texture.
void FillRect(OverlayDrawCall& call, glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
    const glm::vec2 p[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) call.vertices.push_back({p[i], glm::vec2(0.0f), color});
}

}  // namespace

UINavigation::UINavigation(Runtime& runtime) : runtime_(runtime) {
    painter_ = runtime_.Service<Overlay>().AddPainter([this](Overlay& o) { Paint(o); }, kFramePaintOrder);
}

// The overlay may already be gone at shutdown, so it is looked up and not demanded.
UINavigation::~UINavigation() {
    if (auto* overlay = runtime_.FindService<Overlay>()) overlay->RemovePainter(painter_);
}

// Only the first camera in the list is used. Null when there is no interface system or no camera,
// which callers have to check.
UICamera* UINavigation::Camera() const {
    auto* ui = runtime_.FindService<UISystem>();
    return ui && !ui->cameras.empty() ? ui->cameras.front() : nullptr;
}

// Goes through the hits of each layer and keeps those that a tap on their middle would land on.
// When watch is given, it collects the values the result depends on, for StillHolds to compare
// later.
std::vector<UINavigation::Target> UINavigation::GatherTargets(std::vector<UIRoot::HitWatch>* watch) const {
    std::vector<Target> out;
    UICamera* camera = Camera();
    if (!camera) return out;
    const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    // One gathering answers every target's "would a tap reach it" below.
    const std::vector<UICamera::HitLayer> layers = camera->GatherHits(watch);
    for (const UICamera::HitLayer& layer : layers) {
        UIRoot* root = layer.root;
        for (const UIRoot::HitItem& hit : layer.hits) {
            if (hit.alpha <= 0.001f) continue;
            GameObject& o = hit.collider->gameObject();
            if (!Clickable(o)) continue;
            // The box is in the object's local space: x and y hold one corner, z and w the
            // opposite one.
            const glm::vec4 box = hit.box;
            const Transform& t = o.transform();
            Target target;
            target.object = &o;
            const glm::vec2 local[4] = {{box.x, box.y}, {box.z, box.y}, {box.z, box.w}, {box.x, box.w}};
            // Each corner is transformed by itself, so a turned or scaled object still gets its
            // true outline on the screen.
            for (int i = 0; i < 4; ++i) target.corners[i] = root->WorldToScreen(t.TransformPoint(glm::vec3(local[i], 0.0f)));
            target.centre = root->WorldToScreen(t.TransformPoint(glm::vec3((box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f, 0.0f)));
            const glm::vec2 c = target.centre;
            // On a screen 800 pixels wide, a centre at x 0.5 or 799.5 is dropped, while one at
            // exactly 1 or 799 is kept.
            if (c.x < kScreenMargin || c.y < kScreenMargin || c.x > screen.x - kScreenMargin || c.y > screen.y - kScreenMargin)
                continue;
            // Only what a tap on its middle would reach: nothing covers it.
            if (UICamera::TopAt(layers, c) != &o) continue;
            // An object with several touch areas can turn up more than once; the first one
            // accepted gives its centre and corners.
            if (std::any_of(out.begin(), out.end(), [&](const Target& x) { return x.object == &o; })) continue;
            out.push_back(target);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
        if (std::abs(a.centre.y - b.centre.y) > 0.5f) return a.centre.y < b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

UINavigation::RootSettings UINavigation::SettingsOf(const UIRoot& r) {
    return {&r, r.manualWidth, r.manualHeight, r.paintOrder, r.fitWidth, r.fitHeight};
}

// The structure version has to be compared first: the checks further down follow stored pointers
// to roots and components, which are only good while the structure is the one they were taken
// from.
bool UINavigation::StillHolds(const Gathered& g) const {
    if (!g.valid || g.structure != runtime_.structureVersion() || g.camera != Camera()) return false;
    if (g.screenWidth != Screen::width || g.screenHeight != Screen::height) return false;
    // Roots come and go with the structure; their plain settings are read here.
    for (const RootSettings& r : g.roots)
        if (SettingsOf(*r.root) != r) return false;
    return UIRoot::StillHolds(g.watch);
}

// Returns the kept list, refilled in place when it no longer holds. The reference shows new
// contents after the next gathering, so code that presses something while reading the list works
// on a copy.
const std::vector<UINavigation::Target>& UINavigation::CurrentTargets() const {
    if (StillHolds(gathered_)) return gathered_.targets;
    Gathered& g = gathered_;
    // Stays false until the refill is complete, so a half-filled record cannot pass StillHolds.
    g.valid = false;
    g.watch.clear();
    g.roots.clear();
    g.camera = Camera();
    // Noted before the gathering, so that a change during it shows up as a mismatch at the end.
    g.structure = runtime_.structureVersion();
    g.screenWidth = Screen::width;
    g.screenHeight = Screen::height;
    g.targets = GatherTargets(&g.watch);
    if (auto* ui = runtime_.FindService<UISystem>())
        for (const UIRoot* r : ui->roots) g.roots.push_back(SettingsOf(*r));
    // Gathering calls no component, so nothing it read can have changed meanwhile; should the
    // structure have moved all the same, the next call gathers again.
    g.valid = g.structure == runtime_.structureVersion();
    return g.targets;
}

std::vector<UINavigation::Target> UINavigation::Targets() const { return CurrentTargets(); }

// The result points into the list passed in and lasts only as long as that list is left alone. A
// null object finds nothing.
const UINavigation::Target* UINavigation::Find(const std::vector<Target>& targets, const GameObject* object) const {
    if (!object) return nullptr;
    for (const Target& t : targets)
        if (t.object == object) return &t;
    return nullptr;
}

bool UINavigation::CanFocus(const GameObject* object) const { return Find(CurrentTargets(), object) != nullptr; }

const UINavigation::Target* UINavigation::Default(const std::vector<Target>& targets) const {
    if (const Target* p = Find(targets, preferred_)) return p;
    return targets.empty() ? nullptr : &targets.front();
}

// Scores each target by its distance ahead plus twice its sideways offset; the lowest wins, and on
// a tie the earlier one stays. Moving right from (100, 100), a target at (200, 150) scores 100 + 2
// * 50 = 200 and one at (260, 100) scores 160, so the farther but straighter one is taken. Null
// when nothing lies that way: the focus does not wrap round.
const UINavigation::Target* UINavigation::Neighbour(const std::vector<Target>& targets, const Target& from,
                                                    Move move) const {
    // Screen y grows downwards, so up is negative.
    glm::vec2 dir{0.0f};
    switch (move) {
        case Move::Up: dir = {0.0f, -1.0f}; break;
        case Move::Down: dir = {0.0f, 1.0f}; break;
        case Move::Left: dir = {-1.0f, 0.0f}; break;
        case Move::Right: dir = {1.0f, 0.0f}; break;
        case Move::None: return nullptr;
    }
    const Target* best = nullptr;
    float bestScore = 0.0f;
    for (const Target& t : targets) {
        if (t.object == from.object) continue;
        const glm::vec2 v = t.centre - from.centre;
        const float ahead = glm::dot(v, dir);
        // Must be more than a pixel ahead, which keeps targets level with this one out of an up or
        // down move.
        if (ahead <= 1.0f) continue;
        // The size of the cross product with a unit direction is the distance from the line of
        // movement.
        const float sideways = std::abs(v.x * dir.y - v.y * dir.x);
        const float score = ahead + kSidewaysWeight * sideways;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    return best;
}

// Takes effect at the next Step. Clearing playerMoved_ gives up a focus the player chose, so the
// preferred target can take over.
void UINavigation::Prefer(GameObject* object) {
    preferred_ = object;
    playerMoved_ = false;
}

bool UINavigation::Focus(GameObject* object) {
    // A copy, because letting go of the armed object can change the kept targets while t still
    // points into this list.
    const std::vector<Target> targets = Targets();
    const Target* t = Find(targets, object);
    if (!t) return false;
    // A press held on another object ends without a click.
    if (armed_ && armed_ != object) Release(targets, false);
    focused_ = object;
    playerMoved_ = true;
    // The frame appears only if the keys are already in use.
    framed_ = keysUsed_;
    focusCorners_ = t->corners;
    return true;
}

// Sends both halves of a tap at once, at the target's centre. The focus and a press already held
// by a key are left as they are.
bool UINavigation::Press(GameObject* object) {
    const std::vector<Target> targets = Targets();
    const Target* t = Find(targets, object);
    UICamera* camera = Camera();
    if (!t || !camera) return false;
    camera->PressObject(object, t->centre, true, false);
    camera->PressObject(object, t->centre, false, true);
    return true;
}

void UINavigation::Release(const std::vector<Target>& targets, bool click) {
    GameObject* target = armed_;
    // Cleared before the message goes out, so that code run by the release no longer finds the
    // object armed.
    armed_ = nullptr;
    UICamera* camera = Camera();
    if (!camera || !target) return;
    const Target* t = Find(targets, target);
    // A target that went away (or under something) meanwhile only lets go.
    if (!t) return;
    camera->PressObject(target, t->centre, false, click);
}

void UINavigation::Step(UICamera&) {
    const InputFrame& f = runtime_.Service<InputSystem>().frame();
    // Several cameras may call in one frame; without this check one key edge would move the focus
    // once for each of them.
    if (f.frame == lastFrame_) return;
    lastFrame_ = f.frame;

    // While the keys belong to something else, no focus is kept. keysUsed_ survives, so the frame
    // can return as soon as the interface takes keys again.
    if (takesKeys && !takesKeys()) {
        focused_ = nullptr;
        armed_ = nullptr;
        framed_ = false;
        playerMoved_ = false;
        return;
    }
    // A touch hides the frame until the keys are used again.
    for (const Touch& touch : f.touches)
        if (touch.phase == TouchPhase::Began) keysUsed_ = false;

    // A copy (kept, so a steady frame allocates nothing): a press below may change what a tap
    // reaches, and the kept targets with it.
    stepTargets_ = CurrentTargets();
    const std::vector<Target>& targets = stepTargets_;
    // The old focus counts only if the player chose it. Once that object can no longer be tapped,
    // the focus falls back to the default target.
    const Target* current = playerMoved_ ? Find(targets, focused_) : nullptr;
    if (!current) {
        playerMoved_ = false;
        current = Default(targets);
    }
    // The focus has left the armed object, so the press ends without a click.
    if (armed_ && (!current || current->object != armed_)) Release(targets, false);
    focused_ = current ? current->object : nullptr;
    framed_ = current != nullptr && keysUsed_;
    if (!current) return;
    focusCorners_ = current->corners;

    Move move = Move::None;
    // One step for each key press, as only down edges count. If several directions go down in the
    // same frame, up wins, then down, then left.
    if (f.keysDown.count("up") || f.padDown.count("dpup")) move = Move::Up;
    else if (f.keysDown.count("down") || f.padDown.count("dpdown")) move = Move::Down;
    else if (f.keysDown.count("left") || f.padDown.count("dpleft")) move = Move::Left;
    else if (f.keysDown.count("right") || f.padDown.count("dpright")) move = Move::Right;
    if (move != Move::None) {
        if (const Target* next = Neighbour(targets, *current, move)) {
            // Moving away from a held target cancels its click.
            if (armed_) Release(targets, false);
            focused_ = next->object;
            focusCorners_ = next->corners;
            current = next;
        }
        // Set even when there was no neighbour: the focus then stays on this target though the
        // default may change.
        playerMoved_ = true;
    }
    const bool pressWentDown = PressWentDown(f);
    if (move != Move::None || pressWentDown) keysUsed_ = framed_ = true;

    // A move in this frame has already been applied, so the press lands on the new focus. A second
    // press key going down while one is held does nothing more.
    if (pressWentDown && !armed_) {
        armed_ = focused_;
        Camera()->PressObject(armed_, current->centre, true, false);
    }
    // Any press key coming up clicks: Enter can press while Space is held for something else.
    // A press delivered in this very frame may have changed what a tap reaches: gather again.
    if (armed_ && PressCameUp(f)) Release(pressWentDown ? Targets() : targets, true);
}

// Drops the pointers into the scene, including those in the gathered record, without sending a
// release. keysUsed_ is left alone, so a player on keys sees the frame in the next scene too.
void UINavigation::SceneUnloading() {
    gathered_ = {};
    takesKeys = {};
    preferred_ = focused_ = armed_ = nullptr;
    playerMoved_ = framed_ = false;
}

// Takes the upright rectangle round the saved corners and grows it. A box from (100, 100) to (200,
// 140) with gap 5 and thickness 4 gives an outer edge from (91, 91) to (209, 149).
void UINavigation::Paint(Overlay& overlay) const {
    if (!framed_ || !focused_) return;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& p : focusCorners_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    lo -= glm::vec2(frameGap + frameThickness);
    hi += glm::vec2(frameGap + frameThickness);
    const float t = frameThickness;
    OverlayDrawCall call;
    // The top and bottom bars span the full width and the side bars fit between them, so no pixel
    // is blended twice with a see-through colour.
    FillRect(call, lo, {hi.x, lo.y + t}, frameColor);
    FillRect(call, {lo.x, hi.y - t}, hi, frameColor);
    FillRect(call, {lo.x, lo.y + t}, {lo.x + t, hi.y - t}, frameColor);
    FillRect(call, {hi.x - t, lo.y + t}, {hi.x, hi.y - t}, frameColor);
    overlay.Draw(std::move(call));
}

}  // namespace engine
