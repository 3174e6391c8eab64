#pragma once
// The first scene of the game: the game manager, which lives on for the whole run, and the
// start-up component that signs in, loads the saved data and opens "Main Menu".
#include "engine/core/Runtime.h"

namespace dirtline {

inline constexpr const char* startupSceneName = "Startup";

void BuildStartupScene(engine::Runtime& runtime);

}  // namespace dirtline
