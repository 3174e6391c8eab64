/*
 * Turns input events into one InputFrame per frame. BeginFrame advances the clock, gathers the
 * events held back earlier and then those of the playback source or the live ones, and passes each
 * on to Apply, which updates what is held, unless it has to wait. BuildFrame derives the new frame
 * from that state, the bindings and the previous frame, so presses and releases are differences
 * between two frames. Registered controls read the finished frame last.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualControl.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {
constexpr const char* kBackKey = "escape";
constexpr const char* kPadBack = "back";
constexpr const char* kPadCancel = "b";
// The gamepad's buttons, as SDL names them (its axes are not buttons).
constexpr const char* kPadButtons[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                       "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright",
                                       "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad"};

// A control that has not reported counts as not held. The limit matches InputEvent::Begins.
bool Held(const std::map<std::string, float>& pad, const std::string& control) {
    auto it = pad.find(control);
    return it != pad.end() && it->second > 0.5f;
}

// Makes names hold exactly the candidates that belong, erasing and inserting only what
// differs: a set that stays as it was allocates nothing.
template <class Belongs, class Candidates>
void Sync(std::set<std::string>& names, Belongs belongs, Candidates candidates) {
    // Old names are filtered first; candidates must then offer every name that could belong, or a
    // new one is missed.
    for (auto it = names.begin(); it != names.end();) it = belongs(*it) ? std::next(it) : names.erase(it);
    candidates([&](const std::string& name) {
        if (belongs(name) && !names.count(name)) names.insert(name);
    });
}

// The names of a that are not in b.
void SyncDifference(std::set<std::string>& names, const std::set<std::string>& a, const std::set<std::string>& b) {
    // names must be a different set from a and b, since it changes while they are read. With a =
    // {x, y} and b = {x} it ends as {y}.
    Sync(
        names, [&](const std::string& n) { return a.count(n) > 0 && b.count(n) == 0; },
        [&](auto add) {
            for (const auto& n : a) add(n);
        });
}
}  // namespace

InputSystem::InputSystem(Runtime& runtime) : runtime_(runtime) {}

InputSystem::~InputSystem() {
    // Unsaved work is written even if it holds no events. The destructor has no caller to tell of
    // a failure, so that goes to the log.
    if (!recordPath_.empty() && !recordingSaved_) {
        std::string error;
        if (!SaveRecording(&error)) Log::Error("Input", error);
    }
}

void InputSystem::AddSource(std::unique_ptr<InputSource> source) { sources_.push_back(std::move(source)); }

void InputSystem::StartRecording(std::string path) {
    recordPath_ = std::move(path);
    recorded_.clear();
    recordingSaved_ = false;
}

// Having no path counts as success. A failed write leaves recordingSaved_ as it was, so unsaved
// events get another try in the destructor.
bool InputSystem::SaveRecording(std::string* error) {
    if (recordPath_.empty()) return true;
    std::string text = "# dirtline input recording: time in seconds of frames, then the event\n" +
                       InputScript::Format(recorded_);
    std::string why;
    if (!FileIO::WriteWholeFileAtomic(recordPath_, text, &why)) {
        if (error) *error = "cannot write the input recording " + recordPath_ + ": " + why;
        return false;
    }
    recordingSaved_ = true;
    return true;
}

// The source is polled through this pointer each frame, so it must stay alive until replaced; null
// goes back to the live sources. A change drops held state, otherwise a key down in one source
// could stay down with no event from the other to release it.
void InputSystem::SetPlayback(InputSource* source) {
    if (source == playback_) return;
    playback_ = source;
    ForgetHeld();
}

void InputSystem::PollLive(float frameSeconds, std::vector<InputEvent>& out) {
    // Without playback BeginFrame polls the live sources itself, and this would poll them twice.
    // The events go to the caller and are not applied.
    if (!playback_) return;
    for (auto& source : sources_) source->Poll(clock_, frameSeconds, out);
    for (auto& e : injected_) out.push_back(std::move(e));
    injected_.clear();
}

void InputSystem::ForgetHeld() {
    keys_.clear();
    pressed_.clear();
    directAxes_.clear();
    pad_.clear();
    acceleration_ = glm::vec3(0.0f);
    touches_.clear();
    claims_.clear();
    carried_.clear();
    injected_.clear();
    // The number survives so that counting goes on: after 120 comes 121. The rest is blank, so
    // what was held does not show up as released in the next frame.
    const int number = frame_.frame;
    frame_ = InputFrame{};
    frame_.frame = number;
}

void InputSystem::Register(VirtualControl* control) {
    if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) controls_.push_back(control);
}

void InputSystem::Unregister(VirtualControl* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    // Dropping its claims frees the fingers for other controls.
    for (auto it = claims_.begin(); it != claims_.end();)
        it = it->second == control ? claims_.erase(it) : std::next(it);
}

bool InputSystem::ClaimTouch(int fingerId, const VirtualControl* owner) {
    // emplace leaves an existing claim alone, so the first control to ask wins. Asking again gives
    // it true, while another control gets false as long as the claim stands.
    auto [it, inserted] = claims_.emplace(fingerId, owner);
    return inserted || it->second == owner;
}

void InputSystem::BeginFrame() {
    // The first call leaves the clock at its starting value, so the first frame adds no time.
    if (started_)
        clock_ += Time::unscaledDeltaTime;
    else
        started_ = true;

    // Touches that ended last frame are gone; the rest start the frame unchanged.
    for (auto it = touches_.begin(); it != touches_.end();) {
        // The last frame already showed this touch as ended, so it goes now, and its claim with
        // it.
        if (it->second.ended) {
            claims_.erase(it->first);
            it = touches_.erase(it);
            continue;
        }
        // Movement counts from here: going from 100 to 110 and on to 125 within one frame gives a
        // delta of 25.
        it->second.framePosition = it->second.position;
        it->second.began = it->second.moved = false;
        ++it;
    }

    std::vector<InputEvent>& events = events_;
    events.clear();
    for (auto& e : carried_) events.push_back(std::move(e));
    carried_.clear();
    applied_.clear();
    if (playback_) {
        playback_->Poll(clock_, Time::unscaledDeltaTime, events);
    } else {
        for (auto& source : sources_) source->Poll(clock_, Time::unscaledDeltaTime, events);
        for (auto& e : injected_) events.push_back(std::move(e));
        injected_.clear();
    }

    std::set<std::string> begun, deferred;  // only frames with events fill these
    for (auto& e : events) {
        std::string target = e.Target();
        // A press and its release in one frame would cancel out before BuildFrame looks, so the
        // release waits a frame. Later events for that target wait too, to keep their order: of
        // press, release, press, the first is applied and the other two are carried over.
        if (deferred.count(target) || (e.Ends() && begun.count(target))) {
            deferred.insert(target);
            carried_.push_back(std::move(e));
            continue;
        }
        Apply(e);
        applied_.push_back(e);
        if (e.Begins()) begun.insert(target);
        if (!recordPath_.empty()) {
            // Stamped with the frame that applies the event, not the one that polled it, so a
            // release held back is recorded at its later time.
            recorded_.push_back({clock_, e});
            recordingSaved_ = false;
        }
    }

    BuildFrame();
    // A control may disable another while reading; work on a copy.
    std::vector<VirtualControl*>& controls = processing_;
    controls.assign(controls_.begin(), controls_.end());
    // Looked up again just before its call, so a control unregistered by an earlier one is
    // skipped.
    for (VirtualControl* c : controls)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end()) c->ProcessInput(frame_, *this);
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::Press: pressed_.insert(e.name); break;
        case InputEventKind::Release: pressed_.erase(e.name); break;
        case InputEventKind::Axis: directAxes_[e.name] = e.value.x; break;
        case InputEventKind::Tilt:
            if (e.fullTilt)
                acceleration_ = e.value;
            else
                acceleration_.x = e.value.x;
            break;
        case InputEventKind::Stick:
            directAxes_[bindings.stickHorizontal] = e.value.x;
            directAxes_[bindings.stickVertical] = e.value.y;
            break;
        case InputEventKind::Key:
            if (e.down)
                keys_.insert(e.name);
            else
                keys_.erase(e.name);
            break;
        // The entry stays after a release, at 0, because its presence tells BuildFrame that the
        // control has reported.
        case InputEventKind::Pad: pad_[e.name] = e.value.x; break;
        case InputEventKind::Touch: {
            glm::vec2 at{e.value.x, e.value.y};
            auto it = touches_.find(e.touchId);
            if (e.touchAction == InputEvent::TouchDown) {
                LiveTouch t;
                t.position = t.framePosition = at;
                t.began = true;
                // Finger ids can be used again, and a new touch must not inherit the old claim.
                claims_.erase(e.touchId);
                touches_[e.touchId] = t;
            } else if (it != touches_.end() && !it->second.ended) {
                // Reached for a known touch that has not ended; events for other ids are dropped.
                // An up or cancel sets the position too.
                it->second.position = at;
                if (e.touchAction == InputEvent::TouchMove) {
                    it->second.moved = true;
                } else {
                    it->second.ended = true;
                    it->second.canceled = e.touchAction == InputEvent::TouchCancel;
                }
            }
            break;
        }
    }
}

// The order of steps matters: the pad's back feeds the keys, and the keys feed the buttons, the
// axes and the back flags. The previous frame must stay intact until the swap, as the down and up
// sets are compared against it.
void InputSystem::BuildFrame() {
    // Built over the frame before last, so its sets and maps keep their entries when the same
    // names are held again.
    InputFrame& f = next_;
    const InputFrame& last = frame_;
    f.frame = last.frame + 1;
    f.time = clock_;

    // The gamepad's buttons held (not its axes, even held past half way).
    auto isButton = [](const std::string& name) {
        return std::find_if(std::begin(kPadButtons), std::end(kPadButtons), [&](const char* b) { return name == b; }) !=
               std::end(kPadButtons);
    };
    Sync(
        f.pad, [&](const std::string& b) { return isButton(b) && Held(pad_, b); },
        [&](auto add) {
            for (const auto& [name, value] : pad_) add(name);
        });
    SyncDifference(f.padDown, f.pad, last.pad);
    SyncDifference(f.padUp, last.pad, f.pad);

    // The gamepad's back and B buttons are the back key.
    const bool padBack = Held(pad_, kPadBack) || Held(pad_, kPadCancel);
    // Escape stays in the set while either the key or a pad button holds it, so letting go of one
    // of them gives no keysUp.
    Sync(
        f.keys, [&](const std::string& k) { return keys_.count(k) > 0 || (padBack && k == kBackKey); },
        [&](auto add) {
            for (const auto& k : keys_) add(k);
            if (padBack) add(kBackKey);
        });
    SyncDifference(f.keysDown, f.keys, last.keys);
    SyncDifference(f.keysUp, last.keys, f.keys);

    // Keys come from the new frame, so a binding to escape also answers to the pad's back. Pad
    // controls come from pad_, since f.pad leaves out axes: a trigger at 0.6 holds its button.
    auto boundHeld = [&](const ButtonBinding& b) {
        for (const auto& k : b.keys)
            if (f.keys.count(k)) return true;
        for (const auto& p : b.pad)
            if (Held(pad_, p)) return true;
        return false;
    };
    Sync(
        f.buttons,
        [&](const std::string& name) {
            if (pressed_.count(name)) return true;
            auto it = bindings.buttons.find(name);
            return it != bindings.buttons.end() && boundHeld(it->second);
        },
        [&](auto add) {
            for (const auto& name : pressed_) add(name);
            for (const auto& [name, b] : bindings.buttons) add(name);
        });
    SyncDifference(f.buttonsDown, f.buttons, last.buttons);
    SyncDifference(f.buttonsUp, last.buttons, f.buttons);

    // Every axis named by an event or a binding, worked out anew over the entries kept.
    for (auto it = f.axes.begin(); it != f.axes.end();)
        it = directAxes_.count(it->first) || bindings.axes.count(it->first) ? std::next(it) : f.axes.erase(it);
    for (auto& [name, v] : f.axes) v = 0.0f;
    for (const auto& [name, v] : directAxes_) f.axes[name] = v;
    for (const auto& [name, a] : bindings.axes) {
        float& axis = f.axes[name];
        // Starts from the value set by events. The clamp comes after the whole sum: a positive key
        // and 0.5 from the pad make 1.5, which becomes 1, and opposite keys cancel.
        float v = axis;
        for (const auto& k : a.positiveKeys)
            if (f.keys.count(k)) v += 1.0f;
        for (const auto& k : a.negativeKeys)
            if (f.keys.count(k)) v -= 1.0f;
        if (!a.pad.empty()) {
            if (auto it = pad_.find(a.pad); it != pad_.end()) {
                // The dead zone applies before scale and offset. With padScale 2 and padOffset -1,
                // raw 0 gives -1 and raw 0.75 gives 0.5, while a control missing from pad_ adds
                // not even the offset.
                float raw = std::abs(it->second) < a.deadZone ? 0.0f : it->second;
                v += raw * a.padScale + a.padOffset;
            }
        }
        axis = std::clamp(v, -1.0f, 1.0f);
    }

    f.acceleration = acceleration_;
    f.back = f.keys.count(kBackKey) > 0;
    f.backDown = f.keysDown.count(kBackKey) > 0;
    f.backUp = f.keysUp.count(kBackKey) > 0;

    f.touches.clear();
    for (const auto& [id, t] : touches_) {
        Touch out;
        out.fingerId = id;
        out.position = t.position;
        out.deltaPosition = t.began ? glm::vec2(0.0f) : t.position - t.framePosition;
        // Began is tested before the end, and the end before movement, so an ending touch that
        // also moved shows as ended. A move that returns to where the frame started counts as
        // stationary.
        if (t.began)
            out.phase = TouchPhase::Began;
        else if (t.ended)
            out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (t.moved && out.deltaPosition != glm::vec2(0.0f))
            out.phase = TouchPhase::Moved;
        else
            out.phase = TouchPhase::Stationary;
        f.touches.push_back(out);
    }
    // The frame just replaced becomes the storage for the next build.
    std::swap(frame_, next_);
}

}  // namespace engine
