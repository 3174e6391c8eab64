#include "game/scenes/LoadingScene.h"

#include "engine/ui/UI.h"
#include "game/progression/levelLoader.h"

namespace dirtline {

namespace {
constexpr float spinSeconds = 0.6f;  // one turn of the loading wheel
constexpr float wheelSize = 64.0f;
const glm::vec4 wheelColor{1.0f, 0.6666667f, 0.0f, 1.0f};
}  // namespace

void BuildLoadingScene(engine::Runtime& runtime) {
    engine::GameObject* root = runtime.CreateObject("UI Root");
    root->AddComponent<engine::UIRoot>();

    // Four spokes on a hub, so the turn can be seen.
    engine::GameObject* wheel = runtime.CreateObject("Loading Wheel", &root->transform());
    wheel->transform().SetLocalPosition(glm::vec3(0.0f, 20.0f, 0.0f));
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* spoke = runtime.CreateObject("Spoke", &wheel->transform());
        spoke->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i)));
        auto* sprite = spoke->AddComponent<engine::UISprite>();
        sprite->spriteName = "white";
        sprite->SetDimensions(wheelSize, wheelSize / 6.0f);
        sprite->color = wheelColor;
    }
    auto* spin = wheel->AddComponent<engine::TweenRotation>();
    spin->from = glm::vec3(0.0f);
    spin->to = glm::vec3(0.0f, 0.0f, -360.0f);
    spin->duration = spinSeconds;
    spin->method = engine::UITweener::Method::EaseInOut;
    spin->SetEnabled(false);  // the loader plays it

    engine::GameObject* text = runtime.CreateObject("Loading Label", &root->transform());
    text->transform().SetLocalPosition(glm::vec3(0.0f, -50.0f, 0.0f));
    auto* label = text->AddComponent<engine::UILabel>();
    label->text = "LOADING";
    label->fontSize = 28.0f;
    label->SetDimensions(400.0f, 40.0f);

    engine::GameObject* loaderObject = runtime.CreateObject("Loader");
    auto* loader = loaderObject->AddComponent<levelLoader>();
    loader->loadingTween = spin;
}

}  // namespace dirtline
