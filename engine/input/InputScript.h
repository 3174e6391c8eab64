#pragma once
// A timed list of input events, read from a plain text file: one event per line, "#" starts
// a comment, the time in seconds of frames from the start of the run, events in time order:
//   0.50 press Pump
//   2.00 tilt -0.40
//   5.00 touch 1 down 120 640
// Recordings are written in the same form, so a recording is a script. Numbers are checked
// against what a device can report: tilt (each of x, y, z, in g), stick, pad and axis values
// within -1 and 1, touches within a million pixels, times finite, not negative and in order.
// A line outside those ranges is refused with its line number, never clamped.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputBindings;

struct TimedInputEvent {
    double time = 0.0;
    InputEvent event;
    bool operator==(const TimedInputEvent&) const = default;
};

struct InputScriptError {
    std::string file;
    int line = 0;
    std::string message;
    // "file:line: message"
    std::string Describe() const;
};

class InputScript {
public:
    // A longer file is refused before it is read (about an hour of events on every frame).
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

    std::vector<TimedInputEvent> events;

    // Parses script text; the file name is only used in errors.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            InputScriptError& error);
    static std::optional<InputScript> Load(const std::string& path, InputScriptError& error);
    // Named buttons and axes must exist in the bindings; reports the first line that names one that does not.
    bool Check(const InputBindings& bindings, const std::string& fileName, InputScriptError& error) const;

    // The script text of a list of events.
    static std::string Format(const std::vector<TimedInputEvent>& events);

private:
    std::vector<int> lines_;  // source line of each event, for Check
};

}  // namespace engine
