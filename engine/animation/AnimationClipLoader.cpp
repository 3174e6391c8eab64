/*
 * Builds clips from JSON text, single files or whole folders. JsonReader yields a document, Build
 * checks it field by field and throws at the first fault, and FromDocument turns the outcome into
 * either a finished clip or null with an error text. LoadFolder sends each file down the same path
 * and carries on past those that fail.
 */
#include "engine/animation/AnimationClipLoader.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown by Number, ReadKeys and Build and caught in FromDocument. It does not derive from
// std::exception, so it needs the catch clause of its own there.
struct ParseFault {
    std::string what;
};

// The caller passes the place in the document as where, so a fault reads like "curves[0]
// position[2] time must be a number".
float Number(const json& j, const std::string& where) {
    if (!j.is_number()) throw ParseFault{where + " must be a number"};
    auto f = JsonReader::Float(j);
    if (!f) throw ParseFault{where + " must be a finite number within float range"};
    return *f;
}

// Keys may come in any time order, since Finish sorts them later. An empty list is accepted and
// gives a curve that Sample leaves out of the pose.
VectorCurve ReadKeys(const json& arr, const std::string& where) {
    if (!arr.is_array()) throw ParseFault{where + " must be a list of [time, x, y, z] keys"};
    VectorCurve curve;
    for (size_t i = 0; i < arr.size(); ++i) {
        const json& k = arr[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!k.is_array() || k.size() != 4) throw ParseFault{at + " must be [time, x, y, z]"};
        VectorKey key;
        key.time = Number(k[0], at + " time");
        if (key.time < 0.0f) throw ParseFault{at + " has a negative time"};
        key.value = {Number(k[1], at + " x"), Number(k[2], at + " y"), Number(k[3], at + " z")};
        curve.keys.push_back(key);
    }
    return curve;
}

