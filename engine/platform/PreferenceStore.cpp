/*
 * Holds preferences in three maps, one for each kind of value, filled from a JSON file by Load and
 * written back whole by Save. Setters and deletions change the maps and mark them dirty; Save
 * passes the text from Serialize to BackgroundWriter, whose answer updates the failure state and
 * can mark the store dirty again. When Load finds a file it must not replace, it sets keepFile_,
 * which blocks Save until another Load. PlayerPrefs forwards to the installed store, or to one
 * held in memory.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"

namespace engine {

namespace {

constexpr const char* kTag = "PlayerPrefs";

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {}

// Everything is reset first, so unsaved changes are dropped and each failing way out leaves the
// store empty. A missing file counts as success, as on a first start.
bool PreferenceStore::Load() {
    ints_.clear();
    floats_.clear();
    strings_.clear();
    dirty_ = false;
    keepFile_ = false;
    keepFileLogged_ = false;
    if (path_.empty()) return true;
    JsonReader::Result read = JsonReader::ReadFile(path_, SaveFileLimits);
    if (read.fault == JsonReader::Fault::Missing) return true;
    // Invalid is left out here because unparsable text is handled by the catch block below. If the
    // move aside fails, control falls through to the next branch, which protects the path with
    // keepFile_.
    if (!read && read.fault != JsonReader::Fault::Invalid && FileIO::HoldsNoFile(path_)) {
        // A folder, a pipe or a link to a device or to nothing can hold no settings: it goes
        // aside (whole), so that the settings can be saved again.
        if (auto aside = FileIO::MoveAside(path_, "unusable")) {
            Log::Error(kTag, read.error + "; it is kept as " + *aside + " and the game starts on defaults");
            return false;
        }
    }
    if (!read && read.fault != JsonReader::Fault::Invalid) {
        // The file is there but could not be read (permissions, a folder, too large): it may
        // hold the player's settings, so it is never replaced by defaults.
        keepFile_ = true;
        Log::Error(kTag, read.error + "; starting on defaults and leaving the file as it is");
        return false;
    }
    try {
        // Thrown so that text that is not JSON ends in the same handler as a document of the wrong
        // shape.
        if (!read) throw std::runtime_error(read.error);
        const nlohmann::json& doc = read.document;
        if (!doc.is_object()) throw std::runtime_error(path_ + ": $: expected an object, found " + JsonReader::Describe(doc));
        // Values are gathered in local maps and moved into the store only after each section has
        // passed. A bad entry in "strings" therefore does not leave the integers of the same file
        // behind.
        std::map<std::string, int> ints;
        std::map<std::string, float> floats;
        std::map<std::string, std::string> strings;
        // A missing section gives null and its map stays empty; one that is present but not an
        // object throws. The pointer leads into read.document, which outlives the loops below.
        auto section = [&](const char* name) -> const nlohmann::json* {
            auto it = doc.find(name);
            if (it == doc.end()) return nullptr;
            if (!it->is_object())
                throw std::runtime_error(path_ + ": $." + name + ": expected an object, found " + JsonReader::Describe(*it));
            return &*it;
        };
        // Names the place of a bad value: for the path prefs.json, the section "floats" and the
        // key "volume" it gives prefs.json: $.floats["volume"]: and a space.
        auto where = [&](const char* name, const std::string& key) {
            return path_ + ": $." + name + "[\"" + JsonReader::Quote(key) + "\"]: ";
        };
        if (const auto* s = section("ints"))
            for (auto& [k, v] : s->items()) {
                auto n = JsonReader::Int(v);
                // Int gives nothing both for a wrong kind and for a number that does not fit, so
                // the message tells them apart: 3000000000 is "one out of range", 2.5 is "a number
                // with a fraction or exponent".
                if (!n)
                    throw std::runtime_error(where("ints", k) + "expected a 32-bit integer, found " +
                                             (v.is_number_integer() ? "one out of range" : JsonReader::Describe(v)));
                ints[k] = *n;
            }
        if (const auto* s = section("floats"))
            for (auto& [k, v] : s->items()) {
                auto f = JsonReader::Float(v);
                if (!f)
                    throw std::runtime_error(where("floats", k) + "expected a number within float range, found " +
                                             (v.is_number() ? "one out of range" : JsonReader::Describe(v)));
                floats[k] = *f;
            }
        if (const auto* s = section("strings"))
            for (auto& [k, v] : s->items()) {
                if (!v.is_string()) throw std::runtime_error(where("strings", k) + "expected a string, found " + JsonReader::Describe(v));
                strings[k] = v.get<std::string>();
            }
        ints_ = std::move(ints);
        floats_ = std::move(floats);
        strings_ = std::move(strings);
        return true;
    } catch (const std::exception& e) {
        auto aside = FileIO::MoveAside(path_, "corrupt");
        Log::Error(kTag, std::string("preferences cannot be used: ") + e.what() + "; kept as " +
                             (aside ? *aside : std::string("(could not move it)")) + ", starting on defaults");
        return false;
    }
}

// The section names must match those Load looks up. Empty maps become empty objects, which Load
// accepts, and keys come out sorted, so equal contents give equal text.
std::string PreferenceStore::Serialize() const {
    nlohmann::json doc = nlohmann::json::object();
    doc["ints"] = ints_;
    doc["floats"] = floats_;
    doc["strings"] = strings_;
    return doc.dump(2) + "\n";
}

bool PreferenceStore::Save() {
    if (!dirty_ || path_.empty()) return true;
    if (keepFile_) {
        if (!keepFileLogged_)
            Log::Error(kTag, "not saving preferences over " + path_ + ", which could not be read; changes stay in memory");
        keepFileLogged_ = true;
        return false;
    }
    // Cleared before the write is handed over: a synchronous writer runs the callback inside
    // Write, and clearing afterwards would wipe out the mark that a failure sets. A change made
    // while the write is queued also marks the store dirty again, for the next Save.
    dirty_ = false;
    std::weak_ptr<PreferenceStore*> store = self_;
    BackgroundWriter::Main().Write(path_, Serialize(), [store](bool ok, const std::string& error) {
        auto alive = store.lock();
        if (!alive) return;
        PreferenceStore& self = **alive;
        self.writeFailing_ = !ok;
        if (ok) {
            self.writes_.Succeeded("saving the preferences");
            return;
        }
        // Unsaved again, for the next Save to try once more.
        self.dirty_ = true;
        self.writes_.Failed("cannot save preferences: " + error);
    });
    // A synchronous writer has answered already; a background one tells of the write before.
    return !writeFailing_;
}

// Looks only among the integers, without conversion: a key that holds a float or a text gives the
// default. Using find keeps a read from adding the key.
int PreferenceStore::GetInt(const std::string& key, int d) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? d : it->second;
}

float PreferenceStore::GetFloat(const std::string& key, float d) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? d : it->second;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& d) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? d : it->second;
}

// Clearing the key from all three maps is what keeps it to one kind: SetFloat after SetInt on the
// same key leaves only the float. The dirty mark is left to the caller.
void PreferenceStore::Erase(const std::string& key) {
    ints_.erase(key);
    floats_.erase(key);
    strings_.erase(key);
}

// The store becomes dirty even when the value equals the one already held.
void PreferenceStore::SetInt(const std::string& key, int value) {
    Erase(key);
    ints_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    Erase(key);
    floats_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Erase(key);
    strings_[key] = value;
    dirty_ = true;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return ints_.count(key) || floats_.count(key) || strings_.count(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    // Asked before Erase, while the key can still be found; deleting an absent key causes no
    // write.
    if (HasKey(key)) dirty_ = true;
    Erase(key);
}

// The file itself stays; the next Save writes it with three empty sections.
void PreferenceStore::DeleteAll() {
    ints_.clear();
    floats_.clear();
    strings_.clear();
    dirty_ = true;
}

namespace {
// The pointer is not owned: the installed store must outlive its use here, or be replaced through
// Use before it is destroyed.
PreferenceStore*& Installed() {
    static PreferenceStore* store = nullptr;
    return store;
}
}  // namespace

void PlayerPrefs::Use(PreferenceStore* store) { Installed() = store; }

// The fallback has an empty path, so its Save returns true and writes nothing. Values set in it
// are not carried over when a store is installed later.
PreferenceStore& PlayerPrefs::Store() {
    static PreferenceStore memory;
    return Installed() ? *Installed() : memory;
}

}  // namespace engine
