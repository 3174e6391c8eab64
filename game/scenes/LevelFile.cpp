/*
 * Turns a level's JSON into a LevelData, or refuses it at the first fault with a message that
 * names the file and the place in the document. ParseLevel and LoadLevelFile both end in
 * ReadDocument, which calls Read; Read and its helpers take values through Fields, which checks
 * keys and types. A failed check throws a Refusal, and ReadDocument turns that into an error text
 * and an empty result. Optional fields that are absent mostly keep the defaults of the level
 * structs.
 */
#include "game/scenes/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/geometry/ContourCrossing.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Fnv1a.h"
#include "engine/platform/JsonReader.h"

namespace dirtline {

namespace {

using json = nlohmann::json;

// Not derived from std::exception, so ReadDocument needs a catch of its own for it.
struct Refusal {
    std::string path;
    std::string what;
};

// Being noreturn, it lets callers use a value straight after the check, as NumberValue does with
// *f.
[[noreturn]] void Refuse(const std::string& path, std::string what) { throw Refusal{path, std::move(what)}; }

std::string TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        // The library has separate types for signed, unsigned and floating numbers; all of them
        // land here.
        default: return "a number";
    }
}

// An object whose keys are all known; reads fields by name with their JSON path.
class Fields {
public:
    // Unknown keys are refused so that a misspelt optional field is reported instead of quietly
    // leaving its default. A new field must therefore be added to its reader's list as well as
    // read.
    Fields(const json& j, std::string path, std::initializer_list<const char*> known) : j_(j), path_(std::move(path)) {
        if (!j.is_object()) Refuse(path_, "expected an object, found " + TypeName(j));
        std::set<std::string> allowed(known.begin(), known.end());
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key())) Refuse(At(it.key()), "unknown key");
    }

    // Paths grow as readers nest: "$.terrain[0]" and "Points" give "$.terrain[0].Points".
    std::string At(const std::string& key) const { return path_ + "." + key; }
    const std::string& path() const { return path_; }
    bool Has(const char* key) const { return j_.contains(key); }
    const json& Get(const char* key) const {
        // Checked first so that a missing key gives a message with its path and not the library's
        // own exception.
        if (!j_.contains(key)) Refuse(At(key), "missing field");
        return j_.at(key);
    }

    float Number(const char* key) const { return NumberValue(Get(key), At(key)); }
    // The fallback is for an absent key only; a key that is present with null or a string is still
    // refused.
    float Number(const char* key, float fallback) const { return Has(key) ? Number(key) : fallback; }
    float Positive(const char* key, float fallback) const {
        float v = Number(key, fallback);
        // The fallback goes through the same test, so a default must be positive too.
        if (!(v > 0.0f)) Refuse(At(key), "must be greater than 0");
        return v;
    }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.is_boolean()) Refuse(At(key), "expected a boolean, found " + TypeName(v));
        return v.get<bool>();
    }
    std::string String(const char* key, const std::string& fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.is_string()) Refuse(At(key), "expected a string, found " + TypeName(v));
        return v.get<std::string>();
    }
    glm::vec2 Vec2(const char* key) const { return Vec2Value(Get(key), At(key)); }
    glm::vec2 Vec2(const char* key, glm::vec2 fallback) const { return Has(key) ? Vec2(key) : fallback; }
    glm::vec3 Vec3(const char* key, glm::vec3 fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        const std::string p = At(key);
        if (!v.is_array() || v.size() != 3) Refuse(p, "expected an array of 3 numbers, found " + TypeName(v));
        return {NumberValue(v[0], p + "[0]"), NumberValue(v[1], p + "[1]"), NumberValue(v[2], p + "[2]")};
    }
    const json& Array(const char* key, bool required) const {
        // Static, because the function returns a reference and the empty list has to outlive the
        // call.
        static const json empty = json::array();
        if (!required && !Has(key)) return empty;
        const json& v = Get(key);
        if (!v.is_array()) Refuse(At(key), "expected an array, found " + TypeName(v));
        return v;
    }

    static float NumberValue(const json& v, const std::string& path) {
        if (!v.is_number()) Refuse(path, "expected a number, found " + TypeName(v));
        // Checked as the float it becomes: 1e39 is a finite double but no float.
        auto f = engine::JsonReader::Float(v);
        if (!f) Refuse(path, "expected a finite number within float range");
        return *f;
    }
    static glm::vec2 Vec2Value(const json& v, const std::string& path) {
        if (!v.is_array() || v.size() != 2) Refuse(path, "expected an array of 2 numbers, found " + TypeName(v));
        return {NumberValue(v[0], path + "[0]"), NumberValue(v[1], path + "[1]")};
    }

