/*
 * Turns a tutorial's JSON document into checked data and then adds the lesson to a level that has
 * already been built. Text or a file goes through engine::JsonReader and FromDocument to
 * ReadLesson, where one Reader walks the document and keeps the first error it meets, so the
 * caller gets either complete data or an error with its place. BuildTutorialScene then takes one
 * of two paths: without a trickLesson the volumes teach pumping, and with one they end trick
 * attempts. It looks up "Level", the finish and the okay button by name, so these must exist in
 * the runtime before it is called.
 */
#include "game/scenes/TutorialScene.h"

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Resources.h"
#include "game/progression/GameManager.h"
#include "game/riding/RidingLayers.h"
#include "game/riding/endOfLevelCollider.h"
#include "game/tutorials/diveColliderController.h"
#include "game/tutorials/endOfTrickTutorialCollider.h"
#include "game/tutorials/endOfTutorialOneCollider.h"
#include "game/tutorials/pumpColliderController.h"
#include "game/tutorials/releaseColliderController.h"
#include "game/tutorials/releaseColliderController2.h"
#include "game/tutorials/trickTutorialController.h"
#include "game/tutorials/trickTutorialEndCollider.h"
#include "game/tutorials/trickTutorialStartCollider.h"
#include "game/tutorials/tutorialDismissButton.h"
#include "game/tutorials/tutorialOneController.h"

