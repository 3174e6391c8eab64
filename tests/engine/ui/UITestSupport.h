#pragma once
// A headless runtime with a 1280 x 720 screen and one interface root (1 virtual unit = 1 pixel).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"

namespace uitest {

struct UIFixture : ::testing::Test {
    engine::Runtime rt;
    engine::GameObject* rootObject = nullptr;
    engine::UIRoot* root = nullptr;
    engine::UICamera* camera = nullptr;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        rootObject = rt.CreateObject("UI Root");
        root = rootObject->AddComponent<engine::UIRoot>();
        auto* cam = rt.CreateObject("Camera", &rootObject->transform());
        camera = cam->AddComponent<engine::UICamera>();
    }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    engine::GameObject* Child(const std::string& name, engine::GameObject* parent = nullptr) {
        return rt.CreateObject(name, &(parent ? parent : rootObject)->transform());
    }
    // A plain sprite of the default atlas's white sprite.
    engine::UISprite* Box(const std::string& name, glm::vec2 at, glm::vec2 size, engine::GameObject* parent = nullptr,
                          int depth = 0) {
        auto* go = Child(name, parent);
        go->transform().SetLocalPosition({at, 0.0f});
        auto* s = go->AddComponent<engine::UISprite>();
        s->spriteName = "white";
        s->SetDimensions(size.x, size.y);
        s->depth = depth;
        return s;
    }
    // Screen pixel of a virtual point (origin at the centre, y up).
    static glm::vec2 Pixel(glm::vec2 v) { return {640.0f + v.x, 360.0f - v.y}; }
    void Tap(glm::vec2 virtualPoint, int id = 1) {
        camera->ProcessPointer(id, Pixel(virtualPoint), engine::UICamera::PointerPhase::Down);
        camera->ProcessPointer(id, Pixel(virtualPoint), engine::UICamera::PointerPhase::Up);
    }
};

// Counts the interface notifications its object receives.
class Recorder : public engine::Component {
public:
    int clicks = 0, pressesDown = 0, pressesUp = 0, drags = 0;
    Recorder() {
        Answers("OnClick", &Recorder::OnClick);
        Answers("OnPress", &Recorder::OnPress);
        Answers("OnDrag", &Recorder::OnDrag);
    }
    void OnClick() { ++clicks; }
    void OnPress(bool down) { ++(down ? pressesDown : pressesUp); }
    void OnDrag() { ++drags; }
};

}  // namespace uitest