private:
    // A reference and not a copy, so the document must outlive this object. The readers keep their
    // Fields as locals while ReadDocument's caller holds the document.
    const json& j_;
    std::string path_;
};

LevelShapeOptions ReadShape(const Fields& parent, const char* key) {
    LevelShapeOptions s;
    // An absent shape keeps every default, and one that is present changes only the fields it
    // names: {"Extrude": 2} leaves the rest as they were.
    if (!parent.Has(key)) return s;
    Fields f(parent.Get(key), parent.At(key),
             {"GenerateFront", "GenerateBack", "GenerateSides", "Extrude", "Elevation", "Enabled"});
    s.GenerateFront = f.Bool("GenerateFront", s.GenerateFront);
    s.GenerateBack = f.Bool("GenerateBack", s.GenerateBack);
    s.GenerateSides = f.Bool("GenerateSides", s.GenerateSides);
    s.Extrude = f.Positive("Extrude", s.Extrude);
    s.Elevation = f.Number("Elevation", s.Elevation);
    s.Enabled = f.Bool("Enabled", s.Enabled);
    return s;
}

// Two edges of a contour that are not neighbours must not cross or touch: the terrain built
// from a crossing contour has holes and overlapping faces.
void CheckSimple(const std::vector<glm::vec2>& pts, const std::string& path) {
    // The result holds the start indices of the two edges. For the pair 1 and 4 the refusal is
    // placed at point 4 and names point 1.
    if (auto meeting = engine::ContourCrossing::First(pts))
        Refuse(path + "[" + std::to_string(meeting->second) + "]",
               "the edge from this point crosses the edge from point " + std::to_string(meeting->first));
}

LevelPolygon ReadPolygon(const json& j, const std::string& path, const std::string& defaultName) {
    Fields f(j, path,
             {"name", "position", "Points", "SmoothAngle", "FrontUVScale", "BackUVScale", "SideUVScale", "PolygonMesh",
              "PolygonCollider", "material", "surfaceMaterial"});
    LevelPolygon p;
    p.name = f.String("name", defaultName);
    p.position = f.Vec3("position", p.position);
    const json& points = f.Array("Points", true);
    for (size_t i = 0; i < points.size(); ++i)
        p.Points.push_back(Fields::Vec2Value(points[i], f.At("Points") + "[" + std::to_string(i) + "]"));
    // The count is checked before the edges are looked at, since fewer than three points enclose
    // no area.
    if (p.Points.size() < 3)
        Refuse(f.At("Points"), "a polygon needs at least 3 points, found " + std::to_string(p.Points.size()));
    for (size_t i = 0; i < p.Points.size(); ++i) {
        // The modulo joins the last point to the first: with 4 points, point 3 is compared with
        // point 0. A file that closes its contour by repeating the first point is therefore
        // refused. Doing this before CheckSimple keeps edges of no length out of the crossing
        // test.
        const glm::vec2 next = p.Points[(i + 1) % p.Points.size()];
        if (p.Points[i] == next)
            Refuse(f.At("Points") + "[" + std::to_string(i) + "]", "repeats the point that follows it");
    }
    CheckSimple(p.Points, f.At("Points"));
    p.SmoothAngle = f.Number("SmoothAngle", p.SmoothAngle);
    p.FrontUVScale = f.Vec2("FrontUVScale", p.FrontUVScale);
    p.BackUVScale = f.Vec2("BackUVScale", p.BackUVScale);
    p.SideUVScale = f.Vec2("SideUVScale", p.SideUVScale);
    p.PolygonMesh = ReadShape(f, "PolygonMesh");
    p.PolygonCollider = ReadShape(f, "PolygonCollider");
    // Without a name the string stays empty; no material is chosen here.
    p.material = f.String("material", "");
    p.surfaceMaterial = f.String("surfaceMaterial", "");
    return p;
}

