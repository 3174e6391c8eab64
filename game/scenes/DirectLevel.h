#pragma once
// A level opened straight from the command line gets what the menus would have left behind:
// the long-lived game manager (holding the level's record as the current challenges) and the
// saved game data.
#include <string>

#include "engine/core/Runtime.h"

namespace dirtline {

// `level` is a level identifier ("starter_1") or a scene name ("1_starter", "test_track"); a
// level file from outside the catalogue passes an empty `level` and gets the saved data only.
void PrepareDirectLevel(engine::Runtime& runtime, const std::string& level);

}  // namespace dirtline
