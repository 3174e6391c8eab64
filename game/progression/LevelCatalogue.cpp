/*
 * Turns the catalogue JSON into LevelChallenge records and refuses the whole document at the first
 * failed check. Load and Parse both go through FromDocument to ReadCatalogue, where a Reader
 * fetches the values, checks them and throws a CatalogueError that says where the trouble is. The
 * built-in list from Levels decides which identifiers must be present and the order in which
 * records are added. UsePath changes the location that later DefaultPath calls return.
 */
#include "game/progression/LevelCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"
#include "game/trick-catalogue/TrickCatalogue.h"


namespace dirtline {

namespace {

using nlohmann::json;

// Checked access to the JSON values. It holds only the file name for messages; the level and field
// are passed down with each call so that an error can name the exact place.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Builds messages such as: catalogue.json, level "starter_1", field "levelWorld": 7 is outside
    // 1 to 4. Empty level or field names are left out. As it never returns, callers can use the
    // checked value straight after the call.
    [[noreturn]] void Fail(const std::string& level, const std::string& field, const std::string& what) const {
        std::string where = file_;
        if (!level.empty()) where += ", level \"" + level + "\"";
        if (!field.empty()) where += ", field \"" + field + "\"";
        throw CatalogueError(where + ": " + what);
    }

    const json& Member(const json& object, const std::string& level, const std::string& field) const {
        auto it = object.find(field);
        if (it == object.end()) Fail(level, field, "missing");
        return *it;
    }
    std::string String(const json& object, const std::string& level, const std::string& field) const {
        const json& v = Member(object, level, field);
        if (!v.is_string()) Fail(level, field, std::string("expected a text, found a JSON ") + v.type_name());
        return v.get<std::string>();
    }
    // Works on a value already fetched, so it also serves list elements, which have no field name
    // of their own. The overload below looks the field up first and adds a range.
    int Int(const json& v, const std::string& level, const std::string& field) const {
        // The type is tested before the size, so 1.5 or "3" is reported as the wrong kind and only
        // a true integer can be reported as too large.
        if (!v.is_number_integer()) Fail(level, field, "expected an integer, found " + engine::JsonReader::Describe(v));
        auto n = engine::JsonReader::Int(v);
        if (!n) Fail(level, field, "the integer is out of the 32-bit range");
        return *n;
    }
    int Int(const json& object, const std::string& level, const std::string& field, int low, int high) const {
        int n = Int(Member(object, level, field), level, field);
        // Both ends are allowed: with 1 to 4, the values 1 and 4 pass while 0 and 5 fail.
        if (n < low || n > high)
            Fail(level, field, std::to_string(n) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
        return n;
    }
    // For top-level fields only, hence the empty level name. The fallback covers an absent field;
    // one that is present with another type, null included, is an error.
    bool Bool(const json& object, const std::string& field, bool fallback) const {
        auto it = object.find(field);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) Fail({}, field, "expected true or false, found " + engine::JsonReader::Describe(*it));
        return it->get<bool>();
    }

