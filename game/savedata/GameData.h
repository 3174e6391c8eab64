#pragma once
// The game's progress, options and counters: integers under string keys in one process-wide
// store. Every write is mirrored into the platform preference store; the store is kept on disk
// as "Save.sav" in the data folder and copied to the cloud saved game "Save".
//
// Older versions kept these integers only in the preference store. Until the one-time transfer
// has run (its mark is "HasTransferredPlayerPrefs" in the preference store), reads come from
// there; afterwards from IntValues.
#include <functional>
#include <map>
#include <string>

#include "game/savedata/GameDataCloud.h"

namespace dirtline {

class GameData {
public:
    std::map<std::string, int> IntValues;  // the only member written to the file

    static constexpr const char* SaveFileName = "Save";     // the cloud saved game's name
    static constexpr const char* LocalFileName = "Save.sav";

    // The one store every part of the game uses; replaced as a whole when a loaded copy wins.
    static GameData& Main();
    // The data folder joined with "Save.sav".
    static std::string LocalSaveFilePath();

    // Reading a key the store does not have adds it with the default.
    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);

    // Start-up, before Load: copies the older versions' values into the store once. Values
    // already in an existing "Save.sav" are never replaced; the transferred values only fill
    // keys the file does not have. The mark is set once the file has been written.
    static void TransferPlayerPrefs();
    // Recounts the progress, writes the file, then the cloud copy; callback(success) may be empty.
    static void Save(std::function<void(bool)> callback = {});
    // Reads the file, then offers the cloud copy, which wins when it holds more completed
    // challenges than the device. callback() runs when loading is over.
    static void Load(std::function<void()> callback = {});

    // Writes "Save.sav" whole and atomically (temporary file, flush, rename), so a crash or a
    // full disk mid-write leaves the previous file in place. On failure reports false to
    // callback (when given), logs, and leaves the store unchanged.
    static bool TrySaveLocalData(const std::function<void(bool)>& callback, std::string& bytes);
    // Reads "Save.sav" into Main. An empty or "null" document keeps the store and succeeds. A
    // file that cannot be read or parsed keeps the store, is moved aside (never deleted) and is
    // logged with its path and the error; the result is then false.
    static bool TryLoadLocalData();

    // Connections to parts of the game that sit above the store. Empty until installed.
    static inline GameDataCloud* cloud = nullptr;                  // the cloud save layer
    static inline std::function<int()> countCompletedChallenges;  // recounts "TotalProgress" and returns it
};

}  // namespace dirtline
