#pragma once
// A record of the ride, one row per physics step: where the riding body is and how it moves,
// what each wheel and peg touches and how far it is from the ground below, the bike state's
// flags and the controls. Written by --trace as CSV (the columns are listed in README.md);
// tests read the rows directly. Reads the world after each step's notifications, so a row is
// the state the next step starts from.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
}

namespace dirtline {

class RideTrace {
public:
    // A wheel or a peg.
    struct Contact {
        bool touching = false;   // its solid collider touched something in this step
        float clearance = 0.0f;  // distance from its collider to the nearest ground below it
                                 // (negative when sunk in); kNoGround over nothing
    };
    struct Row {
        long step = 0;      // physics steps since the trace began
        double time = 0.0;  // the fixed-step clock (game seconds)
        long runStep = -1;  // steps since the current run began (the first pump), -1 while idle
        glm::vec3 position{0.0f}, velocity{0.0f};
        float angle = 0.0f;            // rotation about the depth axis, degrees in [0, 360)
        float angularVelocity = 0.0f;  // about the depth axis, rad/s (positive: nose up)
        Contact frontWheel, backWheel, frontPeg, backPeg;
        bool isActive = false, hasCrashed = false, isRagdoll = false, hasFinishedLevel = false;
        bool fwInAir = false, bwInAir = false, fpInAir = false, bpInAir = false;
        bool isPumping = false, isManualling = false, isNoseManualling = false, isGrinding = false;
        bool isSpinning = false, isTricking = false;
        bool pump = false;  // the pump control
        float lean = 0.0f;  // the lean control
        int awakeBodies = 0;  // dynamic bodies awake in the world (bike, ragdoll, props)
        float lowestBodyY = 0.0f;  // the lowest dynamic body's height
        float farthestBodyZ = 0.0f;  // the largest distance of a dynamic body from the riding plane
    };

    static constexpr float kNoGround = 99.0f;

    // Starts recording the runtime's physics steps; stops when destroyed.
    explicit RideTrace(engine::Runtime& runtime);
    ~RideTrace();
    RideTrace(const RideTrace&) = delete;
    RideTrace& operator=(const RideTrace&) = delete;

    const std::vector<Row>& rows() const { return rows_; }
    static std::string Header();
    static std::string Line(const Row& row);
    // The header and every row.
    std::string Csv() const;

private:
    void Record();

    engine::Runtime& runtime_;
    int listener_ = 0;
    long step_ = 0;
    long runStep_ = -1;
    std::vector<Row> rows_;
};

}  // namespace dirtline
