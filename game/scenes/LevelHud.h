#pragma once
// The screen of a level, built on the scene object "UI Root" once the riding controls are
// under it: the interface root and its touch camera, the atlas looks of the riding controls
// (with their fade), the top text, the trick line and scores, the pause, crash and
// end-of-level buttons, the unlock card, the trick how-to panel, the tutorial card, the tap
// catcher, the cheer and the screen fade, and the interface controller that drives them. The
// level panel "Middle Text" is built beside it (BuildLevelPanel). Laid out in a 720-unit-high
// virtual screen whose width follows the display, so 16:9 and 4:3 screens both hold every
// panel.
#include "engine/core/Runtime.h"

namespace dirtline {

void BuildLevelHud(engine::Runtime& runtime, engine::GameObject* uiRoot);

}  // namespace dirtline
