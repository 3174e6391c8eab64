#pragma once
// A timed list of input events, read from a plain text file: one event per line, "#" starts
// a comment, the time in seconds of frames from the start of the run, events in time order:
//   0.50 press Pump
//   2.00 tilt -0.40
//   5.00 touch 1 down 120 640
// Recordings are written in the same form, so a recording is a script.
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
