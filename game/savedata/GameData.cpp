#include "game/savedata/GameData.h"

#include <filesystem>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"
#include "game/savedata/PlayerPrefsKeys.h"
#include "game/savedata/SaveFileFormat.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

constexpr const char* kTag = "GameData";

bool Transferred() { return engine::PlayerPrefs::HasKey(StorageKeys::HasTransferredPlayerPrefs); }

bool IsTransferKey(const std::string& key) {
    static const std::unordered_set<std::string> keys(PlayerPrefsKeys::PrefsData().begin(),
                                                      PlayerPrefsKeys::PrefsData().end());
    return keys.count(key) > 0;
}

enum class LocalRead { Missing, Nothing, Values, Failed };

// Reads the local file without touching Main. Values that are not 32-bit integers are left out
// and logged; a file that cannot be used at all is moved aside and logged. `joined` tells
// whether nothing on disk is left unread: the file was read, is absent, or has been moved.
LocalRead ReadLocalFile(std::map<std::string, int>& values, bool& joined) {
    const std::string path = GameData::LocalSaveFilePath();
    SaveFileFormat::Read read = SaveFileFormat::ReadFile(path);
    joined = true;
    switch (read.kind) {
        case SaveFileFormat::Read::Kind::Missing: return LocalRead::Missing;
        case SaveFileFormat::Read::Kind::Nothing: return LocalRead::Nothing;
        case SaveFileFormat::Read::Kind::Values:
            for (const std::string& skipped : read.skipped) engine::Log::Warning(kTag, skipped + "; the value is left out");
            values = std::move(read.values);
            return LocalRead::Values;
        case SaveFileFormat::Read::Kind::Unreadable:
        case SaveFileFormat::Read::Kind::Invalid: break;
    }
    auto aside = engine::FileIO::MoveAside(path, "unreadable");
    joined = aside.has_value();
    engine::Log::Error(kTag, "the save file cannot be used: " + read.error + "; it is kept as " +
                                 (aside ? *aside : std::string("(could not be moved, left in place)")) +
                                 " and the game goes on with the data it has");
    return LocalRead::Failed;
}

int CurrentProgress() {
    // The recount, not the stored key: a store that has just been transferred from an older
    // version still holds a stale "TotalProgress".
    if (GameData::countCompletedChallenges) return GameData::countCompletedChallenges();
    return GameData::Main().GetInt(StorageKeys::TotalProgress, 0);
}

bool FileMissing(const std::string& path) {
    if (engine::BackgroundWriter::PendingBytes(path)) return false;
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
}

int ProgressOf(const std::map<std::string, int>& values) {
    auto it = values.find(StorageKeys::TotalProgress);
    return it == values.end() ? 0 : it->second;
}

// Writes bytes to "<save file>.replaced-<n>", the first free n. Returns the path written.
std::optional<std::string> KeepBeside(const std::string& bytes, std::string& error) {
    const std::string path = GameData::LocalSaveFilePath();
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + ".replaced-" + std::to_string(n);
        std::error_code ec;
        if (engine::BackgroundWriter::PendingBytes(target) || std::filesystem::exists(target, ec) || ec) continue;
        if (!engine::FileIO::WriteWholeFileAtomic(target, bytes, &error)) return std::nullopt;
        return target;
    }
    error = "no free name beside " + path;
    return std::nullopt;
}

}  // namespace

GameData& GameData::Main() {
    static GameData main;
    return main;
}

std::string GameData::LocalSaveFilePath() {
    return engine::DataFolder::PathOf(engine::Application::persistentDataPath, LocalFileName);
}

int GameData::GetInt(const std::string& key, int defaultValue) {
    auto it = IntValues.find(key);
    if (it != IntValues.end()) return it->second;
    // Before the one-time transfer the older values answer for the keys it will copy, so a read
    // sees what the store will hold after it: the file's values first, then the older ones.
    if (!Transferred() && IsTransferKey(key) && engine::PlayerPrefs::HasKey(key))
        return engine::PlayerPrefs::GetInt(key, defaultValue);
    return IntValues.emplace(key, defaultValue).first->second;
}

void GameData::SetInt(const std::string& key, int value) {
    IntValues[key] = value;
    engine::PlayerPrefs::SetInt(key, value);
}

void GameData::Prepare() {
    if (!Transferred()) TransferPlayerPrefs();
    Load();
}

void GameData::TransferPlayerPrefs() {
    if (Transferred()) return;
    GameData merged = Main();
    std::map<std::string, int> fromFile;
    bool joined = false;
    if (ReadLocalFile(fromFile, joined) == LocalRead::Values)
        for (auto& [key, value] : fromFile) merged.IntValues[key] = value;
    if (joined) merged.loadedFrom_ = LocalSaveFilePath();
    int copied = 0;
    for (const std::string& key : PlayerPrefsKeys::PrefsData()) {
        if (!engine::PlayerPrefs::HasKey(key) || merged.IntValues.count(key)) continue;
        merged.IntValues[key] = engine::PlayerPrefs::GetInt(key, 0);
        ++copied;
    }
    Main() = std::move(merged);
    // Without the file the transfer is not done: the mark stays off and the next start tries
    // again (the values are still in the preference store).
    auto retried = [](bool) {
        engine::Log::Warning(kTag, "the one-time transfer of older settings will be retried at the next start");
    };
    std::string bytes;
    TrySaveLocalData(retried, bytes, [copied](const std::string&) {
        engine::PlayerPrefs::SetInt(StorageKeys::HasTransferredPlayerPrefs, 0);
        engine::PlayerPrefs::Save();
        engine::Log::Info(kTag, "transferred " + std::to_string(copied) + " values from the older settings");
    });
}