namespace dirtline {

namespace {

using json = nlohmann::json;

// Upper bound of the scene numbers IsTutorialScene accepts, counted from 1.
constexpr int tutorialCount = 5;

// A strict reader: every failure names the place in the document.
struct Reader {
    std::string file;
    // Empty until the first failure; ReadLesson hands it to the caller when reading stops.
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = file + ": " + where + ": " + what;
        return false;
    }
    // Rejects non-objects and misspelt keys, but does not notice absent ones; callers test for
    // required keys themselves. It runs before any lookup by key, because the lookups that follow
    // rely on j being an object.
    bool Keys(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
        if (!j.is_object()) return Fail(where, "must be an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) return Fail(where + "." + it.key(), "unknown key");
        }
        return true;
    }
    bool Number(const json& j, const std::string& where, float& out) {
        if (!j.is_number()) return Fail(where, "must be a number");
        // The type test alone is not enough: 1e39 is a valid JSON number but lies beyond the float
        // maximum of about 3.4e38. On failure out keeps its former value.
        auto f = engine::JsonReader::Float(j);
        if (!f) return Fail(where, "must be a finite number within float range");
        out = *f;
        return true;
    }
    // Writes out before testing the sign, so after a false return out may hold zero or a negative
    // number and must not be used.
    bool Positive(const json& j, const std::string& where, float& out) {
        if (!Number(j, where, out)) return false;
        return out > 0.0f || Fail(where, "must be greater than 0");
    }
    bool Int(const json& j, const std::string& where, int& out) {
        // Judges the JSON type, not the value: 3 passes, while 3.0 is stored as a floating-point
        // number and is refused. An integer such as 3000000000 passes here and is left to the
        // 32-bit check below.
        if (!j.is_number_integer()) return Fail(where, "must be a whole number");
        auto n = engine::JsonReader::Int(j);
        if (!n) return Fail(where, "must be a whole number within the 32-bit range");
        out = *n;
        return true;
    }
    bool Text(const json& j, const std::string& where, std::string& out) {
        if (!j.is_string()) return Fail(where, "must be a string");
        out = j.get<std::string>();
        return true;
    }
    bool Bool(const json& j, const std::string& where, bool& out) {
        if (!j.is_boolean()) return Fail(where, "must be true or false");
        out = j.get<bool>();
        return true;
    }
    bool Pair(const json& j, const std::string& where, glm::vec2& out) {
        // Shape and element types are tested together for one message about the whole pair; the
        // Number calls that follow can then fail only on range, and name the element, as in
        // "position[1]".
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return Fail(where, "must be a pair of numbers [x, y]");
        return Number(j[0], where + "[0]", out.x) && Number(j[1], where + "[1]", out.y);
    }
    bool Size(const json& j, const std::string& where, glm::vec2& out) {
        if (!Pair(j, where, out)) return false;
        return (out.x > 0.0f && out.y > 0.0f) || Fail(where, "both sizes must be greater than 0");
    }
    // Reads the box shared by volumes and the lesson's log. withRotation also decides whether
    // "name" is allowed: the log passes false, since its name is fixed by the code that calls
    // this.
    bool Box(const json& j, const std::string& where, LevelBox& box, bool withRotation) {
        if (withRotation ? !Keys(j, where, {"name", "position", "size", "depth", "rotation"})
                         : !Keys(j, where, {"position", "size", "depth"}))
            return false;
        // Presence is tested before indexing because operator[] on a const nlohmann object is
        // undefined for an absent key.
        if (!j.contains("position")) return Fail(where, "needs a position");
        if (!j.contains("size")) return Fail(where, "needs a size");
        if (!Pair(j["position"], where + ".position", box.position) || !Size(j["size"], where + ".size", box.size))
            return false;
        // Optional keys leave the field as the caller set it, so LevelBox's own defaults, or a
        // name assigned beforehand, survive when the key is absent.
        if (j.contains("depth") && !Positive(j["depth"], where + ".depth", box.depth)) return false;
        if (j.contains("rotation") && !Number(j["rotation"], where + ".rotation", box.rotation)) return false;
        if (j.contains("name") && !Text(j["name"], where + ".name", box.name)) return false;
        return true;
    }
    // pumping tells which of the two lesson types the document holds and thereby which kinds are
    // legal. An option key on the wrong kind is an error even when its value is false.
    bool Volume(const json& j, const std::string& where, TutorialVolume& v, bool pumping) {
        if (!Keys(j, where, {"kind", "name", "position", "size", "depth", "rotation", "isAReminder", "onlyDisplayIfPumpIsHeld"}))
            return false;
        if (!j.contains("kind") || !Text(j["kind"], where + ".kind", v.kind))
            return Fail(where + ".kind", "needs a kind");
        const bool pumpingKind = v.kind == "pump" || v.kind == "release" || v.kind == "release2" || v.kind == "dive";
        if (pumping && !pumpingKind)
            return Fail(where + ".kind", "\"" + v.kind + "\" is not a pumping volume (pump, release, release2, dive)");
        if (!pumping && v.kind != "trickEnd") return Fail(where + ".kind", "a trick tutorial's volumes are \"trickEnd\"");
        // Box refuses keys it does not know, so the volume's own keys are removed first, from a
        // copy because j is const and the option values are still read from it below. A new
        // volume-only key has to be added to Keys above and erased here as well.
        json box = j;
        box.erase("kind");
        box.erase("isAReminder");
        box.erase("onlyDisplayIfPumpIsHeld");
        if (!Box(box, where, v.box, true)) return false;
        if (j.contains("isAReminder")) {
            if (v.kind != "pump") return Fail(where + ".isAReminder", "only a pump volume can be a reminder");
            if (!Bool(j["isAReminder"], where + ".isAReminder", v.isAReminder)) return false;
        }
        if (j.contains("onlyDisplayIfPumpIsHeld")) {
            if (v.kind != "release2") return Fail(where + ".onlyDisplayIfPumpIsHeld", "only for a release2 volume");
            if (!Bool(j["onlyDisplayIfPumpIsHeld"], where + ".onlyDisplayIfPumpIsHeld", v.onlyDisplayIfPumpIsHeld))
                return false;
        }
        return true;
    }
    // Requires the seven sprite names, both trick ids and both crash texts; the switch flag, the
    // rail and the log are optional, subject to the final check that ties them together.
    bool Lesson(const json& j, const std::string& where, TrickLesson& l) {
        if (!Keys(j, where, {"sprite1name", "sprite2name", "sprite3name", "sprite4name", "sprite5name", "sprite6name",
                             "sprite7name", "trick1id", "trick2id", "trick1crashtext", "trick2crashtext",
                             "shouldSwitchLevelObjects", "tutorial_rail", "tutorial_log"}))
            return false;
        // The document counts sprites from 1 and the array from 0: "sprite1name" fills
        // spriteName[0] and "sprite7name" fills spriteName[6].
        for (int i = 0; i < 7; ++i) {
            const std::string key = "sprite" + std::to_string(i + 1) + "name";
            if (!j.contains(key)) return Fail(where, "needs " + key);
            if (!Text(j[key], where + "." + key, l.spriteName[i])) return false;
        }
        for (const char* key : {"trick1id", "trick2id", "trick1crashtext", "trick2crashtext"})
            if (!j.contains(key)) return Fail(where, std::string("needs ") + key);
        if (!Int(j["trick1id"], where + ".trick1id", l.trick1id) || !Int(j["trick2id"], where + ".trick2id", l.trick2id) ||
            !Text(j["trick1crashtext"], where + ".trick1crashtext", l.trick1crashtext) ||
            !Text(j["trick2crashtext"], where + ".trick2crashtext", l.trick2crashtext))
            return false;
        if (j.contains("shouldSwitchLevelObjects") &&
            !Bool(j["shouldSwitchLevelObjects"], where + ".shouldSwitchLevelObjects", l.shouldSwitchLevelObjects))
            return false;
        if (j.contains("tutorial_rail")) {
            const json& r = j["tutorial_rail"];
            const std::string at = where + ".tutorial_rail";
            if (!Keys(r, at, {"from", "to", "thickness", "depth"})) return false;
            LevelRail rail;
            // The object's name equals the key under which BuildTutorialScene registers its
            // factory. "name" is not an accepted key here, so a document cannot make the two
            // differ.
            rail.name = trickTutorialController::railResource;
            if (!r.contains("from") || !r.contains("to")) return Fail(at, "needs from and to");
            if (!Pair(r["from"], at + ".from", rail.from) || !Pair(r["to"], at + ".to", rail.to)) return false;
            // Keeps the rail running left to right, so its angle in MakeRail stays strictly
            // between -90 and 90 degrees. A reversed rail would be turned over, putting the face
            // meant for riding underneath. Equal x values, a vertical rail, are refused too.
            if (rail.to.x <= rail.from.x) return Fail(at + ".to", "to.x must be greater than from.x");
            if (r.contains("thickness") && !Positive(r["thickness"], at + ".thickness", rail.thickness)) return false;
            if (r.contains("depth") && !Positive(r["depth"], at + ".depth", rail.depth)) return false;
            l.rail = rail;
        }
        if (j.contains("tutorial_log")) {
            LevelBox log;
            log.name = trickTutorialController::logResource;
            if (!Box(j["tutorial_log"], where + ".tutorial_log", log, false)) return false;
            l.log = log;
        }
        // Checked last, once both optional parts have been read; one of the two alone is not
        // enough when the flag is set.
        if (l.shouldSwitchLevelObjects && (!l.rail || !l.log))
            return Fail(where, "a lesson that switches its level objects needs tutorial_rail and tutorial_log");
        return true;
    }
};

// Depth-first search that tests t itself before its children. With duplicate names the first in
// child order wins; null means nothing matched.
engine::GameObject* FindUnder(engine::Transform& t, const std::string& name) {
    if (t.gameObject().name == name) return &t.gameObject();
    for (engine::Transform* child : t.children())
        if (engine::GameObject* found = FindUnder(*child, name)) return found;
    return nullptr;
}

// Replaces the whole material list with a single material. It does nothing on an object without a
// MeshRenderer, so it has to be called after that component is added.
void Paint(engine::GameObject* o, const char* material) {
    if (auto* renderer = o->GetComponent<engine::MeshRenderer>())
        renderer->sharedMaterials = {engine::Resources::Load<engine::Material>(material)};
}

// The rail a grind lesson rides: a bar whose top runs from one point to the other.
engine::GameObject* MakeRail(engine::Runtime& rt, const LevelRail& r) {
    rt.BeginBatch();
    engine::GameObject* level = rt.Find("Level");
    engine::GameObject* o = rt.CreateObject(r.name, level ? &level->transform() : nullptr);
    o->layer = ridingLayers::Grind;
    // From (0, 0) to (3, 4), d is (3, 4): the object sits at the midpoint (1.5, 2), turned by
    // about 53.13 degrees, and the box is 5 long.
    const glm::vec2 d = r.to - r.from;
    o->transform().SetPosition(glm::vec3((r.from + r.to) * 0.5f, 0.0f));
    o->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg));
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(glm::length(d), r.thickness, r.depth);
    // Moves the collider down by half its thickness in the rail's own rotated space, so its top
    // face, not its middle, passes through from and to. With a thickness of 0.2 the centre lies
    // 0.1 below the line.
    box->center = glm::vec3(0.0f, -r.thickness * 0.5f, 0.0f);
    o->AddComponent<engine::MeshFilter>(engine::Primitives::Box(box->size));
    o->AddComponent<engine::MeshRenderer>();
    Paint(o, "Props/metal");
    rt.EndBatch();
    return o;
}

