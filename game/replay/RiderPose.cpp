/*
 * Looks up the named parts in a rig's transform tree and reads out their world poses. Bind
 * resolves the names to pointers once and Sample follows those pointers in the same order, so the
 * rig has to outlive the binding.
 */
#include "game/replay/RiderPose.h"

namespace dirtline {

const std::vector<std::string>& RiderPose::PartNames() {
    static const std::vector<std::string> names{
        "bike_mdl:Frame", "bike_mdl:Bars",  "bike_mdl:FrontWheel", "bike_mdl:RearWheel", "bike_mdl:Cranks",
        "HipControl",     "SpineLower",     "SpineUpper",          "Neck",               "Head",
        "LeftUpperArm",   "LeftForearm",    "RightUpperArm",       "RightForearm",       "LeftThigh",
        "LeftShin",       "LeftFoot",       "RightThigh",          "RightShin",          "RightFoot",
    };
    return names;
}

engine::Transform* RiderPose::FindPart(engine::Transform& root, const std::string& name) {
    for (engine::Transform* child : root.children()) {
        // Skips a destroyed object together with everything below it. The search is depth first,
        // so among equal names the first one met that way wins.
        if (child->gameObject().isDestroyed()) continue;
        if (child->gameObject().name == name) return child;
        if (engine::Transform* below = FindPart(*child, name)) return below;
    }
    return nullptr;
}

bool RiderPose::Bind(engine::GameObject* player) {
    parts_.clear();
    if (!player) return false;
    for (const std::string& name : PartNames()) {
        engine::Transform* part = FindPart(player->transform(), name);
        if (!part) {
            // A partial list would shift the later poses to wrong indices, since Sample writes no
            // names.
            parts_.clear();
            return false;
        }
        parts_.push_back(part);
    }
    return true;
}

void RiderPose::Sample(std::vector<PartPose>& out) const {
    for (const engine::Transform* part : parts_) out.push_back({part->position(), part->rotation()});
}

}  // namespace dirtline