LevelBox ReadBox(const json& j, const std::string& path, const std::string& defaultName) {
    Fields f(j, path, {"name", "position", "size", "depth", "rotation"});
    LevelBox b;
    b.name = f.String("name", defaultName);
    // Position and size have no fallback, so a box without either is refused.
    b.position = f.Vec2("position");
    b.size = f.Vec2("size");
    if (!(b.size.x > 0.0f) || !(b.size.y > 0.0f)) Refuse(f.At("size"), "both sides must be greater than 0");
    b.depth = f.Positive("depth", b.depth);
    b.rotation = f.Number("rotation", b.rotation);
    return b;
}

LevelRail ReadRail(const json& j, const std::string& path, const std::string& defaultName) {
    Fields f(j, path, {"name", "from", "to", "thickness", "depth"});
    LevelRail r;
    r.name = f.String("name", defaultName);
    r.from = f.Vec2("from");
    r.to = f.Vec2("to");
    // Equal points would fail the next check as well; testing them first gives the clearer
    // message. A vertical rail from (0, 0) to (0, 5) passes here and is refused below, because its
    // x doesn't grow.
    if (glm::length(r.to - r.from) < 1e-4f) Refuse(path, "a rail must have a length (from and to are the same point)");
    if (r.to.x <= r.from.x) Refuse(f.At("to"), "a rail must run along the ride (to.x greater than from.x)");
    r.thickness = f.Positive("thickness", r.thickness);
    r.depth = f.Positive("depth", r.depth);
    return r;
}

LevelDecoration ReadDecoration(const json& j, const std::string& path, const std::string& defaultName) {
    Fields f(j, path, {"name", "position", "size", "rotation", "material", "kind"});
    LevelDecoration d;
    d.name = f.String("name", defaultName);
    d.position = f.Vec3("position", d.position);
    d.size = f.Vec3("size", d.size);
    // Tested whether the size came from the file or from the default, so no decoration leaves here
    // with a flat or negative side.
    if (!(d.size.x > 0.0f) || !(d.size.y > 0.0f) || !(d.size.z > 0.0f))
        Refuse(f.At("size"), "every side must be greater than 0");
    d.rotation = f.Number("rotation", d.rotation);
    d.material = f.String("material", "");
    d.kind = f.String("kind", "");
    return d;
}

// Reads each item of a list with the given reader, keeping the file's order. Paths count from 0
// and default names from 1, so the third rail without a name is at "$.rails[2]" and is called
// "Rail 3".
template <class T, class Read>
std::vector<T> ReadList(const Fields& f, const char* key, bool required, const char* itemName, Read read) {
    std::vector<T> out;
    const json& list = f.Array(key, required);
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(read(list[i], f.At(key) + "[" + std::to_string(i) + "]", itemName + std::string(" ") +
                                                                                  std::to_string(i + 1)));
    return out;
}

