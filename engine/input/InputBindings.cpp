/*
 * Builds input bindings from JSON, checking every key and gamepad name against SDL while loading.
 * Parse takes text and Load takes a file; both read through JsonReader under the same limits and
 * pass the document to FromDocument. The helpers throw on bad content, and FromDocument turns
 * exceptions into an error text, so a caller gets complete bindings or none. Key names are
 * normalised here to the form the input devices report.
 */
#include "engine/input/InputBindings.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <nlohmann/json.hpp>

#include "engine/input/InputFrame.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"

namespace engine {

namespace {

using nlohmann::json;

// A missing field gives an empty list and a single string a list of one. A list entry that is not
// a string makes get throw, which FromDocument catches.
std::vector<std::string> Names(const json& j, const char* field, const std::string& where) {
    std::vector<std::string> out;
    if (!j.contains(field)) return out;
    const json& v = j.at(field);
    if (v.is_string()) {
        out.push_back(v.get<std::string>());
    } else if (v.is_array()) {
        for (const json& e : v) out.push_back(e.get<std::string>());
    } else {
        throw std::runtime_error(where + "." + field + " must be a name or a list of names");
    }
    return out;
}

// Makes a misspelt key fail at load instead of leaving a binding that never fires.
void CheckKey(const std::string& key, const std::string& where) {
    if (SDL_GetKeyFromName(key.c_str()) == SDLK_UNKNOWN)
        throw std::runtime_error(where + ": \"" + key + "\" is not a key name");
}

// A name is refused only when it is neither a button nor an axis, so either kind can serve a
// button or an axis binding.
void CheckPad(const std::string& control, const std::string& where) {
    if (SDL_GameControllerGetButtonFromString(control.c_str()) == SDL_CONTROLLER_BUTTON_INVALID &&
        SDL_GameControllerGetAxisFromString(control.c_str()) == SDL_CONTROLLER_AXIS_INVALID)
        throw std::runtime_error(where + ": \"" + control + "\" is not a gamepad button or axis");
}

// Normalises before checking, because held keys are stored and compared in normalised form; a name
// kept as typed might never match.
std::vector<std::string> Keys(const json& j, const char* field, const std::string& where) {
    auto keys = Names(j, field, where);
    for (auto& k : keys) {
        k = NormalizeKeyName(k);
        CheckKey(k, where);
    }
    return keys;
}

}  // namespace

namespace {
// Declared ahead for Parse. Unnamed namespace blocks in one source file are the same namespace, so
// the definition further down is this function.
std::optional<InputBindings> FromDocument(const nlohmann::json& root, std::string& error);
}  // namespace

std::optional<InputBindings> InputBindings::Parse(const std::string& text, std::string& error) {
    JsonReader::Result parsed = JsonReader::Parse(text, "bindings", ContentFileLimits);
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    return FromDocument(parsed.document, error);
}

namespace {

std::optional<InputBindings> FromDocument(const nlohmann::json& root, std::string& error) {
    // An empty file reads as null: that is no bindings at all, not bindings with nothing in them.
    if (!root.is_object()) {
        error = "expected an object of buttons and axes, found " + JsonReader::Describe(root);
        return std::nullopt;
    }
    // The bindings are built in a local, so a throw at any point discards the half-filled result.
    try {
        InputBindings b;
        if (root.contains("buttons")) {
            for (const auto& [name, j] : root.at("buttons").items()) {
                // Names the entry in error messages, such as buttons.Pump.
                std::string where = "buttons." + name;
                ButtonBinding bb;
                bb.keys = Keys(j, "keys", where);
                bb.pad = Names(j, "pad", where);
                for (const auto& p : bb.pad) CheckPad(p, where);
                b.buttons[name] = std::move(bb);
            }
        }
        if (root.contains("axes")) {
            for (const auto& [name, j] : root.at("axes").items()) {
                std::string where = "axes." + name;
                AxisBinding ab;
                ab.positiveKeys = Keys(j, "positive", where);
                ab.negativeKeys = Keys(j, "negative", where);
                ab.pad = j.value("pad", std::string());
                // The pad control is optional; an axis driven by keys alone has none to check.
                if (!ab.pad.empty()) CheckPad(ab.pad, where);
                // value falls back to the default only when the field is absent; a value of the
                // wrong type throws.
                ab.padScale = j.value("scale", 1.0f);
                ab.padOffset = j.value("offset", 0.0f);
                ab.deadZone = j.value("deadZone", 0.1f);
                // 0 is accepted and 1 refused, since pad axes run from -1 to 1 and a dead zone of
                // 1 would cover that whole range.
                if (ab.deadZone < 0.0f || ab.deadZone >= 1.0f)
                    throw std::runtime_error(where + ".deadZone must be at least 0 and below 1");
                b.axes[name] = std::move(ab);
            }
        }
        if (root.contains("tilt")) {
            const json& t = root.at("tilt");
            b.tilt.left = Keys(t, "left", "tilt");
            b.tilt.right = Keys(t, "right", "tilt");
            // The current value serves as the default, so a missing field keeps what the struct
            // was initialised with.
            b.tilt.amount = t.value("amount", b.tilt.amount);
            b.tilt.easeSeconds = t.value("easeSeconds", b.tilt.easeSeconds);
            if (b.tilt.easeSeconds < 0.0f) throw std::runtime_error("tilt.easeSeconds must not be negative");
        }
        if (root.contains("stick")) {
            const json& s = root.at("stick");
            b.stickHorizontal = s.value("horizontal", b.stickHorizontal);
            b.stickVertical = s.value("vertical", b.stickVertical);
        }
        // Must follow both the axes and stick sections: a configured axis keeps its binding, and a
        // stick axis without one gets an empty entry so that its name counts as known.
        for (const std::string& axis : {b.stickHorizontal, b.stickVertical})
            if (!b.HasAxis(axis)) b.axes[axis] = AxisBinding{};
        return b;
    } catch (const std::exception& e) {
        error = JsonReader::Describe(e);
        return std::nullopt;
    }
}

}  // namespace

std::optional<InputBindings> InputBindings::Load(const std::string& path, std::string& error) {
    JsonReader::Result parsed = JsonReader::ReadFile(path, ContentFileLimits);
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    auto b = FromDocument(parsed.document, error);
    // Adds the path to content errors only; a failed read returns the reader's message as it
    // stands.
    if (!b) error = path + ": " + error;
    return b;
}

}  // namespace engine
