#pragma once
// "Loading Scene": a spinning wheel and the word LOADING while the loader waits for the menu
// music and then opens the next scene.
#include "engine/core/Runtime.h"

namespace dirtline {

void BuildLoadingScene(engine::Runtime& runtime);

}  // namespace dirtline