// Fields are read in a fixed order and the first fault ends the reading, so a file with several
// faults reports them one at a time.
LevelData Read(const json& doc) {
    Fields f(doc, "$",
             {"name", "idea", "backdrop", "skyType", "start", "forceAdjustment", "maxManualRotationSpeed", "terrain", "manualPads", "rails",
              "crashObjects", "crashVolumes", "slowMotionZones", "sign", "finish", "decoration"});
    LevelData d;
    d.name = f.String("name", "");
    d.idea = f.String("idea", "");
    if (f.Has("skyType")) {
        const float sky = f.Number("skyType");
        // The number is read as a float, so 2.0 is accepted while 2.5 fails the floor test. Only
        // whole values from 1 to 4 reach the cast.
        if (sky != std::floor(sky) || sky < 1 || sky > 4) Refuse(f.At("skyType"), "must be 1, 2, 3 or 4");
        d.skyType = static_cast<int>(sky);
    }
    d.start = f.Vec2("start");
    d.forceAdjustment = f.Positive("forceAdjustment", d.forceAdjustment);
    d.maxManualRotationSpeed = f.Positive("maxManualRotationSpeed", d.maxManualRotationSpeed);
    d.terrain = ReadList<LevelPolygon>(f, "terrain", true, "Terrain", ReadPolygon);
    // Being required only means that the array is there; it can still be empty, hence this check.
    if (d.terrain.empty()) Refuse(f.At("terrain"), "a level needs at least one terrain polygon");
    d.manualPads = ReadList<LevelPolygon>(f, "manualPads", false, "Manual Pad", ReadPolygon);
    d.rails = ReadList<LevelRail>(f, "rails", false, "Rail", ReadRail);
    d.crashObjects = ReadList<LevelBox>(f, "crashObjects", false, "Crash Object", ReadBox);
    d.crashVolumes = ReadList<LevelBox>(f, "crashVolumes", false, "Crash Volume", ReadBox);
    d.slowMotionZones = ReadList<LevelBox>(f, "slowMotionZones", false, "Slow Motion Zone", ReadBox);
    // The sign and the finish are single objects, not lists, and Get refuses a level that lacks
    // either.
    d.sign = ReadBox(f.Get("sign"), f.At("sign"), "Sign");
    d.finish = ReadBox(f.Get("finish"), f.At("finish"), "Finish");
    d.decoration = ReadList<LevelDecoration>(f, "decoration", false, "Decoration", ReadDecoration);
    // Backdrop polygons go through the same reader as the terrain, so the contour rules hold for
    // them too.
    d.backdrop = ReadList<LevelPolygon>(f, "backdrop", false, "Backdrop", ReadPolygon);
    return d;
}

// text: the bytes the document was parsed from.
std::optional<LevelData> ReadDocument(const engine::JsonReader::Result& parsed, std::string_view text,
                                      const std::string& file, std::string& error) {
    // A parse failure already carries its own message, which is passed on unchanged. On success
    // error is left untouched, so callers should judge by the returned optional.
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    try {
        LevelData d = Read(parsed.document);
        d.file = file;
        // The hash covers the source text and not the parsed values, so a change of spacing alone
        // gives a different one.
        d.sourceHash = engine::Fnv1a64(text);
        return d;
    } catch (const Refusal& r) {
        // The parts join into a line such as "a.json: $.rails[0].to: a rail must run along the
        // ride...".
        error = file + ": " + r.path + ": " + r.what;
    } catch (const std::exception& e) {
        // The checks above leave the library nothing to throw; should one slip through, the
        // level is still refused with a message rather than taking the game down.
        error = file + ": $: " + engine::JsonReader::Describe(e);
    }
    return std::nullopt;
}

}  // namespace

// Here file is only a label for messages and for LevelData::file; nothing is opened under that
// name.
std::optional<LevelData> ParseLevel(const std::string& text, const std::string& file, std::string& error) {
    return ReadDocument(engine::JsonReader::Parse(text, file, engine::LevelFileLimits), text, file, error);
}

std::optional<LevelData> LoadLevelFile(const std::string& path, std::string& error) {
    // The result is kept in a local because both the document and the text it was parsed from are
    // used in the next call.
    const engine::JsonReader::Result read = engine::JsonReader::ReadFile(path, engine::LevelFileLimits);
    return ReadDocument(read, read.text, path, error);
}

std::string LevelFolder() { return engine::ContentFolder::Path("levels"); }

// Only puts the path together, with "test_track" giving test_track.json in the level folder; it
// doesn't check that the file exists.
std::string LevelFilePath(const std::string& sceneName) { return LevelFolder() + "/" + sceneName + ".json"; }

}  // namespace dirtline
