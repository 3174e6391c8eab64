/*
 * Puts each save, load and delete through the same steps: IsReady refuses the call when there is
 * no back end or another operation is running, CorvidSocial::Authenticate must let it through, and
 * then _isBusy is set and the back end started. The back end's answer clears _isBusy, logs the
 * result, runs the caller's callback and raises the finish event, in that order. Refused calls
 * still answer their callback but raise no events. The state is static, so all callers share one
 * back end and one busy flag.
 */
#include "game/corvid-utilities/cloudsave/CorvidCloud.h"

#include <cstdio>

#include "game/corvid-utilities/core/CorvidDebug.h"
#include "game/corvid-utilities/social/CorvidSocial.h"

namespace CorvidUtilities::CloudSave {

using Core::CorvidDebug;
using Social::CorvidSocial;

void CorvidCloud::Initialize(std::shared_ptr<CorvidCloudImplementation> implementation) {
    if (_implementation) return;
    _implementation = std::move(implementation);
}

bool CorvidCloud::IsReady(const std::string& methodName) {
    if (!_implementation) {
        CorvidDebug::LogWarning(methodName + " failed: CorvidCloud is not initialized");
        return false;
    }
    if (_isBusy) {
        CorvidDebug::LogWarning(methodName + " failed: another operation is in progress");
        return false;
    }
    return true;
}

void CorvidCloud::SaveData(const std::string& filename, const Bytes& bytes, std::function<void(bool)> callback) {
    // Empty bytes are refused here with false, so this class does not ask a back end to store an
    // empty blob.
    if (!IsReady("SaveData") || bytes.empty()) {
        if (callback) callback(false);
        return;
    }
    // When Authenticate returns false this call ends here. Its first lambda runs the whole method
    // again, so IsReady is checked afresh; the name and bytes are captured by copy because the
    // caller's references may be gone by then.
    if (!CorvidSocial::Authenticate([filename, bytes, callback] { SaveData(filename, bytes, callback); },
                                    [callback] {
                                        if (callback) callback(false);
                                    }))
        return;
    GameDataSaveStart.Raise();
    _isBusy = true;
    // Taken now, because the bytes reference may no longer be valid when the back end answers.
    auto size = static_cast<int32_t>(bytes.size());
    _implementation->SaveGameData(filename, bytes, [callback, size](bool success) {
        // Cleared before the callback runs, so that the callback can start another operation
        // without IsReady refusing it.
        _isBusy = false;
        if (success) _lastFileSize = size;
        CorvidDebug::LogResult(success, "Save");
        if (callback) callback(success);
        GameDataSaveFinish.Raise(success);
    });
}

void CorvidCloud::SaveData(const std::string& filename, const std::string& dataString, std::function<void(bool)> callback) {
    // Bytes are copied one for one, including any zero bytes. An empty string becomes an empty
    // blob and is refused.
    SaveData(filename, Bytes(dataString.begin(), dataString.end()), std::move(callback));
}

void CorvidCloud::LoadGameDataAsBytes(const std::string& filename, std::function<void(std::optional<Bytes>)> callback) {
    if (!IsReady("LoadGameData")) {
        if (callback) callback(std::nullopt);
        return;
    }
    if (!CorvidSocial::Authenticate([filename, callback] { LoadGameDataAsBytes(filename, callback); },
                                    [callback] {
                                        if (callback) callback(std::nullopt);
                                    }))
        return;
    _isBusy = true;
    GameDataLoadStart.Raise();
    _implementation->LoadGameData(filename, [callback](std::optional<Bytes> bytes) {
        _isBusy = false;
        // A failed load keeps the previous size, while an empty blob sets it to 0.
        if (bytes) _lastFileSize = static_cast<int32_t>(bytes->size());
        CorvidDebug::LogResult(bytes.has_value(), "Load");
        bool loaded = bytes.has_value();
        if (callback) callback(std::move(bytes));
        GameDataLoadFinish.Raise(loaded);
    });
}

void CorvidCloud::DeleteGameData(const std::string& filename, std::function<void(bool)> callback) {
    if (!IsReady("DeleteGameData")) {
        if (callback) callback(false);
        return;
    }
    // A player who has never signed in has no copy with the service to delete.
    if (!CorvidSocial::HasAuthenticatedBefore()) {
        if (callback) callback(false);
        return;
    }
    if (!CorvidSocial::Authenticate([filename, callback] { DeleteGameData(filename, callback); },
                                    [callback] {
                                        if (callback) callback(false);
                                    }))
        return;
    GameDataDeleteStart.Raise();
    _isBusy = true;
    _implementation->DeleteGameData(filename, [callback](bool success) {
        _isBusy = false;
        CorvidDebug::LogResult(success, "Delete");
        if (callback) callback(success);
        GameDataDeleteFinish.Raise(success);
    });
}

std::string CorvidCloud::GetFileSizeString(int64_t length) {
    if (length == 0) return "0B";
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(length);
    size_t unit = 0;
    // Each step moves up one unit: 1048576 is divided twice and gives "1.00MB", while 1023 is not
    // divided and gives "1023.00B". The second test stops at "TB", so larger values simply grow in
    // that unit.
    while (value >= 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", value, units[unit]);
    return text;
}

// Once the back end is dropped, Initialize accepts a new one. Event subscriptions are left in
// place.
void CorvidCloud::Reset() {
    _implementation.reset();
    _isBusy = false;
    _lastFileSize = 0;
    TotalPlayTime = 0.0f;
}

}  // namespace CorvidUtilities::CloudSave
