/*
 * Passes each frame's start on to the main store's queued answers.
 */
#include "engine/services/GameServicesFrame.h"

#include "engine/services/GameServicesStore.h"

namespace engine {

void GameServicesFrame::BeginFrame() {
    GameServicesStore::Main().DeliverPending();
}

}  // namespace engine
