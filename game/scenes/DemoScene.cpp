#include "game/scenes/DemoScene.h"

namespace dirtline {

DemoHopper::DemoHopper() { Answers("Hop", &DemoHopper::Hop); }

void DemoHopper::Start() { StartSequence("HopLoop", HopLoop()); }

engine::Sequence DemoHopper::HopLoop() {
    for (;;) {
        co_await engine::Seconds(hopEvery);
        Hop();
    }
}

void DemoHopper::Hop() {
    if (inAir) return;
    inAir = true;
    ++hops;
    verticalSpeed_ = std::sqrt(2.0f * 18.0f * hopHeight);
}

void DemoHopper::Update() {
    float dt = engine::Time::deltaTime;
    glm::vec3 p = transform().position();
    p.x += speed * dt;
    if (p.x > 20.0f) p.x = -20.0f;
    if (inAir) {
        verticalSpeed_ -= 18.0f * dt;
        p.y += verticalSpeed_ * dt;
        if (p.y <= 0.5f) {
            p.y = 0.5f;
            inAir = false;
        }
    }
    transform().SetPosition(p);
    transform().Rotate(glm::vec3(0, 0, -speed * dt / 0.5f * engine::Mathf::Rad2Deg), engine::Space::Self);
}

void BuildDemoScene(engine::Runtime& runtime) {
    auto* ground = runtime.CreateObject("Ground");
    ground->transform().SetLocalScale({60.0f, 0.2f, 1.0f});
    ground->transform().SetPosition({0.0f, -0.1f, 0.0f});
    auto* wheel = runtime.CreateObject("Wheel");
    wheel->transform().SetPosition({-10.0f, 0.5f, 0.0f});
    wheel->AddComponent<DemoHopper>();
    auto* camera = runtime.CreateObject("Main Camera");
    camera->transform().SetPosition({0.0f, 3.0f, -30.0f});
}

}  // namespace dirtline