void GameData::Save(std::function<void(bool)> callback) {
    if (countCompletedChallenges) countCompletedChallenges();
    // The cloud copy follows once the file has landed, with the progress of this save.
    const float progress = static_cast<float>(ProgressOf(Main().IntValues));
    std::string bytes;
    TrySaveLocalData(callback, bytes, [callback, progress](const std::string& written) {
        if (!cloud) {
            if (callback) callback(true);
            return;
        }
        cloud->SetTotalPlayTime(progress);
        cloud->SaveData(SaveFileName, written, [callback](bool ok) {
            if (callback) callback(ok);
        });
    });
}

void GameData::Load(std::function<void()> callback) {
    // A local file that cannot be read still lets the cloud copy be offered: it may be the
    // only good copy left.
    TryLoadLocalData();
    if (engine::Application::isEditor || !cloud) {
        if (callback) callback();
        return;
    }
    const int local = CurrentProgress();
    cloud->SetTotalPlayTime(static_cast<float>(local));
    cloud->LoadGameData(SaveFileName, [local, callback](std::optional<std::string> bytes) {
        if (bytes) AdoptCloudCopy(*bytes, local);
        if (callback) callback();
    });
}

void GameData::AdoptCloudCopy(const std::string& bytes, int local) {
    const std::string name = std::string("the cloud copy \"") + SaveFileName + "\"";
    auto read = SaveFileFormat::Parse(bytes, name);
    if (read.kind == SaveFileFormat::Read::Kind::Invalid) {
        engine::Log::Warning(kTag, read.error + "; keeping the device's copy");
        return;
    }
    if (read.kind != SaveFileFormat::Read::Kind::Values) return;
    for (const std::string& skipped : read.skipped) engine::Log::Warning(kTag, skipped + "; the value is left out");
    const int remote = ProgressOf(read.values);
    if (remote <= local) return;
    // The device's store is kept beside the file before the cloud copy replaces it.
    std::string error;
    auto replaced = SaveFileFormat::Serialize(Main().IntValues, &error);
    std::optional<std::string> kept = replaced ? KeepBeside(*replaced, error) : std::nullopt;
    if (!kept) {
        engine::Log::Error(kTag, "the cloud copy is ahead (" + std::to_string(remote) + " against " + std::to_string(local) +
                                     ") but the device's copy cannot be kept (" + error + "); keeping the device's copy");
        return;
    }
    engine::Log::Info(kTag, "the cloud copy is ahead (" + std::to_string(remote) + " against " + std::to_string(local) +
                                "); using it, the device's copy is kept as " + *kept);
    GameData adopted;
    adopted.IntValues = std::move(read.values);
    adopted.loadedFrom_ = Main().loadedFrom_;
    Main() = std::move(adopted);
    std::string written;
    TrySaveLocalData({}, written);
}

bool GameData::TrySaveLocalData(const std::function<void(bool)>& callback, std::string& bytes,
                                std::function<void(const std::string&)> landed) {
    const std::string path = LocalSaveFilePath();
    auto refuse = [&](const std::string& why) {
        engine::Log::Error(kTag, "cannot save " + path + ": " + why);
        if (callback) callback(false);
        return false;
    };
    // A file this store has never read may hold progress the store lacks: never write over it.
    if (Main().loadedFrom_ != path && !FileMissing(path))
        return refuse("the file there was never loaded into the game data, so it is left as it is");
    std::string error;
    auto text = SaveFileFormat::Serialize(Main().IntValues, &error);
    if (!text) return refuse(error);
    // A save that would lower the completed challenges on disk keeps the old file beside it.
    SaveFileFormat::Read onDisk = SaveFileFormat::ReadFile(path);
    if (onDisk.kind == SaveFileFormat::Read::Kind::Values && ProgressOf(onDisk.values) > ProgressOf(Main().IntValues)) {
        auto old = engine::FileIO::ReadWholeFile(path, &error);
        auto kept = old ? KeepBeside(*old, error) : std::nullopt;
        if (!kept) return refuse("it holds more completed challenges and cannot be kept (" + error + ")");
        engine::Log::Warning(kTag, path + " held more completed challenges (" + std::to_string(ProgressOf(onDisk.values)) +
                                       " against " + std::to_string(ProgressOf(Main().IntValues)) + "); it is kept as " +
                                       *kept);
    }
    // From here the file is this store's: the write lands, or the old file stays.
    Main().loadedFrom_ = path;
    bytes = *text;
    engine::BackgroundWriter::Main().Write(
        path, std::move(*text),
        [path, callback, landed = std::move(landed), written = bytes](bool ok, const std::string& fault) {
            if (!ok) {
                engine::Log::Error(kTag, "cannot save " + path + ": " + fault);
                if (callback) callback(false);
                return;
            }
            if (landed) landed(written);
        });
    return true;
}

bool GameData::TryLoadLocalData() {
    std::map<std::string, int> values;
    bool joined = false;
    const LocalRead read = ReadLocalFile(values, joined);
    if (read == LocalRead::Values) Main().IntValues = std::move(values);
    if (joined) Main().loadedFrom_ = LocalSaveFilePath();
    return read == LocalRead::Values || read == LocalRead::Nothing;
}

}  // namespace dirtline
