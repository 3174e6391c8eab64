#pragma once
// The game's progress, options and counters: integers under string keys in one process-wide
// store. Every write is mirrored into the platform preference store; the store is kept on disk
// as "Save.sav" in the data folder and copied to the cloud saved game "Save".
//
// Older versions kept these integers only in the preference store. The one-time transfer (its
// mark is "HasTransferredPlayerPrefs" in the preference store) copies them in; until it has
// run, a key of the transfer list that the store lacks is read from there, so every read sees
// the merged store: the file's values first, then the older ones.
//
// The file on disk is never written over by a store that has not read it, and a save that
// would lower the completed challenges on disk keeps the old file beside it.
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

    // What every way into the game runs before it plays (start-up, a level or tutorial opened
    // from the command line): the one-time transfer when it has not run, then Load.
    static void Prepare();
    // Start-up, before Load: copies the older versions' values into the store once. Values
    // already in an existing "Save.sav" are never replaced; the transferred values only fill
    // keys the file does not have. The mark is set once the file has been written.
    static void TransferPlayerPrefs();
    // Recounts the progress, writes the file, then the cloud copy; callback(success) may be empty.
    static void Save(std::function<void(bool)> callback = {});
    // Reads the file, then offers the cloud copy, which wins when it holds more completed
    // challenges than the device; the device's store is then kept beside the file as
    // "Save.sav.replaced-<n>". callback() runs when loading is over.
    static void Load(std::function<void()> callback = {});

    // Writes "Save.sav" whole and atomically (temporary file, flush, rename), so a crash or a
    // full disk mid-write leaves the previous file in place. The write goes through the
    // background writer: true means it is queued (bytes holds what it writes), and landed(bytes)
    // runs on the main loop once it is on disk. A save refused here, or a write that fails,
    // reports false to callback (when given), logs, and leaves the store unchanged.
    static bool TrySaveLocalData(const std::function<void(bool)>& callback, std::string& bytes,
                                 std::function<void(const std::string&)> landed = {});
    // Reads "Save.sav" into Main. An empty or "null" document keeps the store and succeeds. A
    // value that is not a 32-bit integer is left out and logged; the others are read. A file
    // that cannot be read or parsed keeps the store, is moved aside (never deleted) and is
    // logged with its path and the error; the result is then false.
    static bool TryLoadLocalData();

    // Connections to parts of the game that sit above the store. Empty until installed.
    static inline GameDataCloud* cloud = nullptr;                  // the cloud save layer
    static inline std::function<int()> countCompletedChallenges;  // recounts "TotalProgress" and returns it

private:
    static void AdoptCloudCopy(const std::string& bytes, int local);
    // The save file this store has read or written (or found absent): the one it may replace.
    std::string loadedFrom_;
};

}  // namespace dirtline
