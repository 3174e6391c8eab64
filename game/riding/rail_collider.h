#pragma once
// A trigger volume on the bike that reacts to the objects beside a rail: touching one is a
// crash, whatever the bike is doing.
#include "engine/core/Engine.h"

namespace dirtline {

class rail_collider : public engine::Component {
private:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace dirtline
