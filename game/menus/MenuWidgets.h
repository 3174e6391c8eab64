#pragma once
// The widget builders every menu screen uses, so a label, a sprite or a button looks the same on
// every screen: the atlas's framed shapes sliced, buttons as a dark pill with a rim that takes
// the button's colours (white, orange when selected, grey when it cannot be used).
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

namespace dirtline {

inline const glm::vec4 kButtonColor{0.16f, 0.18f, 0.23f, 0.95f};
inline constexpr const char* kClickSound = "menu_button";

engine::GameObject* MenuNode(engine::Runtime& rt, engine::Transform* parent, const std::string& name,
                             glm::vec2 at = {0.0f, 0.0f});
engine::UILabel* MenuLabel(engine::Runtime& rt, engine::Transform* parent, const std::string& name,
                           const std::string& text, glm::vec2 at, float size, float width,
                           glm::vec4 color = glm::vec4(1.0f), int depth = 4);
engine::UISprite* MenuSprite(engine::Runtime& rt, engine::Transform* parent, const std::string& name,
                             const std::string& sprite, glm::vec2 at, glm::vec2 size, glm::vec4 color, int depth);
// The same label and sprite looks put on an object that is already there.
engine::UILabel* AddMenuLabel(engine::GameObject& o, const std::string& text, float size, float width,
                              glm::vec4 color = glm::vec4(1.0f), int depth = 4);
engine::UISprite* AddMenuSprite(engine::GameObject& o, const std::string& sprite, glm::vec2 size, glm::vec4 color,
                                int depth);
// A tappable button: face at depth, its rim just behind, its label above.
engine::GameObject* MenuButton(engine::Runtime& rt, engine::Transform* parent, const std::string& name,
                               const std::string& text, glm::vec2 at, glm::vec2 size,
                               std::function<void()> onClick = {}, float textSize = 22.0f, int depth = 2);

}  // namespace dirtline
