// The bike state's own timers on the small rig, measured from ray contacts with a block of
// ground (or of rail) under one wheel, both wheels or neither: when a manual is recognised (on
// the ground and on a manual pad), how long a hop keeps it, when air tricks may start, when a
// take-off counts, how long a grind outlasts the pegs leaving the rail, how long the smith
// detection stays open and when the opposite spin ends after a landing.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/riding/RidingLayers.h"
#include "tests/game/riding/RidingFixture.h"

namespace dirtline::riding_test {
namespace {

enum class Under { Nothing, BackWheel, FrontWheel, BothWheels };

// A block whose top lies 0.1 below the tyres and the pegs (x = -0.5 and 0.5), across the rays'
// depth.
engine::GameObject* Block(Rig& rig, Under under, int layer = ridingLayers::Ground) {
    if (under == Under::Nothing) return nullptr;
    engine::GameObject* block = rig.rt.CreateObject("Block");
    block->layer = layer;
    auto* box = block->AddComponent<engine::BoxCollider>();
    const float x = under == Under::BackWheel ? -0.5f : under == Under::FrontWheel ? 0.5f : 0.0f;
    box->size = glm::vec3(under == Under::BothWheels ? 1.6f : 0.6f, 0.2f, 2.0f);
    block->transform().SetPosition(glm::vec3(x, -0.2f, 0.0f));
    return block;
}

// The tracker measuring for itself, the run under way.
void Measuring(Rig& rig) {
    rig.state->SetEnabled(true);
    rig.state->isActive = true;
}

TEST(BikeStateTimers, AManualIsRecognisedAfterItsDelay) {
    struct Case {
        const char* what;
        Under under;
        int layer;
        float delay;  // seconds from the first frame in the attitude
    };
    const Case cases[] = {
        {"manual", Under::BackWheel, ridingLayers::Ground, 0.5f},
        {"nose manual", Under::FrontWheel, ridingLayers::Ground, 0.5f},
        {"manual on a pad", Under::BackWheel, ridingLayers::ManualPad, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        Block(rig, c.under, c.layer);
        Measuring(rig);
        const bool nose = c.under == Under::FrontWheel;
        auto recognised = [&] { return nose ? rig.state->isNoseManualling : rig.state->isManualling; };
        const int before = static_cast<int>(c.delay / kStep) - 2;  // frames, the first one included
        rig.Step(before);
        EXPECT_EQ(rig.state->fwInAir, !nose);
        EXPECT_EQ(rig.state->bwInAir, nose);
        EXPECT_FALSE(recognised());
        rig.Step(4);
        EXPECT_TRUE(recognised());
    }
}

TEST(BikeStateTimers, AManualSurvivesAHopShorterThanFourTenths) {
    Rig rig;
    engine::GameObject* block = Block(rig, Under::BackWheel);
    Measuring(rig);
    rig.Step(30);
    ASSERT_TRUE(rig.state->isManualling);
    rig.rt.Destroy(block);  // the back wheel leaves the ground too
    rig.Step(2);
    ASSERT_TRUE(rig.state->bwInAir);
    rig.Step(15);  // 0.34 s into the hop
    EXPECT_TRUE(rig.state->isManualling);
    rig.Step(6);
    EXPECT_FALSE(rig.state->isManualling);
}

TEST(BikeStateTimers, AirTricksWaitTwoHundredthsAndTheTakeOffCountsAfterThreeTenths) {
    Rig rig;
    Measuring(rig);
    // Frames shorter than the trick delay: it takes two of them.
    rig.rt.Frame(0.012f);
    EXPECT_FALSE(rig.state->canTrick);
    rig.rt.Frame(0.012f);
    EXPECT_FALSE(rig.state->canTrick);
    rig.rt.Frame(0.012f);
    EXPECT_TRUE(rig.state->canTrick);
    EXPECT_FALSE(rig.state->hasTakenOff());
    rig.Step(12);  // 0.28 s after the first airborne frame
    EXPECT_FALSE(rig.state->hasTakenOff());
    rig.Step(3);
    EXPECT_TRUE(rig.state->hasTakenOff());
}

TEST(BikeStateTimers, AGrindOutlastsThePegsLeavingTheRailByAQuarterSecond) {
    Rig rig;
    engine::GameObject* rail = Block(rig, Under::BothWheels, ridingLayers::Grind);
    Measuring(rig);
    rig.Step(5);
    ASSERT_TRUE(rig.state->isPegging);
    rig.rt.Destroy(rail);
    rig.Step(2);
    ASSERT_TRUE(rig.state->fpInAir && rig.state->bpInAir);
    rig.Step(8);  // 0.2 s after the pegs came off
    EXPECT_TRUE(rig.state->isPegging);
    rig.Step(5);
    EXPECT_FALSE(rig.state->isPegging);
}

TEST(BikeStateTimers, TheSmithDetectionStaysOpenForTwoTenths) {
    Rig rig;
    GameData::Main().SetInt("advancedGrindsEnabled", 1);
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection, true);
    Block(rig, Under::FrontWheel, ridingLayers::Grind);  // the front peg on the rail, the back wheel clear of it
    Measuring(rig);
    rig.Step(2);
    ASSERT_TRUE(rig.state->advancedGrinds());
    ASSERT_FALSE(rig.state->fpInAir);
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection));
    rig.Step(7);  // 0.16 s into the window
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection));
    rig.Step(4);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection))
        << "no smith: the detection closes";
}

TEST(BikeStateTimers, TheOppositeSpinEndsTwoTenthsAfterLandingASpin) {
    Rig rig;
    Measuring(rig);
    rig.Step(20);
    ASSERT_TRUE(rig.state->hasTakenOff());
    rig.state->hasSpun = true;
    rig.state->oppoSpinEnabled = true;
    Block(rig, Under::BothWheels);
    rig.Step();  // the landing
    ASSERT_FALSE(rig.state->hasTakenOff());
    rig.Step(6);
    EXPECT_TRUE(rig.state->oppoSpinEnabled);
    rig.Step(6);
    EXPECT_FALSE(rig.state->oppoSpinEnabled);
}

}  // namespace
}  // namespace dirtline::riding_test