    TrickLine Line(const json& object, const std::string& level, const std::string& field) const {
        const json& v = Member(object, level, field);
        if (!v.is_array()) Fail(level, field, std::string("expected a list of segments, found a JSON ") + v.type_name());
        TrickLine line;
        // The index becomes part of the field name, so an error in the first segment is reported
        // under "targetTrick1[0]". An empty list gives an empty line without an error.
        for (size_t i = 0; i < v.size(); ++i) line.push_back(Segment(v[i], level, field + "[" + std::to_string(i) + "]"));
        return line;
    }

private:
    TrickSegment Segment(const json& v, const std::string& level, const std::string& field) const {
        static const std::set<std::string> known = {"numFrontflips", "numBackflips", "numSpins", "tricks", "isPopulated"};
        if (!v.is_object()) Fail(level, field, std::string("expected a segment object, found a JSON ") + v.type_name());
        // Without this check a misspelt name such as "numSpin" would be ignored and its count
        // would silently become 0.
        for (auto& [name, value] : v.items())
            if (!known.count(name)) Fail(level, field + "." + name, "not a segment field");
        TrickSegment s;
        // An absent count means 0, so a segment needs to name only what it contains.
        auto count = [&](const char* name) {
            auto it = v.find(name);
            if (it == v.end()) return 0;
            int n = Int(*it, level, field + "." + name);
            if (n < 0) Fail(level, field + "." + name, "a count cannot be negative");
            return n;
        };
        s.numFrontflips = count("numFrontflips");
        s.numBackflips = count("numBackflips");
        s.numSpins = count("numSpins");
        if (auto it = v.find("tricks"); it != v.end()) {
            if (!it->is_array()) Fail(level, field + ".tricks", "expected a list of trick ids");
            for (size_t i = 0; i < it->size(); ++i) {
                std::string f = field + ".tricks[" + std::to_string(i) + "]";
                int id = Int((*it)[i], level, f);
                // The file holds trick ids only; the trick itself comes from TrickCatalogue. An
                // unknown id must fail here, before the pointer is used. Order and repeats in the
                // list are kept.
                const Trick* trick = TrickCatalogue::Find(id);
                if (!trick) Fail(level, f, "unknown trick id " + std::to_string(id));
                s.tricks.push_back(*trick);
            }
        }
        // Worked out from the content: {"numSpins": 2} is populated and {} is not. An explicit
        // "isPopulated" below overrides this either way, so it has to be read afterwards.
        s.isPopulated = s.numFrontflips || s.numBackflips || s.numSpins || !s.tricks.empty();
        if (auto it = v.find("isPopulated"); it != v.end()) {
            if (!it->is_boolean()) Fail(level, field + ".isPopulated", "expected true or false");
            s.isPopulated = it->get<bool>();
        }
        return s;
    }

    std::string file_;
};

// The names a level object may hold. ReadCatalogue also requires each of them, so a new level
// field has to be added both here and there.
const std::set<std::string>& LevelFields() {
    static const std::set<std::string> fields = {
        "levelName",        "levelFileName",    "leaderboardId",    "levelWorld",      "levelDifficulty",
        "trickScore1",      "trickScore2",      "trickScore3",      "levelScore1",     "levelScore2",
        "levelScore3",      "targetTrickName1", "targetTrickName2", "targetTrickName3", "targetTrick1",
        "targetTrick2",     "targetTrick3"};
    return fields;
}

}  // namespace

// The order here is the order of the game's catalogue and so of the world lists, because
// ReadCatalogue walks this list. The JSON object could not supply it, as nlohmann::json sorts its
// keys by default. A level added here must also be added to the file, or loading fails.
const std::vector<LevelCatalogue::Level>& LevelCatalogue::Levels() {
    static const std::vector<Level> levels = {
        {"starter_1", "1_starter"},
        {"training_wheels_1", "1_training_wheels"},
        {"pump_bump_1", "1_pump_bump"},
        {"sparks_2", "2_sparks"},
        {"wake_up_call_2", "2_wake_up_call"},
        {"log_ride_2", "2_log_ride"},
        {"close_call_3", "3_close_call"},
        {"the_snake_3", "3_the_snake"},
        {"freestyle_4", "4_freestyle"},
        {"eruption_4", "4_eruption"},
        {"tsunami_5", "5_tsunami"},
        {"dune_1", "1_dune"},
        {"tipped_1", "1_tipped"},
        {"the_mine_2", "2_the_mine"},
        {"demolition_2", "2_demolition"},
        {"big_plans_2", "2_big_plans"},
        {"classic_3", "3_classic"},
        {"bandit_3", "3_bandit"},
        {"new_school_3", "3_new_school"},
        {"tumbleweed_4", "4_tumbleweed"},
        {"rooftop_4", "4_rooftop"},
        {"adventure_line_5", "5_adventure_line"},
        {"runaway_night_train_5", "5_runaway_night_train"},
        {"sunday_morning_1", "1_sunday_morning"},
        {"basics_2", "2_basics"},
        {"the_wedge_2", "2_wedge"},
        {"half_cut_3", "3_half_cut"},
        {"less_is_more_3", "3_less_is_more"},
        {"choices_3", "3_choices"},
        {"the_condor_4", "4_the_condor"},
        {"shallow_grave_4", "4_shallow_grave"},
        {"raise_the_roof_4", "4_raise_the_roof"},
        {"apex_4", "4_apex"},
        {"balance_5", "5_balance"},
        {"all_time_high_5", "5_all_time_high"},
        {"tropic_thunder_5", "5_tropic_thunder"},
        {"stepped_up_1", "1_stepped_up"},
        {"satellite_1", "1_satellite"},
        {"boxed_in_2", "2_boxed_in"},
        {"standard_3", "3_standard"},
        {"the_deep_3", "3_the_deep"},
        {"peaks_4", "4_peaks"},
        {"outcrop_4", "4_outcrop"},
        {"complex_4", "4_complex"},
        {"long_drop_5", "5_long_drop"},
        {"bucket_list_5", "5_bucket_list"},
        {"the_edge_5", "5_the_edge"},
        {"whiplash_5", "5_whiplash"},
        {"the_section_5", "5_the_section"},
        {"the_cave_5", "5_the_cave"},
    };
    return levels;
}

