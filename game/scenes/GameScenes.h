#pragma once
// Registers every scene of the game with the runtime.
#include <string>

#include "engine/core/Runtime.h"

namespace dirtline {

void RegisterGameScenes(engine::Runtime& runtime);
// The scene the game opens with when no other is asked for.
std::string StartupSceneName();

}  // namespace dirtline
