/*
 * Stores each blob as one file under the persistent data path, and the played time separately in
 * PlayerPrefs. The constructor copies that preference into CorvidCloud::TotalPlayTime, and a
 * successful save writes it back; loads do not touch it. Saves go to BackgroundWriter and are
 * answered later, whereas loads and deletes do their work and answer before they return.
 */
#include "game/corvid-utilities/cloudsave/CorvidCloudLocalImplementation.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/PreferenceStore.h"
#include "game/corvid-utilities/cloudsave/CorvidCloud.h"
#include "game/corvid-utilities/core/CorvidDebug.h"

namespace CorvidUtilities::CloudSave {

using Core::CorvidDebug;

CorvidCloudLocalImplementation::CorvidCloudLocalImplementation() {
    // This sets the shared static value, so constructing another instance overwrites the current
    // played time; with nothing stored it becomes 0.
    CorvidCloud::TotalPlayTime = engine::PlayerPrefs::GetFloat(PlayTimeKey, 0.0f);
}

std::string CorvidCloudLocalImplementation::FilePath(const std::string& filename) {
    // Only a plain file name is kept, so a name cannot reach outside the data folder.
    return engine::DataFolder::PathOf(engine::Application::persistentDataPath, filename + ".dat");
}

void CorvidCloudLocalImplementation::SaveGameData(const std::string& filename, const Bytes& bytes,
                                                  std::function<void(bool)> callback) {
    // Written off the main loop; the answer comes on it once the file has landed.
    const std::string path = FilePath(filename);
    // Copied at the time of the call, so the stored time belongs to these bytes even if
    // TotalPlayTime moves on before the write ends.
    const float playTime = CorvidCloud::TotalPlayTime;
    engine::BackgroundWriter::Main().Write(path, std::string(bytes.begin(), bytes.end()),
                                           [path, playTime, callback](bool ok, const std::string& error) {
                                               // Stored only once the file is written, so a failed
                                               // write leaves the old time beside the old file.
                                               if (ok) engine::PlayerPrefs::SetFloat(PlayTimeKey, playTime);
                                               else CorvidDebug::LogError("cannot write " + path + ": " + error);
                                               if (callback) callback(ok);
                                           });
}

void CorvidCloudLocalImplementation::LoadGameData(const std::string& filename,
                                                  std::function<void(std::optional<Bytes>)> callback) {
    const std::string path = FilePath(filename);
    // A missing file counts as a successful load of nothing: CorvidCloud logs success, and its
    // typed load then hands out a new T.
    if (!engine::FileIO::Exists(path)) {
        if (callback) callback(Bytes{});
        return;
    }
    // The blob is a saved game: one larger than a save can be is not read at all.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    // The error is tested first because file_size returns the largest possible value on failure,
    // which would otherwise be reported as a file that is too large.
    if (sizeError || size > engine::SaveFileLimits.maxBytes) {
        CorvidDebug::LogError("cannot read " + path + ": " +
                              (sizeError ? sizeError.message() : "larger than a saved game can be"));
        if (callback) callback(std::nullopt);
        return;
    }
    std::string error;
    std::optional<std::string> text = engine::FileIO::ReadWholeFile(path, &error);
    if (!text) {
        CorvidDebug::LogError("cannot read " + path + ": " + error);
        if (callback) callback(std::nullopt);
        return;
    }
    if (callback) callback(Bytes(text->begin(), text->end()));
}

void CorvidCloudLocalImplementation::DeleteGameData(const std::string& filename, std::function<void(bool)> callback) {
    const std::string path = FilePath(filename);
    // Noted before the delete, since the answer tells whether there was a file to begin with.
    bool existed = engine::FileIO::Exists(path);
    if (existed) {
        std::string error;
        if (!engine::FileIO::Delete(path, &error)) CorvidDebug::LogError("cannot delete " + path + ": " + error);
    }
    if (callback) callback(existed);
}

}  // namespace CorvidUtilities::CloudSave
