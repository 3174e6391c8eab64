#pragma once
// The level's best run ridden alongside the player: a see-through copy of the rider and bike
// that follows the best run's path, clocked from the moment the current attempt starts (the
// first pump, again after each restart). It is drawn and nothing more: no colliders, no
// triggers, no sounds, no part in the run. At the finish it says how the run compares with
// the best ("-0.42 s on your best") through the in-level screen's message channel.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/replay/Replay.h"

namespace engine {
class Material;
}

namespace dirtline {

class bikeState;

class RiderGhost : public engine::Component {
public:
    static constexpr float kAlpha = 0.35f;
    static constexpr float kMessageDelay = 0.0f;
    // The finish clears the top text two frames on; the time is said the frame after, so it stays.
    static constexpr int kSayAfterFrames = 3;

    // Copies the look of the player's rider and bike, part by part, and follows path from now
    // on; bestTime is the finish time the best run took.
    void Follow(std::shared_ptr<const RiderPath> path, double bestTime, engine::GameObject& player);

    // The time text for a finish that took runTime against a best of bestTime.
    static std::string GainText(double runTime, double bestTime);

    // Seconds into the best run the ghost shows now, and whether it is drawn.
    double ghostTime() const { return ghostTime_; }
    bool visible() const;
    std::string lastMessage;  // what the ghost last said to the player

private:
    void LateUpdate() override;
    void PoseAt(double seconds);

    std::shared_ptr<const RiderPath> path_;
    double bestTime_ = 0.0;
    engine::GameObject* player_ = nullptr;
    bikeState* bike_ = nullptr;
    std::vector<engine::Transform*> parts_;  // one per part of the path; null where the rig had none
    bool wasActive_ = false, finishSeen_ = false;
    double attemptStart_ = 0.0, ghostTime_ = 0.0, finishTime_ = 0.0;
    int framesSinceFinish_ = 0;
};

}  // namespace dirtline
