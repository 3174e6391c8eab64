/*
 * Reads, checks and writes timed input scripts. Parse goes line by line: it cuts off the comment,
 * reads the time itself, leaves the rest to InputEvent::Parse and then applies the device ranges
 * to the result. The first bad line ends the read with its number and no script. Each accepted
 * event is stored with its line number, which Check uses later to point at a button or axis that
 * the bindings lack. Format writes the form that Parse reads.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/input/InputBindings.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {

// How far from the origin a scripted touch may be, in pixels (a mouse held outside the window
// reads a little past its edges).
constexpr float kTouchReach = 1.0e6f;
// A script longer than a year of play is a damaged file, and its times would not write back.
constexpr double kLatestTime = 3.2e7;

// Every number a device can report has a range; a script line outside it is refused, so that
// no script can push the game where no player could. Empty when the event is in range.
std::string OutOfRange(const InputEvent& e) {
    auto within = [](float v, float limit) { return std::isfinite(v) && v >= -limit && v <= limit; };
    switch (e.kind) {
        // A tilt of one number is checked on x alone, since its y and z were not given.
        case InputEventKind::Tilt:
            for (int i = 0; i < (e.fullTilt ? 3 : 1); ++i)
                if (!within(e.value[i], 1.0f)) return "tilt must be within -1 and 1 (units of g)";
            return {};
        case InputEventKind::Axis:
            return within(e.value.x, 1.0f) ? std::string() : "axis value must be within -1 and 1";
        case InputEventKind::Stick:
            return within(e.value.x, 1.0f) && within(e.value.y, 1.0f) ? std::string()
                                                                       : "stick deflection must be within -1 and 1";
        case InputEventKind::Pad:
            return within(e.value.x, 1.0f) ? std::string() : "pad value must be within -1 and 1";
        case InputEventKind::Touch:
            return within(e.value.x, kTouchReach) && within(e.value.y, kTouchReach)
                       ? std::string()
                       : "touch position must be within -1000000 and 1000000 pixels";
        default: return {};
    }
}

}  // namespace

std::string InputScriptError::Describe() const {
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              InputScriptError& error) {
    InputScript script;
    double previous = 0.0;
    int lineNo = 0;
    size_t pos = 0;
    // Reads lineNo at the moment of the call, so the error carries the line being worked on.
    auto fail = [&](std::string message) {
        error = {fileName, lineNo, std::move(message)};
        return std::nullopt;
    };
    // pos may equal the size, so a last line without a newline is read like the others. Empty text
    // gives a script with no events, not an error.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The cut comes before any parsing, so a name cannot contain "#".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // "\r" counts as blank, so files with Windows line ends read the same.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        line = line.substr(first);
        size_t timeEnd = line.find_first_of(" \t\r");
        std::string_view timeWord = line.substr(0, timeEnd);
        double t = 0.0;
        auto [p, ec] = std::from_chars(timeWord.data(), timeWord.data() + timeWord.size(), t);
        if (ec != std::errc() || p != timeWord.data() + timeWord.size() || !std::isfinite(t))
            return fail("\"" + std::string(timeWord) + "\" is not a time in seconds");
        if (t < 0.0) return fail("time " + std::string(timeWord) + " is before the start of the run");
        if (t > kLatestTime) return fail("time " + std::string(timeWord) + " is later than a script can run (a year)");
        // Equal times pass, so several events can share a moment; they stay in file order.
        if (t < previous) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", previous);
            return fail("time " + std::string(timeWord) + " is earlier than the line before (" + buf +
                        "); events must be in time order");
        }
        previous = t;
        std::string why;
        // A time with nothing after it hands over an empty view, which InputEvent::Parse answers
        // with its own message.
        auto event = InputEvent::Parse(timeEnd == std::string_view::npos ? std::string_view() : line.substr(timeEnd), why);
        if (!event) return fail(why);
        if (std::string range = OutOfRange(*event); !range.empty()) return fail(range);
        script.events.push_back({t, std::move(*event)});
        // Pushed together with the event, so that both lists keep the same index.
        script.lines_.push_back(lineNo);
        if (end == text.size()) break;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, InputScriptError& error) {
    std::string why;
    auto text = FileIO::ReadWholeFile(path, kMaxBytes, &why);
    if (!text) {
        error = {path, 0, "cannot read the input script: " + why};
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

// Key and pad names are not looked at here, as InputEvent::Parse has already asked SDL about them.
bool InputScript::Check(const InputBindings& bindings, const std::string& fileName, InputScriptError& error) const {
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i].event;
        int line = i < lines_.size() ? lines_[i] : 0;
        if ((e.kind == InputEventKind::Press || e.kind == InputEventKind::Release) && !bindings.HasButton(e.name)) {
            error = {fileName, line, "there is no button called \"" + e.name + "\" in the input configuration"};
            return false;
        }
        if (e.kind == InputEventKind::Axis && !bindings.HasAxis(e.name)) {
            error = {fileName, line, "there is no axis called \"" + e.name + "\" in the input configuration"};
            return false;
        }
    }
    return true;
}

std::string InputScript::Format(const std::vector<TimedInputEvent>& events) {
    std::string out;
    char buf[32];
    for (const auto& e : events) {
        // Rounding to six decimals keeps times in order, as Parse demands. The latest time it
        // accepts, 32000000.000000, takes 15 characters and the space, well inside buf.
        std::snprintf(buf, sizeof buf, "%.6f ", e.time);
        out += buf;
        out += e.event.Format();
        out += '\n';
    }
    return out;
}

}  // namespace engine
