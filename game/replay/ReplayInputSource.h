#pragma once
// Feeds a replay's input to the game, frame by frame: the frame the player is about to run
// gets exactly the events that were applied in that frame of the run.
#include <memory>

#include "engine/input/InputSource.h"
#include "game/replay/Replay.h"

namespace dirtline {

class ReplayInputSource : public engine::InputSource {
public:
    explicit ReplayInputSource(std::shared_ptr<const Replay> replay) : replay_(std::move(replay)) {}
    // The index of the frame the next Poll belongs to.
    void SetFrame(size_t index) { next_ = index; }
    void Poll(double clock, float frameSeconds, std::vector<engine::InputEvent>& out) override;

private:
    std::shared_ptr<const Replay> replay_;
    size_t next_ = 0;
};

}  // namespace dirtline
