#pragma once
// The player of a level scene: the shared rig with the riding components on "2. Player", the
// crash, peg and rail-side volumes, the three wheel materials, and the level's own tuning.
#include "engine/core/Runtime.h"
#include "game/scenes/LevelFile.h"

namespace dirtline {

engine::GameObject* BuildLevelPlayer(engine::Runtime& runtime, const LevelData& level);

// The finish volume's component: the finish line that ends the level.
void AddFinishLine(engine::GameObject& finish);

}  // namespace dirtline
