#include "game/menus/MenuWidgets.h"

#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPlaySound.h"
#include "engine/ui/UISprite.h"
#include "game/menus/MenuLooks.h"

namespace dirtline {

using engine::GameObject;
using engine::Runtime;
using engine::Transform;

GameObject* MenuNode(Runtime& rt, Transform* parent, const std::string& name, glm::vec2 at) {
    GameObject* o = rt.CreateObject(name, parent);
    o->transform().SetLocalPosition(glm::vec3(at, 0.0f));
    return o;
}

engine::UILabel* AddMenuLabel(GameObject& o, const std::string& text, float size, float width, glm::vec4 color, int depth) {
    auto* label = o.AddComponent<engine::UILabel>();
    label->text = text;
    label->fontSize = size;
    label->SetDimensions(width, size * 1.4f);
    label->color = color;
    label->depth = depth;
    return label;
}

engine::UILabel* MenuLabel(Runtime& rt, Transform* parent, const std::string& name, const std::string& text, glm::vec2 at,
                           float size, float width, glm::vec4 color, int depth) {
    return AddMenuLabel(*MenuNode(rt, parent, name, at), text, size, width, color, depth);
}

engine::UISprite* AddMenuSprite(GameObject& o, const std::string& sprite, glm::vec2 size, glm::vec4 color, int depth) {
    auto* s = o.AddComponent<engine::UISprite>();
    s->spriteName = sprite;
    s->SetDimensions(size.x, size.y);
    s->color = color;
    s->depth = depth;
    // The atlas's framed shapes keep their rounded corners at any size.
    for (const char* framed : {"panel", "card", "button", "progress_bg", "progress_track", "progress_fg"})
        if (sprite == framed) s->type = engine::UISprite::Type::Sliced;
    return s;
}

engine::UISprite* MenuSprite(Runtime& rt, Transform* parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                             glm::vec2 size, glm::vec4 color, int depth) {
    return AddMenuSprite(*MenuNode(rt, parent, name, at), sprite, size, color, depth);
}

// A tappable button: a dark face with its touch box and click sound, and a frame and label
// that take the button's colours (white, orange when selected, grey when it cannot be used).
GameObject* MenuButton(Runtime& rt, Transform* parent, const std::string& name, const std::string& text, glm::vec2 at,
                       glm::vec2 size, std::function<void()> onClick, float textSize, int depth) {
    auto* face = MenuSprite(rt, parent, name, "button", at, size, kButtonColor, depth);
    face->type = engine::UISprite::Type::Sliced;
    GameObject& o = face->gameObject();
    // The frame is the same pill a little larger, behind the face, so only a rim of it shows.
    auto* frame = MenuSprite(rt, &o.transform(), "Frame", "button", {0.0f, 0.0f}, size + glm::vec2(6.0f), kPlainColor, depth - 1);
    frame->type = engine::UISprite::Type::Sliced;
    o.AddComponent<engine::UIBoxCollider>();
    auto* button = o.AddComponent<engine::UIButton>();
    button->tweenTarget = &frame->gameObject();
    button->defaultColor = kPlainColor;
    button->hover = glm::mix(kPlainColor, kSelectedColor, 0.5f);
    button->pressed = kPressedColor;
    button->disabledColor = kGreyedColor;
    if (onClick) button->onClick.push_back(std::move(onClick));
    o.AddComponent<engine::UIPlaySound>()->clipName = kClickSound;
    MenuLabel(rt, &o.transform(), "Label", text, {0.0f, 0.0f}, textSize, size.x - 12.0f, glm::vec4(1.0f), depth + 2);
    return &o;
}

}  // namespace dirtline
