#include "engine/platform/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {
constexpr const char* kTag = "PlayerPrefs";
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {}

bool PreferenceStore::Load() {
    ints_.clear();
    floats_.clear();
    strings_.clear();
    dirty_ = false;
    if (path_.empty() || !FileIO::Exists(path_)) return true;
    std::string error;
    auto text = FileIO::ReadWholeFile(path_, &error);
    if (!text) {
        Log::Error(kTag, "cannot read preferences: " + error + "; starting on defaults");
        return false;
    }
    try {
        auto doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("the document is not a JSON object");
        std::map<std::string, int> ints;
        std::map<std::string, float> floats;
        std::map<std::string, std::string> strings;
        if (doc.contains("ints"))
            for (auto& [k, v] : doc.at("ints").items()) {
                if (!v.is_number_integer()) throw std::runtime_error("\"ints\"/" + k + " is not an integer");
                auto n = v.get<long long>();
                if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("\"ints\"/" + k + " is out of range");
                ints[k] = static_cast<int>(n);
            }
        if (doc.contains("floats"))
            for (auto& [k, v] : doc.at("floats").items()) {
                if (!v.is_number()) throw std::runtime_error("\"floats\"/" + k + " is not a number");
                floats[k] = v.get<float>();
            }
        if (doc.contains("strings"))
            for (auto& [k, v] : doc.at("strings").items()) {
                if (!v.is_string()) throw std::runtime_error("\"strings\"/" + k + " is not a text");
                strings[k] = v.get<std::string>();
            }
        ints_ = std::move(ints);
        floats_ = std::move(floats);
        strings_ = std::move(strings);
        return true;
    } catch (const std::exception& e) {
        auto aside = FileIO::MoveAside(path_, "corrupt");
        Log::Error(kTag, "preferences file " + path_ + " cannot be parsed (" + e.what() + "); kept as " +
                             (aside ? *aside : std::string("(could not move it)")) + ", starting on defaults");
        return false;
    }
}

std::string PreferenceStore::Serialize() const {
    nlohmann::json doc = nlohmann::json::object();
    doc["ints"] = ints_;
    doc["floats"] = floats_;
    doc["strings"] = strings_;
    return doc.dump(2) + "\n";
}

bool PreferenceStore::Save() {
    if (!dirty_ || path_.empty()) return true;
    std::string error;
    if (!FileIO::WriteWholeFileAtomic(path_, Serialize(), &error)) {
        Log::Error(kTag, "cannot save preferences: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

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

void PreferenceStore::Erase(const std::string& key) {
    ints_.erase(key);
    floats_.erase(key);
    strings_.erase(key);
}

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
    if (HasKey(key)) dirty_ = true;
    Erase(key);
}

void PreferenceStore::DeleteAll() {
    ints_.clear();
    floats_.clear();
    strings_.clear();
    dirty_ = true;
}

namespace {
PreferenceStore*& Installed() {
    static PreferenceStore* store = nullptr;
    return store;
}
}  // namespace

void PlayerPrefs::Use(PreferenceStore* store) { Installed() = store; }

PreferenceStore& PlayerPrefs::Store() {
    static PreferenceStore memory;
    return Installed() ? *Installed() : memory;
}

}  // namespace engine
