#include "engine/services/GameServicesFrame.h"

#include "engine/services/GameServicesStore.h"

namespace engine {

void GameServicesFrame::BeginFrame() {
    delivered += GameServicesStore::Main().DeliverPending();
}

}  // namespace engine