// The log a manual lesson rides across: a manual pad.
engine::GameObject* MakeLog(engine::Runtime& rt, const LevelBox& b) {
    rt.BeginBatch();
    engine::GameObject* level = rt.Find("Level");
    engine::GameObject* o = rt.CreateObject(b.name, level ? &level->transform() : nullptr);
    o->layer = ridingLayers::ManualPad;
    // Unlike the rail, the log is centred on its position, so its top lies half its height above
    // position.y.
    o->transform().SetPosition(glm::vec3(b.position, 0.0f));
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(b.size, b.depth);
    o->AddComponent<engine::MeshFilter>(engine::Primitives::Box(box->size));
    o->AddComponent<engine::MeshRenderer>();
    Paint(o, "Props/wood");
    rt.EndBatch();
    return o;
}

// level must not be null. index counts from 0 and only serves the fallback name: an unnamed "pump"
// at index 0 becomes "pump volume 1". The caller adds the component that gives the volume its
// behaviour.
engine::GameObject* AddVolume(engine::Runtime& rt, engine::GameObject* level, const TutorialVolume& v, int index) {
    const std::string name = v.box.name.empty() ? v.kind + " volume " + std::to_string(index + 1) : v.box.name;
    engine::GameObject* o = rt.CreateObject(name, &level->transform());
    o->transform().SetPosition(glm::vec3(v.box.position, 0.0f));
    o->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, v.box.rotation));
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(v.box.size, v.box.depth);
    // Sets it apart from the rail and log boxes, which leave this flag alone.
    box->isTrigger = true;
    return o;
}

}  // namespace

