/*
 * Builds input events, turns them into script words and back, and answers what InputSystem asks of
 * them. The factory functions fill the fields their kind uses and leave the rest at their
 * defaults, so a built event and a parsed one can compare equal. Parse splits the text into words,
 * branches on the first and ends in the same factories. InputSystem uses Target, Begins and Ends
 * to hold back a release that arrives in the same frame as its press.
 */
#include "engine/input/InputEvent.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine {

namespace {

// The views point into text, which must outlive them. A run of white space is one break and yields
// no empty word.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// The whole word must be a number: "1.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", which the finite check turns away.
std::optional<float> Number(std::string_view word) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Shortest text that reads back as the same float.
std::string Num(float v) {
    // A sign, nine digits, a point and an exponent come to 15 characters, so the shortest form of
    // a float cannot run out of room.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, end);
}

// Rebuilds a name from the words from up to, but not including, to. Each gap becomes one space,
// however wide it was.
std::string Join(const std::vector<std::string_view>& w, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += w[i];
    }
    return out;
}

// In the order of TouchDown, TouchMove, TouchUp and TouchCancel (0 to 3): Format indexes the table
// by touchAction, and Parse turns the position found back into one.
const char* kTouchActions[] = {"down", "move", "up", "cancel"};

}  // namespace

InputEvent InputEvent::Press(std::string button) {
    InputEvent e;
    e.kind = InputEventKind::Press;
    e.name = std::move(button);
    return e;
}
InputEvent InputEvent::Release(std::string button) {
    InputEvent e;
    e.kind = InputEventKind::Release;
    e.name = std::move(button);
    return e;
}
InputEvent InputEvent::SetAxis(std::string axis, float v) {
    InputEvent e;
    e.kind = InputEventKind::Axis;
    e.name = std::move(axis);
    e.value.x = v;
    return e;
}
InputEvent InputEvent::Tilt(float x) {
    InputEvent e;
    e.kind = InputEventKind::Tilt;
    e.value.x = x;
    return e;
}
InputEvent InputEvent::Tilt(glm::vec3 reading) {
    InputEvent e;
    e.kind = InputEventKind::Tilt;
    e.value = reading;
    e.fullTilt = true;
    return e;
}
InputEvent InputEvent::Stick(float x, float y) {
    InputEvent e;
    e.kind = InputEventKind::Stick;
    e.value = {x, y, 0.0f};
    return e;
}
InputEvent InputEvent::Key(std::string key, bool down) {
    InputEvent e;
    e.kind = InputEventKind::Key;
    // Normalised so that "Esc" and "escape" make equal events with the same target.
    e.name = NormalizeKeyName(key);
    e.down = down;
    return e;
}
InputEvent InputEvent::PadButton(std::string control, bool down) {
    InputEvent e;
    e.kind = InputEventKind::Pad;
    e.name = std::move(control);
    e.down = down;
    // InputSystem stores this number and not down, so a button needs both.
    e.value.x = down ? 1.0f : 0.0f;
    return e;
}
InputEvent InputEvent::PadAxis(std::string control, float v) {
    InputEvent e;
    e.kind = InputEventKind::Pad;
    e.name = std::move(control);
    e.value.x = v;
    // Stays false even at 1, so that Format writes the number and not the word down.
    e.down = false;
    return e;
}
InputEvent InputEvent::TouchAt(int id, int action, glm::vec2 pixels) {
    InputEvent e;
    e.kind = InputEventKind::Touch;
    e.touchId = id;
    e.touchAction = action;
    e.value = {pixels.x, pixels.y, 0.0f};
    return e;
}

// The prefix keeps kinds apart, so key "x" and pad "x" do not hold each other back. Press and
// Release share a target, since a release has to wait behind its own press.
std::string InputEvent::Target() const {
    switch (kind) {
        case InputEventKind::Press:
        case InputEventKind::Release: return "button:" + name;
        case InputEventKind::Axis: return "axis:" + name;
        case InputEventKind::Tilt: return "tilt";
        case InputEventKind::Stick: return "stick";
        case InputEventKind::Key: return "key:" + name;
        case InputEventKind::Pad: return "pad:" + name;
        case InputEventKind::Touch: return "touch:" + std::to_string(touchId);
    }
    return {};
}

bool InputEvent::Begins() const {
    switch (kind) {
        case InputEventKind::Press: return true;
        case InputEventKind::Key: return down;
        case InputEventKind::Pad: return value.x > 0.5f;
        case InputEventKind::Touch: return touchAction == TouchDown;
        default: return false;
    }
}

// A pad value of 0.5 or less counts as an end even if the control was not held; the caller checks
// that a press came first in the same frame.
bool InputEvent::Ends() const {
    switch (kind) {
        case InputEventKind::Release: return true;
        case InputEventKind::Key: return !down;
        case InputEventKind::Pad: return value.x <= 0.5f;
        case InputEventKind::Touch: return touchAction == TouchUp || touchAction == TouchCancel;
        default: return false;
    }
}

std::string InputEvent::Format() const {
    switch (kind) {
        case InputEventKind::Press: return "press " + name;
        case InputEventKind::Release: return "release " + name;
        case InputEventKind::Axis: return "axis " + name + " " + Num(value.x);
        case InputEventKind::Tilt:
            return fullTilt ? "tilt " + Num(value.x) + " " + Num(value.y) + " " + Num(value.z) : "tilt " + Num(value.x);
        case InputEventKind::Stick: return "stick " + Num(value.x) + " " + Num(value.y);
        case InputEventKind::Key: return "key " + name + (down ? " down" : " up");
        case InputEventKind::Pad:
            // A release falls through to the number: "pad a 0" parses to an axis event whose
            // fields equal those of the button release.
            if (down) return "pad " + name + " down";
            return "pad " + name + " " + Num(value.x);
        case InputEventKind::Touch:
            return "touch " + std::to_string(touchId) + " " + kTouchActions[touchAction] + " " + Num(value.x) + " " +
                   Num(value.y);
    }
    return {};
}

