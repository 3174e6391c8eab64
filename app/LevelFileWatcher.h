#pragma once
// Reloads a level opened with --level-file when its file changes on disk, so a level can be
// edited (by hand or by the generator) and looked at again without restarting the game. The
// file is read and checked as at start-up: a file that now fails its checks is reported and
// the level being played stays as it was. The camera is kept where it was over the reload,
// until the rider sets off again.
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Runtime;
}

namespace dirtline {

class LevelFileWatcher {
public:
    LevelFileWatcher(std::string path, std::string scene);

    // Called once a frame: looks at the file (every checkInterval seconds of real time) and
    // reloads the level scene when it has changed. Returns true on the frame it reloads.
    bool Poll(engine::Runtime& runtime, double realTime);

    int reloads() const { return reloads_; }
    const std::string& lastError() const { return lastError_; }

    static constexpr double checkInterval = 0.25;

private:
    struct Stamp {
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> Look() const;
    void HoldCamera(engine::Runtime& runtime);

    std::string path_, scene_;
    std::optional<Stamp> stamp_;
    double nextCheck_ = 0.0;
    int reloads_ = 0;
    std::string lastError_;
    struct CameraPose {
        glm::vec3 position{};
        glm::quat rotation{1, 0, 0, 0};
        float fieldOfView = 60.0f;
    };
    std::optional<CameraPose> held_;
};

}  // namespace dirtline