// Compares whole names: "tutorial_1" to "tutorial_5" match, while "tutorial_6" and "tutorial_01"
// do not.
bool IsTutorialScene(const std::string& scene) {
    for (int n = 1; n <= tutorialCount; ++n)
        if (scene == "tutorial_" + std::to_string(n)) return true;
    return false;
}

// Does not check the name; "tutorial_2" gives "tutorials/tutorial_2.json" within the content
// folder.
std::string TutorialFilePath(const std::string& scene) {
    return engine::ContentFolder::Path("tutorials/" + scene + ".json");
}

namespace {

// Declared ahead because FromDocument calls it; the definition further down is in the same unnamed
// namespace.
std::optional<TutorialData> ReadLesson(json& doc, const std::string& file, std::string& error);

// Common end of both entry points. A failed parse passes its own message on, and an exception
// thrown while the values are read becomes an ordinary error at the root "$", so neither escapes
// as a std::exception.
std::optional<TutorialData> FromDocument(engine::JsonReader::Result parsed, const std::string& file, std::string& error) {
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    try {
        return ReadLesson(parsed.document, file, error);
    } catch (const std::exception& e) {
        error = file + ": $: " + engine::JsonReader::Describe(e);
        return std::nullopt;
    }
}

}  // namespace

std::optional<TutorialData> ParseTutorial(const std::string& text, const std::string& file, std::string& error) {
    return FromDocument(engine::JsonReader::Parse(text, file, engine::ContentFileLimits), file, error);
}

std::optional<TutorialData> LoadTutorialFile(const std::string& path, std::string& error) {
    auto parsed = engine::JsonReader::ReadFile(path, engine::ContentFileLimits);
    // Only a missing file gets this special message; other read or syntax faults keep the reader's
    // own text by way of FromDocument.
    if (parsed.fault == engine::JsonReader::Fault::Missing) {
        error = path + ": cannot be read (every tutorial scene needs its lesson file)";
        return std::nullopt;
    }
    return FromDocument(std::move(parsed), path, error);
}

namespace {

// Both top-level keys are optional, so "{}" is valid and gives a pumping tutorial with no volumes.
// error is written only on failure.
std::optional<TutorialData> ReadLesson(json& doc, const std::string& file, std::string& error) {
    Reader r{file, {}};
    TutorialData data;
    data.file = file;
    bool ok = r.Keys(doc, "$", {"volumes", "trickLesson"});
    // Must be read before the volumes, whatever their order in the document: whether
    // data.trickLesson is set decides which volume kinds are accepted below.
    if (ok && doc.contains("trickLesson")) {
        TrickLesson lesson;
        ok = r.Lesson(doc["trickLesson"], "$.trickLesson", lesson);
        data.trickLesson = lesson;
    }
    if (ok && doc.contains("volumes")) {
        if (!doc["volumes"].is_array()) ok = r.Fail("$.volumes", "must be a list");
        // ok in the condition stops the loop at the first bad volume, and also skips it when
        // "volumes" is not a list. A half-read volume may be pushed, but data is then discarded.
        for (size_t i = 0; ok && i < doc["volumes"].size(); ++i) {
            TutorialVolume v;
            ok = r.Volume(doc["volumes"][i], "$.volumes[" + std::to_string(i) + "]", v, !data.trickLesson);
            data.volumes.push_back(v);
        }
    }
    if (!ok) {
        error = r.error;
        return std::nullopt;
    }
    return data;
}

}  // namespace

