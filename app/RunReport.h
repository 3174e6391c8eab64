#pragma once
// The --report file: what happened in a run, gathered from the live components after every
// frame and written as JSON when the run ends.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
}

namespace dirtline {

class RunReport {
public:
    struct Event {
        double time = 0.0;  // game seconds (the report counts them from the run's start)
        std::string kind;   // "start", "takeoff", "landing", "flip", "crash", "restart", "finish", "grind", "manual"
        std::string detail; // "back" or "front" for a flip
    };

    // Reads the player after a frame and notes what changed.
    void Sample(engine::Runtime& runtime);
    // The report as JSON text.
    std::string ToJson(const engine::Runtime& runtime) const;
    // Writes the report whole; false with the reason on failure.
    bool Write(const std::string& path, const engine::Runtime& runtime, std::string& error) const;

    const std::vector<Event>& events() const { return events_; }
    int crashes() const { return crashes_; }
    float maxSpeed() const { return maxSpeed_; }
    double airtime() const { return airtime_; }

private:
    struct Seen {
        bool active = false, crashed = false, finished = false, takenOff = false, airborne = false, grinding = false,
             manualling = false;
        int backflips = 0, frontflips = 0;
    };
    void Note(const char* kind, std::string detail = {});
    // The first pump of a run: the counts, the events and the clock start over.
    void BeginRun();

    std::vector<Event> events_;
    Seen seen_;
    bool havePlayer_ = false;
    int crashes_ = 0;
    int backflips_ = 0, frontflips_ = 0;
    float maxSpeed_ = 0.0f;
    double airtime_ = 0.0;
    double now_ = 0.0;
    double airborneSince_ = 0.0;
    double runStartTime_ = 0.0;  // the game clock at the last run's start (0 before the first)
    int runStartFrame_ = 0;
    glm::vec3 position_{0.0f}, velocity_{0.0f}, start_{0.0f};
    bool active_ = false, crashed_ = false, finished_ = false;
    // The bike's attitude at the last sample, for riders that steer by it: the pitch in degrees
    // (nose up positive, in (-180, 180]), its rate about z in degrees a second, the spin yaw of
    // the rider and bike model in degrees, and the contact and trick flags.
    float pitch_ = 0.0f, pitchRate_ = 0.0f, yaw_ = 0.0f;
    struct Attitude {
        bool fwInAir = true, bwInAir = true, fpInAir = true, bpInAir = true, canTrick = false, isTricking = false,
             isSpinning = false, grinding = false, manualling = false, onManualPad = false;
    } attitude_;
};

}  // namespace dirtline
