#pragma once
// The level panel "Middle Text" of a level's screen, under "UI Root": its card, the level's
// name and the level score that counts up over it, the high score and its button, the three
// tier tabs (with one, two and three stars) and the highlight that slides between them, the
// four challenge rows with their dots, the progress bar, the two markers it slides between,
// its sounds and its controller. Parts the screen already has are kept and completed; missing
// ones are made. The panel starts switched off, off screen.
#include "engine/core/Runtime.h"

namespace dirtline {

void BuildLevelPanel(engine::Runtime& runtime, engine::GameObject* uiRoot);

}  // namespace dirtline
