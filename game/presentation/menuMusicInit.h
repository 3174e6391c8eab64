#pragma once
// Placed in the menu scenes: when its scene starts, asks the music manager to start the menu
// music (which it does only when music is on and the music is not already playing).
#include "engine/core/Engine.h"

namespace dirtline {

class menuMusicInit : public engine::Component {
private:
    void Start() override;
};

}  // namespace dirtline
