/*
 * Turns a frame into one line of readable text and brings key names into one spelling. Describe
 * goes through the fields in a fixed order and drops what is empty or zero, so an idle frame
 * prints just its number and time. InputEvent::Key stores names in the spelling that
 * NormalizeKeyName gives.
 */
#include "engine/input/InputFrame.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "?";
}

// padDown, padUp and the distance a touch moved are left out, so two frames that compare unequal
// can print the same.
std::string InputFrame::Describe() const {
    std::ostringstream s;
    auto list = [&](const char* label, const std::set<std::string>& names) {
        if (names.empty()) return;
        s << ' ' << label << '[';
        bool first = true;
        for (const auto& n : names) {
            s << (first ? "" : ",") << n;
            first = false;
        }
        s << ']';
    };
    s << "frame " << frame << " t=" << time;
    list("keys", keys);
    list("down", keysDown);
    list("up", keysUp);
    list("buttons", buttons);
    list("bdown", buttonsDown);
    list("bup", buttonsUp);
    list("pad", pad);
    for (const auto& [name, v] : axes)
        if (v != 0.0f) s << ' ' << name << '=' << v;
    if (acceleration != glm::vec3(0.0f))
        s << " accel=(" << acceleration.x << ',' << acceleration.y << ',' << acceleration.z << ')';
    for (const Touch& t : touches)
        s << " touch" << t.fingerId << ':' << TouchPhaseName(t.phase) << '@' << t.position.x << ',' << t.position.y;
    // A v marks the frame in which back went down, a ^ the one in which it came up.
    if (back || backDown || backUp) s << " back" << (backDown ? "v" : "") << (backUp ? "^" : "");
    return s.str();
}

std::string NormalizeKeyName(std::string_view name) {
    std::string out(name);  // asked for every frame: one copy, lowered in place
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, const char*> aliases[] = {
        {"leftshift", "left shift"}, {"lshift", "left shift"}, {"rightshift", "right shift"},
        {"rshift", "right shift"},   {"esc", "escape"},        {"leftarrow", "left"},
        {"rightarrow", "right"},     {"uparrow", "up"},        {"downarrow", "down"},
        {"slash", "/"},              {"enter", "return"},      {"leftctrl", "left ctrl"},
    };
    // The lowered name is compared as a whole: "LShift" becomes "lshift" and then "left shift",
    // while "lshift2" stays as it is.
    for (const auto& [from, to] : aliases)
        if (out == from) return to;
    return out;
}

}  // namespace engine
