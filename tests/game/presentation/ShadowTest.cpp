// The blob shadow under the thrown rider: where it sits, which way it points, and when it is on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Projector.h"
#include "game/presentation/shadowController.h"
#include "game/riding/bikeState.h"

namespace dirtline {
namespace {

// A player with a hip, and the shadow's projector a child of the player as the rig makes it.
struct ShadowTest : ::testing::Test {
    engine::Runtime rt;
    engine::GameObject* player = nullptr;
    engine::GameObject* hip = nullptr;
    engine::Projector* projector = nullptr;
    shadowController* shadow = nullptr;
    bikeState* state = nullptr;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        player = rt.CreateObject("2. Player");
        hip = rt.CreateObject("HipControl", &player->transform());
        hip->transform().SetLocalPosition(glm::vec3(0.2f, 1.0f, 0.0f));
        engine::GameObject* o = rt.CreateObject("Blob Shadow Projector (Rider)", &player->transform());
        o->transform().SetRotation(engine::EulerToQuat({90.0f, 0.0f, 0.0f}));
        projector = o->AddComponent<engine::Projector>();
        projector->SetEnabled(false);
        shadow = o->AddComponent<shadowController>();
        shadow->shadowHeight = 3.0f;
        state = player->AddComponent<bikeState>();
        rt.RunFrames(1);
    }
    void TearDown() override {
        rt.Shutdown();
        engine::Log::SetEchoToStderr(true);
    }
};

TEST_F(ShadowTest, FollowsTheHipFromAboveAndKeepsPointingDown) {
    ASSERT_EQ(shadow->GO, hip);
    EXPECT_TRUE(shadow->shouldDisplayShadows);
    const glm::quat down = shadow->transform().rotation();
    // The rider is thrown off: the hip flies ahead and the bike tumbles.
    hip->transform().SetParent(nullptr, true);
    hip->transform().SetPosition(glm::vec3(12.0f, 4.0f, 0.5f));
    player->transform().SetRotation(engine::EulerToQuat({0.0f, 0.0f, 135.0f}));
    rt.RunFrames(1);
    const glm::vec3 at = shadow->transform().position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(12.0f, 7.0f, 0.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(shadow->transform().rotation(), down)), 1.0f, 1e-5f) << "still pointing down";
}

TEST_F(ShadowTest, OnAtACrashAndOffAtTheRestart) {
    EXPECT_FALSE(projector->enabled()) << "off while riding";
    state->PlayerCrashed();
    EXPECT_TRUE(projector->enabled());
    state->ResetState();
    EXPECT_FALSE(projector->enabled());
    // Without shadows for this device the calls change nothing.
    shadow->shouldDisplayShadows = false;
    shadow->Enable();
    EXPECT_FALSE(projector->enabled());
}

TEST_F(ShadowTest, TheBikeIsFollowedWhenAskedFor) {
    engine::GameObject* bike = rt.CreateObject("Bike");
    bike->transform().SetPosition(glm::vec3(-3.0f, 0.5f, 0.0f));
    engine::GameObject* o = rt.CreateObject("second shadow");
    o->AddComponent<engine::Projector>();
    auto* follow = o->AddComponent<shadowController>();
    follow->riderOrBike = 2;
    follow->shadowHeight = 1.5f;
    rt.RunFrames(1);
    EXPECT_EQ(follow->GO, bike);
    EXPECT_NEAR(glm::distance(o->transform().position(), glm::vec3(-3.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace dirtline
