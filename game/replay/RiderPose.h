#pragma once
// The parts of the player's rig whose world poses make the rider's path: the bike's frame,
// bars and wheels and the rider's main bones. Everything else of the rig hangs rigidly from
// one of them, so these poses are enough to draw the whole rider and bike again.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/replay/Replay.h"

namespace dirtline {

class RiderPose {
public:
    static const std::vector<std::string>& PartNames();
    // A descendant of root by object name, at any depth.
    static engine::Transform* FindPart(engine::Transform& root, const std::string& name);

    // Finds the parts below the player; false (and nothing bound) when one is missing.
    bool Bind(engine::GameObject* player);
    void Clear() { parts_.clear(); }
    bool bound() const { return !parts_.empty(); }
    // Appends the world pose of every part, in the order of PartNames.
    void Sample(std::vector<PartPose>& out) const;

private:
    std::vector<engine::Transform*> parts_;
};

}  // namespace dirtline
