#pragma once
// The looks every menu screen shares, and the few things the menu screens all do: give an
// option button its selected or plain look, start a scene through the loading scene, and
// turn down a scene that cannot be opened with a message the player can read.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Engine.h"

namespace dirtline {

inline const glm::vec4 kSelectedColor{1.0f, 0.6666667f, 0.0f, 1.0f};
inline const glm::vec4 kPressedColor{1.0f, 0.2509804f, 0.0f, 1.0f};
inline const glm::vec4 kGreyedColor{0.59607846f, 0.59607846f, 0.59607846f, 1.0f};
inline const glm::vec4 kPlainColor{1.0f, 1.0f, 1.0f, 1.0f};
// The empty part of a progress bar, tinting the white "progress_track": a trough that reads on
// the dark panels and on the menu backgrounds alike.
inline const glm::vec4 kBarTrackColor{0.30f, 0.32f, 0.38f, 0.9f};

// The smallest text of the menus, in interface units. The menus fit 1280 x 720 units to the
// screen whole, so on a 1024 x 768 screen a unit is 0.8 pixels and this is 16 pixels.
inline constexpr float kSmallestText = 20.0f;

inline constexpr const char* kLoadingScene = "Loading Scene";
// The label each menu scene keeps for telling the player why a choice was turned down.
inline constexpr const char* kMenuMessageObject = "Menu Message";

// Normal, hover and pressed colour of the button on this object and its labels: orange when
// selected, white otherwise.
void SetOptionLook(engine::GameObject* button, bool selected);
// A button that cannot be pressed: greyed and not clickable.
void SetGreyedLook(engine::GameObject* button);

// A picture of the menu backgrounds: a sprite of the interface atlas and its tint.
struct MenuPicture {
    std::string sprite = "background";
    glm::vec4 tint{1.0f};
};

// True when the scene can be opened. Otherwise the player is told on the scene's
// "Menu Message" label, the log gets a warning, and nothing else changes.
bool SceneAvailableOrRefuse(engine::Runtime& runtime, const std::string& scene);
// The game manager's levelToLoad becomes the scene, and the loading scene opens.
void LoadThroughLoadingScene(engine::Runtime& runtime, const std::string& scene);

}  // namespace dirtline

namespace engine {
class UITweener;
}

namespace dirtline {

// Plays a tween forward or in reverse. A delay or duration of 0 or more replaces the tween's
// own; a tween resting at the end it starts from waits its delay again.
void PlayTween(engine::UITweener* tween, bool forward, float delay = -1.0f, float duration = -1.0f);

}  // namespace dirtline
