/*
 * Compares the time and size of one file with those last seen and, when they differ, registers the
 * level again and loads its scene. The camera's pose is read before the load, put back after it
 * and again on each later Poll until the rider is active, so Poll has to run every frame, not only
 * when a check is due.
 */
#include "app/LevelFileWatcher.h"

#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/riding/bikeState.h"
#include "game/scenes/LevelScene.h"

namespace dirtline {

// stamp_ is declared after path_, so Look() already has its path here. The file as it stands now
// counts as loaded.
LevelFileWatcher::LevelFileWatcher(std::string path, std::string scene)
    : path_(std::move(path)), scene_(std::move(scene)), stamp_(Look()) {}

std::optional<LevelFileWatcher::Stamp> LevelFileWatcher::Look() const {
    std::error_code ec;
    Stamp s;
    s.written = std::filesystem::last_write_time(path_, ec);
    if (ec) return std::nullopt;
    s.size = std::filesystem::file_size(path_, ec);
    if (ec) return std::nullopt;
    return s;
}

void LevelFileWatcher::HoldCamera(engine::Runtime& runtime) {
    if (!held_) return;
    engine::GameObject* camera = runtime.Find("Main Camera");
    if (!camera) return;
    // The rider setting off again hands the camera back to the follow camera.
    engine::GameObject* player = runtime.Find("2. Player");
    const bikeState* state = player ? player->GetComponent<bikeState>() : nullptr;
    if (state && state->isActive) {
        held_.reset();
        return;
    }
    camera->transform().SetPositionAndRotation(held_->position, held_->rotation);
    if (auto* lens = camera->GetComponent<engine::Camera>()) lens->fieldOfView = held_->fieldOfView;
}

bool LevelFileWatcher::Poll(engine::Runtime& runtime, double realTime) {
    HoldCamera(runtime);
    if (realTime < nextCheck_) return false;
    nextCheck_ = realTime + checkInterval;
    const std::optional<Stamp> now = Look();
    // A file being rewritten may be missing for a moment: wait for it to come back.
    if (!now || now == stamp_) return false;
    // Remembered before the file is checked, so a bad file is reported once and not every 0.25 s;
    // the next try waits for another change.
    stamp_ = now;
    std::string error;
    if (RegisterLevelFile(runtime, path_, error).empty()) {
        lastError_ = error;
        engine::Log::Error("level", "not reloaded: " + error);
        return false;
    }
    lastError_.clear();
    if (engine::GameObject* camera = runtime.Find("Main Camera")) {
        CameraPose pose{camera->transform().position(), camera->transform().rotation(), 60.0f};
        if (const auto* lens = camera->GetComponent<engine::Camera>()) pose.fieldOfView = lens->fieldOfView;
        held_ = pose;
    }
    runtime.LoadSceneNow(scene_);
    ++reloads_;
    // The camera is looked up by name again, and placed in the same frame as the load.
    HoldCamera(runtime);
    engine::Log::Info("level", "reloaded " + path_);
    return true;
}

}  // namespace dirtline
