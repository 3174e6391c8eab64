#pragma once
// The platform preference store: integers, floats and texts by key, kept in a JSON file in
// the data folder and written whole and atomically. A key holds one kind of value at a time.
#include <map>
#include <memory>
#include <string>

#include "engine/platform/RepeatedFailure.h"

namespace engine {

class PreferenceStore {
public:
    PreferenceStore() = default;  // in memory only
    explicit PreferenceStore(std::string path);

    // Reads the file. A file that cannot be parsed is moved aside (kept), logged, and the
    // store starts empty. A file that is there but cannot be read (permissions, not a plain
    // file, too large) is logged and left alone: the store starts empty and never writes over
    // it. Returns false when the file was bad.
    bool Load();
    // Queues the file's write in the background writer when there are unsaved changes. A write
    // that fails is logged when it is answered, and the changes are unsaved again. Returns false
    // when the file is one that could not be read, or while the writes fail: the last one
    // answered failed (with the synchronous writer, the one just made).
    bool Save();
    bool dirty() const { return dirty_; }
    const std::string& path() const { return path_; }

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    std::string Serialize() const;

private:
    void Erase(const std::string& key);
    std::string path_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> strings_;
    bool dirty_ = false;
    bool keepFile_ = false;  // the file could not be read, so it is never replaced
    bool keepFileLogged_ = false;
    bool writeFailing_ = false;  // the last write answered failed
    // A disk that stays full fails every write: the first is logged in full, then fewer.
    RepeatedFailure writes_{"PlayerPrefs"};
    // Completions of queued writes reach the store only while it lives.
    std::shared_ptr<PreferenceStore*> self_ = std::make_shared<PreferenceStore*>(this);
};

// The process-wide preference store, as the game calls it.
class PlayerPrefs {
public:
    // Installs the store the game uses; without one, an in-memory store answers.
    static void Use(PreferenceStore* store);
    static PreferenceStore& Store();

    static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace engine
