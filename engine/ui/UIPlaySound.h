#pragma once
// Plays an interface sound when its object is clicked (or pressed, released or hovered), at
// volume x the interface sound volume; nothing plays when that is silent.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class UIPlaySound : public Component {
public:
    enum class Trigger { OnClick, OnPress, OnRelease, OnMouseOver };

    std::string clipName;
    float volume = 1.0f;
    Trigger trigger = Trigger::OnClick;
    int playCount = 0;  // sounds actually played

    UIPlaySound();
    void Play();

private:
    void OnClick();
    void OnPress(bool isDown);
    void OnHover(bool isOver);
};

}  // namespace engine
