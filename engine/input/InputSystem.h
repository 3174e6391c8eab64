#pragma once
// The input service. At the start of every frame it collects the events of its sources
// (devices, a script, injected events), applies them, and makes that frame's InputFrame
// current; then the on-screen controls read it. A press and a release of the same thing in
// one frame are spread over two frames, so every press is seen held for at least one frame.
// It can record every event it applied, with its frame's clock, as a replayable script.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSource.h"

namespace engine {

class Runtime;
class VirtualControl;

class InputSystem : public Subsystem {
public:
    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;

    InputBindings bindings;

    void AddSource(std::unique_ptr<InputSource> source);
    // An event for the next frame (bots, tests).
    void Inject(InputEvent event) { injected_.push_back(std::move(event)); }

    const InputFrame& frame() const { return frame_; }
    double clock() const { return clock_; }

    // Recording: every applied event with the clock of its frame.
    void StartRecording(std::string path);
    const std::vector<TimedInputEvent>& recorded() const { return recorded_; }
    bool SaveRecording(std::string* error = nullptr);

    // The events applied at the start of this frame, in order (what a replay keeps of a frame).
    const std::vector<InputEvent>& applied() const { return applied_; }

    // Playback: while a source is set, only its events reach the game. The other sources (the
    // player's devices, injected events) are not read by the frame then; whoever runs the
    // playback reads them with PollLive, once for each frame of its own, which may run no game
    // frame at all (a paused replay). Starting or ending playback forgets what is held (keys,
    // buttons, touches, axes, tilt), so neither side inherits the other's presses.
    void SetPlayback(InputSource* source);
    bool inPlayback() const { return playback_ != nullptr; }
    void PollLive(float frameSeconds, std::vector<InputEvent>& out);
    void ForgetHeld();

    // On-screen controls register while enabled; a touch belongs to the first control that claims it.
    void Register(VirtualControl* control);
    void Unregister(VirtualControl* control);
    bool ClaimTouch(int fingerId, const VirtualControl* owner);

    void BeginFrame() override;

private:
    struct LiveTouch {
        glm::vec2 position{}, framePosition{};
        bool began = false, moved = false, ended = false, canceled = false;
    };
    void Apply(const InputEvent& e);
    void BuildFrame();

    Runtime& runtime_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> injected_, carried_;
    bool started_ = false;
    double clock_ = 0.0;

    std::set<std::string> keys_, pressed_;
    std::map<std::string, float> directAxes_, pad_;
    glm::vec3 acceleration_{};
    std::map<int, LiveTouch> touches_;
    InputFrame frame_;
    InputFrame next_;  // the frame being built: the one before last, whose entries are reused

    std::string recordPath_;
    std::vector<TimedInputEvent> recorded_;
    bool recordingSaved_ = true;

    std::vector<InputEvent> applied_;
    InputSource* playback_ = nullptr;

    std::vector<VirtualControl*> controls_;
    std::map<int, const VirtualControl*> claims_;
    // Kept between frames, so that a frame like the one before allocates nothing.
    std::vector<InputEvent> events_;
    std::vector<VirtualControl*> processing_;
};

}  // namespace engine
