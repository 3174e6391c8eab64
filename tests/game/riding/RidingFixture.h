#pragma once
// The smallest player the riding code works on: "2. Player" with its riding body, the wheel
// controls (forward along +x, up along +y), the tyres, the pegs and the rider's parts the
// controller finds by name, the model's "Idle" and "skid" clips (one second each), plus the
// controls, bikeState and bikeController. The bike state is
// switched off and the controls are plain values, so a test sets the controls and the contact flags
// itself and each force can be read from one physics step. No gravity, no drag and no ground
// unless a test adds them: a step's change of velocity is the riding forces' alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/RideControls.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"

namespace dirtline::riding_test {

constexpr float kStep = 0.02f;
constexpr float kMass = 1.5f;
constexpr float kA = 0.85f;  // forceAdjustment
constexpr float kClipLength = 1.0f;  // the rig's "Idle" and "skid"

// The controls as a test holds them; the bike reads them as it reads the input manager's.
struct HeldControls : engine::Component, RideControls {
    bool TakeRestartRequest() override {
        const bool requested = restartCtrl;
        restartCtrl = false;
        return requested;
    }
};

struct Rig {
    engine::Runtime rt;
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;
    HeldControls* input = nullptr;
    bikeState* state = nullptr;
    bikeController* controller = nullptr;
    engine::Animation* animation = nullptr;  // on "riderAndBike"

    // glitchMode: the saved option is on when the scene starts.
    explicit Rig(bool glitchMode = false) {
        engine::Time::Reset();
        if (engine::Application::persistentDataPath.empty()) {
            auto folder = std::filesystem::temp_directory_path() / ("dirtline-riding-" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder);
            engine::Application::persistentDataPath = folder.string();
        }
        GameData::Main().IntValues.clear();
        if (glitchMode) GameData::Main().SetInt("glitchModeEnabled", 1);
        player = rt.CreateObject("2. Player");
        body = player->AddComponent<engine::Rigidbody>();
        body->mass = kMass;
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
        body->useGravity = false;
        body->SetInertiaTensor(glm::vec3(1.0f));
        body->SetCenterOfMass(glm::vec3(0.0f));
        body->constraints = engine::RigidbodyConstraints::FreezePositionZ |
                            engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationY;
        const glm::quat forward = engine::EulerToQuat({0.0f, 90.0f, 0.0f});
        for (float side : {1.0f, -1.0f}) {
            engine::GameObject* control =
                Part(side > 0 ? "bike_mdl:FrontWheelControl" : "bike_mdl:RearWheelControl", player, {0.5f * side, 0, 0});
            control->transform().SetRotation(forward);
            Part(side > 0 ? "bike_mdl:frontTire" : "bike_mdl:RearTire", control, {0.5f * side, 0, 0});
            Part(side > 0 ? "front_peg" : "back_peg", control, {0.5f * side, 0, -0.11f});
        }
        engine::GameObject* riderAndBike = Part("riderAndBike", player, {0, 0, 0});
        engine::GameObject* placement = Part("PlacementControl", riderAndBike, {0, 0, 0});
        Part("HipControl", placement, {-0.08f, 0.82f, 0});
        auto* model = riderAndBike->AddComponent<engine::Animation>();
        model->playAutomatically = false;
        for (const char* name : {"Idle", "skid"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = name;
            clip->length = kClipLength;
            clip->wrapMode = engine::WrapMode::Loop;
            model->AddClip(clip);
        }
        animation = model;
        input = player->AddComponent<HeldControls>();
        state = player->AddComponent<bikeState>();
        controller = player->AddComponent<bikeController>();
        state->SetEnabled(false);
        // A run under way, clear of the ground, with nothing held.
        state->isActive = true;
        SetContacts(true, true, true, true);
        rt.Frame(kStep);
    }
    ~Rig() { rt.Shutdown(); }

    engine::GameObject* Part(const char* name, engine::GameObject* parent, glm::vec3 at) {
        engine::GameObject* o = rt.CreateObject(name, &parent->transform());
        o->transform().SetPosition(at);
        return o;
    }
    // Which contacts are clear: front wheel, back wheel, front peg, back peg.
    void SetContacts(bool fwUp, bool bwUp, bool fpUp, bool bpUp) {
        state->fwInAir = fwUp;
        state->bwInAir = bwUp;
        state->fpInAir = fpUp;
        state->bpInAir = bpUp;
    }
    void SetVelocity(glm::vec3 v, float spin = 0.0f) {
        body->velocity = v;
        body->angularVelocity = glm::vec3(0.0f, 0.0f, spin);
        state->velocity = state->velocityLastFrame = v;
    }
    // One frame of one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) rt.Frame(kStep);
    }
    // The change of velocity over one step from v (and spin about z).
    glm::vec3 DeltaV(glm::vec3 v, float spin = 0.0f) {
        SetVelocity(v, spin);
        Step();
        return body->velocity - v;
    }
    float DeltaSpin(glm::vec3 v, float spin) {
        SetVelocity(v, spin);
        Step();
        return body->angularVelocity.z - spin;
    }
};

// A force held for one step changes the velocity by F / m × dt.
inline glm::vec3 FromForce(glm::vec3 force) { return force / kMass * kStep; }

}  // namespace dirtline::riding_test