std::shared_ptr<AnimationClip> Build(const json& j) {
    if (!j.is_object()) throw ParseFault{"a clip must be a JSON object"};
    auto clip = std::make_shared<AnimationClip>();
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        throw ParseFault{"\"name\" must be a non-empty text"};
    clip->name = j["name"].get<std::string>();
    // Zero or a negative length is not refused here: Finish replaces it with the last key time, so
    // "length": 0 with a last key at 0.8 gives 0.8.
    if (j.contains("length")) clip->length = Number(j["length"], "\"length\"");
    if (j.contains("frameRate")) clip->frameRate = Number(j["frameRate"], "\"frameRate\"");
    if (clip->frameRate <= 0.0f) throw ParseFault{"\"frameRate\" must be positive"};
    if (j.contains("wrapMode")) {
        if (!j["wrapMode"].is_string()) throw ParseFault{"\"wrapMode\" must be a text"};
        auto mode = ParseWrapMode(j["wrapMode"].get<std::string>());
        // ParseWrapMode knows "default", but a state set to Default takes its mode from the clip,
        // so the clip itself has to name a real one.
        if (!mode || *mode == WrapMode::Default)
            throw ParseFault{"\"wrapMode\" must be once, loop, pingPong or clampForever"};
        clip->wrapMode = *mode;
    }
    if (j.contains("curves")) {
        const json& curves = j["curves"];
        if (!curves.is_array()) throw ParseFault{"\"curves\" must be a list"};
        for (size_t i = 0; i < curves.size(); ++i) {
            const json& c = curves[i];
            std::string at = "curves[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("path") || !c["path"].is_string())
                throw ParseFault{at + " needs a \"path\" text"};
            TransformCurves tc;
            tc.path = c["path"].get<std::string>();
            CurveInterpolation interpolation = CurveInterpolation::Linear;
            if (c.contains("interpolation")) {
                std::string mode = c["interpolation"].is_string() ? c["interpolation"].get<std::string>() : "";
                if (mode == "smooth") interpolation = CurveInterpolation::Smooth;
                else if (mode != "linear") throw ParseFault{at + " interpolation must be linear or smooth"};
            }
            if (c.contains("position")) tc.position = ReadKeys(c["position"], at + " position");
            if (c.contains("rotation")) tc.rotation = ReadKeys(c["rotation"], at + " rotation");
            // One setting serves both curves of the path. It is applied after ReadKeys because
            // those assignments replace the whole curve, interpolation included.
            tc.position.interpolation = tc.rotation.interpolation = interpolation;
            // FindCurves returns the first match, so a second entry for a path could not be found
            // by it. The test comes before the push, or the entry would match itself.
            if (clip->FindCurves(tc.path)) throw ParseFault{at + " repeats the path \"" + tc.path + "\""};
            clip->curves.push_back(std::move(tc));
        }
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) throw ParseFault{"\"events\" must be a list"};
        for (size_t i = 0; i < events.size(); ++i) {
            const json& e = events[i];
            std::string at = "events[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() || !e.contains("time"))
                throw ParseFault{at + " needs a \"time\" and a \"function\""};
            AnimationEvent ev;
            ev.time = Number(e["time"], at + " time");
            ev.functionName = e["function"].get<std::string>();
            // The first usable key in the order int, float, string, bool becomes the argument. An
            // "int" of 1.5 is passed over and the next keys are tried, whereas a "float" that is
            // not a number is a fault. With none of them the argument keeps its default.
            if (e.contains("int") && e["int"].is_number_integer()) ev.argument = e["int"].get<int>();
            else if (e.contains("float")) ev.argument = Number(e["float"], at + " float");
            else if (e.contains("string") && e["string"].is_string()) ev.argument = e["string"].get<std::string>();
            else if (e.contains("bool") && e["bool"].is_boolean()) ev.argument = e["bool"].get<bool>();
            clip->events.push_back(std::move(ev));
        }
    }
    // Has to come before the two checks below, as it settles the length they test.
    clip->Finish();
    if (!(clip->length > 0.0f)) throw ParseFault{"the clip has no length (give \"length\" or keys after time 0)"};
    // Events exactly at 0 or at the end are accepted. When the length comes from the keys, the
    // last key sets the limit: with a last key at 1.0, an event at 1.2 is refused.
    for (const auto& ev : clip->events)
        if (ev.time < 0.0f || ev.time > clip->length)
            throw ParseFault{"event \"" + ev.functionName + "\" lies outside the clip"};
    return clip;
}

}  // namespace

namespace {

std::shared_ptr<AnimationClip> FromDocument(const JsonReader::Result& parsed, std::string* error) {
    if (!parsed) {
        if (error) *error = parsed.error;
        return nullptr;
    }
    // When Build throws, its partly filled clip is released, so callers get a complete clip or
    // null.
    try {
        return Build(parsed.document);
    } catch (const ParseFault& f) {
        if (error) *error = f.what;
    } catch (const std::exception& e) {
        if (error) *error = JsonReader::Describe(e);
    }
    return nullptr;
}

}  // namespace

// Parse and LoadFile differ only in where the document comes from; limits, checks and error texts
// are shared.
std::shared_ptr<AnimationClip> AnimationClipLoader::Parse(const std::string& text, std::string* error) {
    return FromDocument(JsonReader::Parse(text, "clip", ContentFileLimits), error);
}

std::shared_ptr<AnimationClip> AnimationClipLoader::LoadFile(const std::string& path, std::string* error) {
    return FromDocument(JsonReader::ReadFile(path, ContentFileLimits), error);
}

std::vector<std::shared_ptr<AnimationClip>> AnimationClipLoader::LoadFolder(const std::string& folder) {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error code form reports a folder that cannot be opened through ec instead of throwing.
    // Subfolders are not entered, and the extension has to match exactly, so "a.JSON" is passed
    // over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        Log::Error("animation", "cannot list the clip folder " + folder + ": " + ec.message());
        return clips;
    }
    // Directory iteration has no specified order; sorting the paths makes the order of the clips
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        auto clip = LoadFile(file.string(), &error);
        if (!clip) {
            Log::Error("animation", "skipping the clip file " + file.string() + ": " + error);
            continue;
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace engine
