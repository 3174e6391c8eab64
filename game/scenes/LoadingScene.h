#pragma once
// "Loading Scene": the logo, a spinning wheel, a bar that fills over the wait and a riding tip
// while the loader waits for the menu music and then opens the next scene.
#include "engine/core/Runtime.h"

namespace dirtline {

void BuildLoadingScene(engine::Runtime& runtime);
// The riding tip shown on a visit to the loading scene (they take turns).
const char* LoadingTip(int visit);

// "Load Main Menu": a scene that only opens "Main Menu" as it starts, for a way back to the
// menus that skips the loading scene's wait.
inline constexpr const char* forwardingSceneName = "Load Main Menu";
void BuildForwardingScene(engine::Runtime& runtime);

}  // namespace dirtline
