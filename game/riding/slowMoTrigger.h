#pragma once
// A slow-motion zone: while the bike is inside, the game's time scale eases down to a half,
// and when it leaves it eases back up to normal.
#include "engine/core/Engine.h"

namespace dirtline {

class slowMoTrigger : public engine::Component {
private:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    engine::Sequence SlowDownTime();
    engine::Sequence SpeedUpTime();
};

}  // namespace dirtline
