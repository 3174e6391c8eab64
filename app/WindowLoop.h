#pragma once
#include <functional>

#include "app/LaunchOptions.h"
#include "engine/core/Runtime.h"

namespace dirtline {

// Opens the game window and runs frames at the target frame rate until the window closes,
// the game quits or stop() says so.
int RunWindowLoop(engine::Runtime& runtime, const LaunchOptions& options, const std::function<bool()>& stop);

}  // namespace dirtline
