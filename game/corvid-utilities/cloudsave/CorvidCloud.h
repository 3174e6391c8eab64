#pragma once
// The cloud-save layer: named blobs of bytes stored through one back end, after making sure
// the player is signed in, one operation at a time, with events at the start and end of each.
// A call made while another runs, or before Initialize, fails at once.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/corvid-utilities/cloudsave/CorvidCloudImplementation.h"
#include "game/corvid-utilities/core/CorvidEvent.h"

namespace CorvidUtilities::CloudSave {

// A type the typed save and load can carry: JSON text out, and back (nothing when unreadable).
template <class T>
concept CorvidJsonSerialisable = std::default_initializable<T> && requires(const T& value, const std::string& text) {
    { value.ToJson() } -> std::convertible_to<std::string>;
    { T::FromJson(text) } -> std::same_as<std::optional<T>>;
};

class CorvidCloud {
public:
    static inline std::shared_ptr<CorvidCloudImplementation> _implementation;
    // Played time, in seconds, written with a save's metadata and read back by a load.
    static inline float TotalPlayTime = 0.0f;
    static inline int32_t _lastFileSize = 0;
    static inline bool _isBusy = false;

    static inline Core::CorvidEvent<> GameDataSaveStart, GameDataLoadStart, GameDataDeleteStart;
    static inline Core::CorvidEvent<bool> GameDataSaveFinish, GameDataLoadFinish, GameDataDeleteFinish;

    static bool IsBusy() { return _isBusy; }
    // Keeps the first back end it is given; later calls are ignored.
    static void Initialize(std::shared_ptr<CorvidCloudImplementation> implementation);
    static bool IsReady(const std::string& methodName);

    static void SaveData(const std::string& filename, const Bytes& bytes, std::function<void(bool)> callback);
    static void SaveData(const std::string& filename, const std::string& dataString, std::function<void(bool)> callback);
    template <CorvidJsonSerialisable T>
    static void SaveData(const std::string& filename, const T& target, std::function<void(bool)> callback) {
        SaveData(filename, std::string(target.ToJson()), std::move(callback));
    }
    static void LoadGameDataAsBytes(const std::string& filename, std::function<void(std::optional<Bytes>)> callback);
    // A missing, empty or unreadable blob gives a newly made T.
    template <CorvidJsonSerialisable T>
    static void LoadGameData(const std::string& filename, std::function<void(T)> callback) {
        LoadGameDataAsBytes(filename, [callback](std::optional<Bytes> bytes) {
            std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
            std::optional<T> value = text.empty() ? std::nullopt : T::FromJson(text);
            if (callback) callback(value ? std::move(*value) : T{});
        });
    }
    static void DeleteGameData(const std::string& filename, std::function<void(bool)> callback);

    // "0B", or the length in the largest unit up to "TB" that keeps it at least 1, with two
    // decimals: 1536 gives "1.50KB".
    static std::string GetFileSizeString(int64_t length);

    // Forgets the back end and the busy state (a fresh launch).
    static void Reset();
};

}  // namespace CorvidUtilities::CloudSave