// The first problem sets error and returns nothing; on success error is left alone. Names may
// contain spaces, because the verb is the first word and a value that follows a name is the last.
std::optional<InputEvent> InputEvent::Parse(std::string_view text, std::string& error) {
    auto w = Words(text);
    if (w.empty()) {
        error = "no event after the time";
        return std::nullopt;
    }
    const std::string_view verb = w[0];
    auto need = [&](size_t n, const char* usage) {
        if (w.size() == n) return true;
        error = std::string("\"") + std::string(verb) + "\" takes " + usage;
        return false;
    };
    auto number = [&](size_t i, const char* what) -> std::optional<float> {
        auto v = Number(w[i]);
        if (!v) error = std::string(what) + " \"" + std::string(w[i]) + "\" is not a number";
        return v;
    };

    if (verb == "press" || verb == "release") {
        if (w.size() < 2) {
            error = std::string("\"") + std::string(verb) + "\" takes a button name";
            return std::nullopt;
        }
        std::string name = Join(w, 1, w.size());
        return verb == "press" ? Press(name) : Release(name);
    }
    if (verb == "axis") {
        if (w.size() < 3) {
            error = "\"axis\" takes an axis name and a value";
            return std::nullopt;
        }
        auto v = number(w.size() - 1, "axis value");
        if (!v) return std::nullopt;
        // What lies between the verb and the last word is the name: "axis Big Wheel 0.5" sets "Big
        // Wheel" to 0.5.
        return SetAxis(Join(w, 1, w.size() - 1), *v);
    }
    if (verb == "tilt") {
        if (w.size() != 2 && w.size() != 4) {
            error = "\"tilt\" takes x, or x y z";
            return std::nullopt;
        }
        glm::vec3 r{};
        for (size_t i = 1; i < w.size(); ++i) {
            auto v = number(i, "tilt");
            if (!v) return std::nullopt;
            r[static_cast<int>(i - 1)] = *v;
        }
        // The overload decides fullTilt, so "tilt 0.4" and "tilt 0.4 0 0" are different events:
        // the first leaves y and z as they were.
        return w.size() == 2 ? Tilt(r.x) : Tilt(r);
    }
    if (verb == "stick") {
        if (!need(3, "x and y")) return std::nullopt;
        auto x = number(1, "stick x");
        if (!x) return std::nullopt;
        auto y = number(2, "stick y");
        if (!y) return std::nullopt;
        if (std::abs(*x) > 1.0f || std::abs(*y) > 1.0f) {
            error = "stick deflection must be within -1 and 1";
            return std::nullopt;
        }
        return Stick(*x, *y);
    }
    if (verb == "key" || verb == "pad") {
        if (w.size() < 3) {
            error = std::string("\"") + std::string(verb) + "\" takes a name and down or up" +
                    (verb == "pad" ? " (or an axis value)" : "");
            return std::nullopt;
        }
        std::string name = Join(w, 1, w.size() - 1);
        std::string_view last = w.back();
        // Normalised before SDL is asked, so an alias such as "lshift" passes as "left shift".
        if (verb == "key" && SDL_GetKeyFromName(NormalizeKeyName(name).c_str()) == SDLK_UNKNOWN) {
            error = "\"" + name + "\" is not a key name";
            return std::nullopt;
        }
        if (verb == "pad" && SDL_GameControllerGetButtonFromString(name.c_str()) == SDL_CONTROLLER_BUTTON_INVALID &&
            SDL_GameControllerGetAxisFromString(name.c_str()) == SDL_CONTROLLER_AXIS_INVALID) {
            error = "\"" + name + "\" is not a gamepad button or axis";
            return std::nullopt;
        }
        // The words are tried before a number and work for an axis name too: "pad righttrigger
        // down" gives the value 1.
        if (last == "down" || last == "up") {
            bool down = last == "down";
            return verb == "key" ? Key(name, down) : PadButton(name, down);
        }
        if (verb == "pad") {
            auto v = number(w.size() - 1, "pad value");
            if (!v) return std::nullopt;
            if (*v < -1.0f || *v > 1.0f) {
                error = "pad value must be within -1 and 1";
                return std::nullopt;
            }
            return PadAxis(name, *v);
        }
        error = "key event must end in down or up, not \"" + std::string(last) + "\"";
        return std::nullopt;
    }
    if (verb == "touch") {
        if (!need(5, "an id, down/move/up/cancel, and x y in pixels")) return std::nullopt;
        int id = 0;
        auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), id);
        // from_chars accepts a minus sign for an int, so "-1" parses and falls to the last test,
        // while "1.5" stops at the point.
        if (ec != std::errc() || end != w[1].data() + w[1].size() || id < 0) {
            error = "touch id \"" + std::string(w[1]) + "\" is not a whole number of zero or more";
            return std::nullopt;
        }
        int action = -1;
        for (int a = 0; a < 4; ++a)
            if (w[2] == kTouchActions[a]) action = a;
        if (action < 0) {
            error = "touch phase \"" + std::string(w[2]) + "\" is not down, move, up or cancel";
            return std::nullopt;
        }
        auto x = number(3, "touch x");
        if (!x) return std::nullopt;
        auto y = number(4, "touch y");
        if (!y) return std::nullopt;
        // The position has no limit here; InputScript::Parse checks its range afterwards.
        return TouchAt(id, action, {*x, *y});
    }
    error = "unknown event \"" + std::string(verb) + "\" (press, release, axis, tilt, stick, key, pad, touch)";
    return std::nullopt;
}

}  // namespace engine
