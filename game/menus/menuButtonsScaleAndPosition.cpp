/*
 * Applies one uniform scale at start; the default request of 0.8 gives 0.7.
 */
#include "game/menus/menuButtonsScaleAndPosition.h"

namespace dirtline {

void menuButtonsScaleAndPosition::Start() { transform().SetLocalScale(glm::vec3(ScaleFor(requestedScale))); }

}  // namespace dirtline