// Reads the single digit after a final underscore: "log_ride_2" gives 2. "level_10" gives 0, as
// the character before its last is not an underscore, and so does a final "_0".
int LevelCatalogue::WorldOf(const std::string& identifier) {
    // The length is tested first because size() - 2 is unsigned and would wrap round for a shorter
    // identifier.
    if (identifier.size() < 2 || identifier[identifier.size() - 2] != '_') return 0;
    char c = identifier.back();
    return c >= '1' && c <= '9' ? c - '0' : 0;
}

namespace {
// One string shared by DefaultPath and UsePath. As a local static it is built at first use, so it
// is ready even if a global object's constructor asks for the path.
std::string& FixedPath() {
    static std::string path;
    return path;
}
}  // namespace

std::string LevelCatalogue::DefaultPath() {
    // An empty fixed path means the content folder's own file, so UsePath with an empty text
    // restores the default.
    return FixedPath().empty() ? engine::ContentFolder::Path("catalogue.json") : FixedPath();
}

// Has to run before a GameManager is constructed to affect it, since that constructor copies the
// path into catalogueFile.
void LevelCatalogue::UsePath(const std::string& path) { FixedPath() = path; }

namespace {
// Declared ahead because Load and Parse use it; the body is further down in the same unnamed
// namespace.
LevelCatalogue FromDocument(const engine::JsonReader::Result& parsed, const std::string& fileName);
}  // namespace

// The path also serves as the file name in error messages. Parse differs only in taking the text
// directly, with a name given by the caller.
LevelCatalogue LevelCatalogue::Load(const std::string& path) {
    return FromDocument(engine::JsonReader::ReadFile(path, engine::ContentFileLimits), path);
}

LevelCatalogue LevelCatalogue::Parse(const std::string& text, const std::string& fileName) {
    return FromDocument(engine::JsonReader::Parse(text, fileName, engine::ContentFileLimits), fileName);
}

