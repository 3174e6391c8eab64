#pragma once
// A player object with a score controller beside a bike state whose flags the test sets by
// hand (its own measuring is switched off), and the line labels on "UI Root". The trick
// fixture adds the trick controller, an input layer whose values the test sets, the rider
// model with clips of known length, and a "Level" that records the tutorial reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "game/controls/inputManager.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/trick-catalogue/TrickCatalogue.h"
#include "game/tricks/ScoreController.h"
#include "game/tricks/TrickLineText.h"
#include "game/tricks/trickController.h"

namespace dirtline::testing {

struct ScoreFixture : ::testing::Test {
    engine::Runtime rt;
    engine::GameObject* player = nullptr;
    bikeState* bike = nullptr;
    ScoreController* score = nullptr;
    TrickLineText* lineText = nullptr;
    engine::UILabel* trickList = nullptr;
    engine::UILabel* scoreLabel = nullptr;
    engine::UILabel* levelLabel = nullptr;

    static const Trick& T(int id) { return *TrickCatalogue::Find(id); }

    engine::UILabel* Label(const char* name, float width) {
        engine::GameObject* o = rt.CreateObject(name);
        auto* label = o->AddComponent<engine::UILabel>();
        label->width = width;
        label->fontSize = 24.0f;
        return label;
    }

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        GameData::Main() = GameData{};
        lineText = rt.CreateObject("UI Root")->AddComponent<TrickLineText>();
        trickList = Label("trickList1", 300.0f);
        scoreLabel = Label("scoreText", 300.0f);
        levelLabel = Label("levelScore", 300.0f);
        player = rt.CreateObject("2. Player");
        bike = player->AddComponent<bikeState>();
        bike->SetEnabled(false);
        score = player->AddComponent<ScoreController>();
        AddMore();
        bike->isActive = true;
        InAir();
        rt.RunFrames(1);
    }
    void TearDown() override {
        GameData::Main() = GameData{};
        engine::Log::SetEchoToStderr(true);
    }

    virtual void AddMore() {}

    void InAir() { bike->fwInAir = bike->bwInAir = true; }
    void Land() { bike->fwInAir = bike->bwInAir = false; }
    // Lands and runs until the line has been scored.
    void LandAndScore() {
        Land();
        rt.RunFrames(2);
    }
};

// Records the trick ids the trick controller reports to the tutorials.
class ReportListener : public engine::Component {
public:
    std::vector<int> ids;
    ReportListener() { Answers("ReportTrick", &ReportListener::ReportTrick); }
    void ReportTrick(int id) { ids.push_back(id); }
};

struct TrickFixture : ScoreFixture {
    static constexpr float clipLength = 0.5f;  // every test clip lasts half a second
    inputManager* input = nullptr;
    trickController* tricks = nullptr;
    engine::GameObject* rider = nullptr;
    engine::Animation* anim = nullptr;
    ReportListener* reports = nullptr;

    void AddMore() override {
        input = player->AddComponent<inputManager>();
        input->SetEnabled(false);
        tricks = player->AddComponent<trickController>();
        tricks->shouldReportTricksForTutorials = true;
        rider = rt.CreateObject("riderAndBike");
        anim = rider->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        for (const char* base : {"barspin", "tailwhip", "decade", "bikeflip", "table", "turndown", "onefootcan"})
            for (const char* part : {"_start", "_middle", "_end"}) {
                auto clip = std::make_shared<engine::AnimationClip>();
                clip->name = std::string(base) + part;
                clip->length = clipLength;
                anim->AddClip(clip, clip->name);
            }
        reports = rt.CreateObject("Level")->AddComponent<ReportListener>();
    }
    // Fully airborne long enough for air tricks.
    void Airborne() {
        InAir();
        bike->fpInAir = bike->bpInAir = true;
        bike->canTrick = true;
    }
    float Yaw() const { return tricks->BikeYaw(); }
    // The stick as the input layer leaves it: pushed out at an angle, or back at rest.
    void Stick(float angle) {
        input->trickCtrl = angle;
        input->trickStickOut = true;
    }
    void StickAtRest() {
        input->trickCtrl = 0.0f;
        input->trickStickOut = false;
    }
};

}  // namespace dirtline::testing