void BuildTutorialScene(engine::Runtime& rt, const LevelData& level, const TutorialData& tutorial) {
    engine::GameObject* levelRoot = rt.Find("Level");
    if (!levelRoot) return;
    // The lesson's cards pause the game and chain through the game manager; a tutorial opened
    // straight from the command line gets one of its own, as the menus do.
    if (!GameManager::Instance) rt.CreateObject("GameManager")->AddComponent<GameManager>();

    // The tutorial's finish replaces the level's.
    engine::GameObject* finish = FindUnder(levelRoot->transform(), level.finish.name);
    // Only the component is destroyed. The finish object stays, and the branch below gives it the
    // ending that suits the lesson.
    if (finish)
        if (auto* levelFinish = finish->GetComponent<endOfLevelCollider>()) rt.Destroy(levelFinish);

    if (!tutorial.trickLesson) {
        levelRoot->AddComponent<tutorialOneController>();
        for (size_t i = 0; i < tutorial.volumes.size(); ++i) {
            const TutorialVolume& v = tutorial.volumes[i];
            engine::GameObject* o = AddVolume(rt, levelRoot, v, static_cast<int>(i));
            // The kinds match those Reader::Volume allows when there is no trick lesson. A kind
            // added there needs a branch here, or its volume would be a trigger box with no
            // controller.
            if (v.kind == "pump") o->AddComponent<pumpColliderController>()->isAReminder = v.isAReminder;
            else if (v.kind == "release") o->AddComponent<releaseColliderController>();
            else if (v.kind == "release2")
                o->AddComponent<releaseColliderController2>()->onlyDisplayIfPumpIsHeld = v.onlyDisplayIfPumpIsHeld;
            else if (v.kind == "dive") o->AddComponent<diveColliderController>();
        }
        if (finish) finish->AddComponent<endOfTutorialOneCollider>();
    } else {
        const TrickLesson& l = *tutorial.trickLesson;
        auto* lesson = levelRoot->AddComponent<trickTutorialController>();
        lesson->sprite1name = l.spriteName[0];
        lesson->sprite2name = l.spriteName[1];
        lesson->sprite3name = l.spriteName[2];
        lesson->sprite4name = l.spriteName[3];
        lesson->sprite5name = l.spriteName[4];
        lesson->sprite6name = l.spriteName[5];
        lesson->sprite7name = l.spriteName[6];
        lesson->trick1id = l.trick1id;
        lesson->trick2id = l.trick2id;
        lesson->trick1crashtext = l.trick1crashtext;
        lesson->trick2crashtext = l.trick2crashtext;
        lesson->shouldSwitchLevelObjects = l.shouldSwitchLevelObjects;
        // The rail is not created here; the lesson gets a factory to call by resource name. The
        // lambda holds its own copy because tutorial is only a reference and may be gone by the
        // time the factory runs. The log below is handled the same way.
        if (l.rail) {
            LevelRail rail = *l.rail;
            lesson->resources[trickTutorialController::railResource] = [rail](engine::Runtime& r) { return MakeRail(r, rail); };
        }
        if (l.log) {
            LevelBox log = *l.log;
            lesson->resources[trickTutorialController::logResource] = [log](engine::Runtime& r) { return MakeLog(r, log); };
        }
        rt.CreateObject("Tutorial Start", &levelRoot->transform())->AddComponent<trickTutorialStartCollider>();
        // Kind is not looked at, since the reader admits only "trickEnd" volumes beside a trick
        // lesson.
        for (size_t i = 0; i < tutorial.volumes.size(); ++i)
            AddVolume(rt, levelRoot, tutorial.volumes[i], static_cast<int>(i))->AddComponent<trickTutorialEndCollider>();
        if (finish) finish->AddComponent<endOfTrickTutorialCollider>();
    }

    // Applies to both lesson types. If the UI root or the button is absent, the dismiss behaviour
    // is simply not attached, so the UI has to be built before this call.
    if (engine::GameObject* root = rt.Find("UI Root"))
        if (engine::GameObject* okay = FindUnder(root->transform(), "Tutorial Okay Button"))
            okay->AddComponent<tutorialDismissButton>();
}

}  // namespace dirtline
