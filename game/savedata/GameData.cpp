#include "game/savedata/GameData.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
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

enum class LocalRead { Missing, Nothing, Values, Failed };

// Reads the local file without touching Main. A bad file is moved aside and logged.
LocalRead ReadLocalFile(std::map<std::string, int>& values) {
    const std::string path = GameData::LocalSaveFilePath();
    if (!engine::FileIO::Exists(path)) return LocalRead::Missing;
    std::string error;
    auto text = engine::FileIO::ReadWholeFile(path, &error);
    SaveFileFormat::Read read;
    if (text) {
        read = SaveFileFormat::Parse(*text);
        error = read.error;
    }
    if (text && read.kind == SaveFileFormat::Read::Kind::Nothing) return LocalRead::Nothing;
    if (text && read.kind == SaveFileFormat::Read::Kind::Values) {
        values = std::move(read.values);
        return LocalRead::Values;
    }
    auto aside = engine::FileIO::MoveAside(path, "unreadable");
    engine::Log::Error(kTag, "the save file " + path + " cannot be read: " + error + "; it is kept as " +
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

}  // namespace

GameData& GameData::Main() {
    static GameData main;
    return main;
}

std::string GameData::LocalSaveFilePath() {
    return engine::DataFolder::PathOf(engine::Application::persistentDataPath, LocalFileName);
}

int GameData::GetInt(const std::string& key, int defaultValue) {
    if (!Transferred()) return engine::PlayerPrefs::GetInt(key, defaultValue);
    return IntValues.try_emplace(key, defaultValue).first->second;
}

void GameData::SetInt(const std::string& key, int value) {
    IntValues[key] = value;
    engine::PlayerPrefs::SetInt(key, value);
}

void GameData::TransferPlayerPrefs() {
    if (Transferred()) return;
    GameData merged = Main();
    std::map<std::string, int> fromFile;
    if (ReadLocalFile(fromFile) == LocalRead::Values)
        for (auto& [key, value] : fromFile) merged.IntValues[key] = value;
    int copied = 0;
    for (const std::string& key : PlayerPrefsKeys::PrefsData()) {
        if (!engine::PlayerPrefs::HasKey(key) || merged.IntValues.count(key)) continue;
        merged.IntValues[key] = engine::PlayerPrefs::GetInt(key, 0);
        ++copied;
    }
    Main() = std::move(merged);
    std::string bytes;
    if (!TrySaveLocalData({}, bytes)) {
        // Without the file the transfer is not done: the mark stays off and the next start
        // tries again (the values are still in the preference store).
        engine::Log::Warning(kTag, "the one-time transfer of older settings will be retried at the next start");
        return;
    }
    engine::PlayerPrefs::SetInt(StorageKeys::HasTransferredPlayerPrefs, 0);
    engine::PlayerPrefs::Save();
    engine::Log::Info(kTag, "transferred " + std::to_string(copied) + " values from the older settings");
}

void GameData::Save(std::function<void(bool)> callback) {
    if (countCompletedChallenges) countCompletedChallenges();
    std::string bytes;
    if (!TrySaveLocalData(callback, bytes)) return;
    if (!cloud) {
        if (callback) callback(true);
        return;
    }
    cloud->SetTotalPlayTime(static_cast<float>(Main().GetInt(StorageKeys::TotalProgress, 0)));
    cloud->SaveData(SaveFileName, bytes, [callback](bool ok) {
        if (callback) callback(ok);
    });
}

void GameData::Load(std::function<void()> callback) {
    // A local file that cannot be read still lets the cloud copy be offered: it may be the
    // only good copy left.
    if (engine::FileIO::Exists(LocalSaveFilePath())) TryLoadLocalData();
    if (engine::Application::isEditor || !cloud) {
        if (callback) callback();
        return;
    }
    const int local = CurrentProgress();
    cloud->SetTotalPlayTime(static_cast<float>(local));
    cloud->LoadGameData(SaveFileName, [local, callback](std::optional<std::string> bytes) {
        if (bytes) {
            auto read = SaveFileFormat::Parse(*bytes);
            if (read.kind == SaveFileFormat::Read::Kind::Invalid) {
                engine::Log::Warning(kTag, "the cloud copy cannot be read (" + read.error + "); keeping the device's");
            } else if (read.kind == SaveFileFormat::Read::Kind::Values) {
                auto total = read.values.find(StorageKeys::TotalProgress);
                int remote = total == read.values.end() ? 0 : total->second;
                if (remote > local) {
                    engine::Log::Info(kTag, "the cloud copy is ahead (" + std::to_string(remote) + " against " +
                                                std::to_string(local) + "); using it");
                    Main().IntValues = std::move(read.values);
                    std::string written;
                    TrySaveLocalData({}, written);
                }
            }
        }
        if (callback) callback();
    });
}

bool GameData::TrySaveLocalData(const std::function<void(bool)>& callback, std::string& bytes) {
    std::string error;
    auto text = SaveFileFormat::Serialize(Main().IntValues, &error);
    const std::string path = LocalSaveFilePath();
    if (text && engine::FileIO::WriteWholeFileAtomic(path, *text, &error)) {
        bytes = std::move(*text);
        return true;
    }
    engine::Log::Error(kTag, "cannot save " + path + ": " + error);
    if (callback) callback(false);
    return false;
}

bool GameData::TryLoadLocalData() {
    std::map<std::string, int> values;
    switch (ReadLocalFile(values)) {
        case LocalRead::Values:
            Main().IntValues = std::move(values);
            return true;
        case LocalRead::Nothing:
            return true;
        case LocalRead::Missing:
        case LocalRead::Failed:
            break;
    }
    return false;
}

}  // namespace dirtline