namespace {

LevelCatalogue ReadCatalogue(const nlohmann::json& doc, const std::string& fileName);

LevelCatalogue FromDocument(const engine::JsonReader::Result& parsed, const std::string& fileName) {
    // A failed read or parse arrives as a result with an error text, not as an exception, and is
    // turned into one here.
    if (!parsed) throw CatalogueError(parsed.error);
    // Errors raised by Reader pass through unchanged, as they already name the file. Other
    // standard exceptions are converted with the file name in front, because
    // GameManager::LoadCatalogue catches CatalogueError alone.
    try {
        return ReadCatalogue(parsed.document, fileName);
    } catch (const CatalogueError&) {
        throw;
    } catch (const std::exception& e) {
        throw CatalogueError(fileName + ": " + engine::JsonReader::Describe(e));
    }
}

// Fills a local catalogue and returns it only at the end, so a failure at any level leaves the
// caller with no partial result.
LevelCatalogue ReadCatalogue(const nlohmann::json& doc, const std::string& fileName) {
    using Level = LevelCatalogue::Level;
    Reader r(fileName);
    if (!doc.is_object()) r.Fail({}, {}, "expected a JSON object");
    static const std::set<std::string> topFields = {"advancedGrindsUnlocked", "spinUnlocked", "tricks1Unlocked",
                                                    "tricks2Unlocked", "levels"};
    for (auto& [name, value] : doc.items())
        if (!topFields.count(name)) r.Fail({}, name, "not a catalogue field");

    LevelCatalogue out;
    // These four may be left out of the file; "levels" may not.
    out.advancedGrindsUnlocked = r.Bool(doc, "advancedGrindsUnlocked", false);
    out.spinUnlocked = r.Bool(doc, "spinUnlocked", true);
    out.tricks1Unlocked = r.Bool(doc, "tricks1Unlocked", true);
    out.tricks2Unlocked = r.Bool(doc, "tricks2Unlocked", true);

    const json& levels = r.Member(doc, {}, "levels");
    if (!levels.is_object()) r.Fail({}, "levels", "expected an object of levels by identifier");
    std::set<std::string> expected;
    for (const Level& level : LevelCatalogue::Levels()) expected.insert(level.identifier);
    // Refuses identifiers the game does not know. The loop below refuses missing ones, so together
    // they make the file's set of levels match the built-in list exactly.
    for (auto& [id, value] : levels.items())
        if (!expected.count(id)) r.Fail(id, {}, "not a level of the game");

    for (const Level& level : LevelCatalogue::Levels()) {
        const std::string id = level.identifier;
        auto found = levels.find(id);
        if (found == levels.end()) r.Fail(id, {}, "the level is missing");
        const json& v = *found;
        if (!v.is_object()) r.Fail(id, {}, "expected an object");
        for (auto& [name, value] : v.items())
            if (!LevelFields().count(name)) r.Fail(id, name, "not a level field");
        // A new record for each level, since the dictionary shares ownership of it and keeps it
        // after this loop.
        auto c = std::make_shared<LevelChallenge>();
        c->levelName = r.String(v, id, "levelName");
        c->levelFileName = r.String(v, id, "levelFileName");
        if (c->levelFileName.empty()) r.Fail(id, "levelFileName", "the scene name is empty");
        c->leaderboardId = r.String(v, id, "leaderboardId");
        // Runs to 4 while levelDifficulty runs to 5: the two are separate numbers and are not
        // compared with each other.
        c->levelWorld = r.Int(v, id, "levelWorld", 1, 4);
        c->levelDifficulty = r.Int(v, id, "levelDifficulty", 1, 5);
        // The identifier and the field must agree: "tsunami_5" needs a levelDifficulty of 5. This
        // keeps the world lists, which are built from the field, in step with the identifiers.
        if (c->levelDifficulty != LevelCatalogue::WorldOf(id))
            r.Fail(id, "levelDifficulty", std::to_string(c->levelDifficulty) + " is not the world the identifier ends in");
        // For the six scores the upper limit adds nothing, as Int has already refused values
        // beyond 32 bits; the range is there to reject negative ones.
        c->trickScore1 = r.Int(v, id, "trickScore1", 0, INT32_MAX);
        c->trickScore2 = r.Int(v, id, "trickScore2", 0, INT32_MAX);
        c->trickScore3 = r.Int(v, id, "trickScore3", 0, INT32_MAX);
        c->levelScore1 = r.Int(v, id, "levelScore1", 0, INT32_MAX);
        c->levelScore2 = r.Int(v, id, "levelScore2", 0, INT32_MAX);
        c->levelScore3 = r.Int(v, id, "levelScore3", 0, INT32_MAX);
        c->targetTrickName1 = r.String(v, id, "targetTrickName1");
        c->targetTrickName2 = r.String(v, id, "targetTrickName2");
        c->targetTrickName3 = r.String(v, id, "targetTrickName3");
        // Each target line must be present, though its list may be empty.
        c->targetTrick1 = r.Line(v, id, "targetTrick1");
        c->targetTrick2 = r.Line(v, id, "targetTrick2");
        c->targetTrick3 = r.Line(v, id, "targetTrick3");
        // Added only after every field has passed. The record is moved away, so c must not be used
        // after this.
        out.challengeDictionary.Add(id, std::move(c));
    }
    return out;
}

}  // namespace

}  // namespace dirtline
