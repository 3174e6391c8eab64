#pragma once
// One level run as the game can play it again: where and how it was ridden (the level and the
// hash of its file, the game version, the options that change the riding, the game clock when
// the level started) and every frame of it (its real length and the input applied in it).
// The riding is deterministic, so the frames re-simulate the run exactly; the stored result
// says what the run achieved, so a re-simulation can be checked against it.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/input/InputEvent.h"

namespace dirtline {

// The options that change how the bike rides, read when a level starts.
struct RidingSettings {
    bool glitchMode = false;
    bool advancedGrinds = false;
    bool boostRacer = false;    // boosts and racers unlocked
    bool oppoSpin = false;      // opposite spins unlocked
    bool startDetails = false;  // the level opened with its details panel up (from "next level")
    bool startPaused = false;   // the game counted as paused when the level opened
    bool operator==(const RidingSettings&) const = default;
};

// What a run achieved: whether it reached the finish, the seconds of game time from the start
// of its last attempt to the finish, and the level score; and, so that a re-simulation that
// went another way is caught even when neither finished, its crashes and where the bike ended.
struct RunResult {
    bool finished = false;
    double time = 0.0;  // 0 when not finished
    int score = 0;
    int crashes = 0;
    float endX = 0.0f;  // the bike's x at the last frame
    bool operator==(const RunResult&) const = default;
};

struct ReplayFrame {
    double seconds = 1.0 / 60.0;  // the frame's real length
    std::vector<engine::InputEvent> events;
    bool operator==(const ReplayFrame&) const = default;
};

// Where the rider and bike were through the run's last attempt, for a ghost to follow: the
// world pose of a few named parts of the rig (the frame, the bars, the wheels, the rider's
// bones) in every frame, dated in game seconds from the attempt's start. Kept beside the
// frames because re-simulating the run alongside a live one would cost a second physics world
// every frame; reading a pose is a lookup.
struct PartPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const PartPose&) const = default;
};

struct RiderPath {
    std::vector<std::string> parts;  // the rig's object names, in the order of each frame's poses
    std::vector<float> times;        // seconds since the attempt started, one per frame
    std::vector<PartPose> poses;     // parts.size() per frame
    bool empty() const { return times.empty() || parts.empty(); }
    size_t frameCount() const { return times.size(); }
    const PartPose* Frame(size_t index) const { return poses.data() + index * parts.size(); }
    bool operator==(const RiderPath&) const = default;
};

struct Replay {
    std::string gameVersion;
    std::string levelScene;  // "1_starter", "test_track"
    uint64_t levelHash = 0;  // of the level file's bytes
    RidingSettings settings;
    // The game clock just before the level's first frame.
    double startTime = 0.0, startRealtime = 0.0;
    int startFrameCount = 0;
    float startTimeScale = 1.0f;
    RunResult result;
    int attemptStartFrame = 0;  // index of the frame in which the last attempt started
    int64_t recordedAt = 0;     // seconds since 1970 (UTC) when the run was kept
    std::vector<ReplayFrame> frames;
    RiderPath path;  // empty in replays from before the game kept one

    bool operator==(const Replay&) const = default;
    // Seconds of real frame time up to (not including) frame index.
    double SecondsBefore(size_t index) const;
    double Duration() const { return SecondsBefore(frames.size()); }
};

}  // namespace dirtline
