#pragma once
#include "app/LaunchOptions.h"

namespace dirtline {

// Sets up the data folder, the log and the preferences, registers the scenes and runs the
// game until it quits or the frame or time limit is reached. Returns the exit status.
int RunGame(const LaunchOptions& options);

}  // namespace dirtline
