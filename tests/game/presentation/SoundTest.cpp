// The riding noises over the silent back end (which keeps play state and time): the speed-made
// wheel and freewheel volumes, the air fades, pausing, the grind, the once-only crash and finish
// skid, and the crash thud that grows with the square of the impact speed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/presentation/AudioController.h"
#include "game/presentation/BikeHitAudioController.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeState.h"
#include "game/savedata/SaveDataFixture.h"

namespace dirtline {
namespace {

std::shared_ptr<engine::AudioClip> Silence(float seconds) {
    return engine::AudioClip::Create("silence", std::vector<float>(static_cast<size_t>(seconds * 22050.0f), 0.0f), 1,
                                     22050);
}

struct SoundTest : testing::SaveDataFixture {
    std::unique_ptr<engine::Runtime> rt;
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;
    bikeState* state = nullptr;
    AudioController* audio = nullptr;

    void SetUp() override {
        SaveDataFixture::SetUp();
        MarkTransferred();
        engine::Application::isHeadless = true;
        rt = std::make_unique<engine::Runtime>();
        rt->CreateObject("GameManager")->AddComponent<GameManager>();
        player = rt->CreateObject("2. Player");
        body = player->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        state = player->AddComponent<bikeState>();
        state->SetEnabled(false);  // its flags are set by hand here
        audio = player->AddComponent<AudioController>();
        auto source = [&](float seconds, bool loop) {
            auto* s = player->AddComponent<engine::AudioSource>();
            s->clip = Silence(seconds);
            s->loop = loop;
            return s;
        };
        audio->crashSound = source(1.0f, false);
        audio->wheelNoise = source(2.0f, true);
        audio->grindSound = source(1.5f, true);
        audio->freewheelNoise = source(1.0f, true);
        audio->skidNoise = source(1.2f, false);
        audio->bikeHitNoise = source(0.35f, false);
    }
    void TearDown() override {
        rt.reset();
        engine::Application::isHeadless = false;
        SaveDataFixture::TearDown();
    }

    // Rolling on both wheels at this speed along the ride, climbing at this rate.
    void Ride(float speed, float climb = 0.0f) {
        state->isActive = true;
        state->fwInAir = state->bwInAir = false;
        body->velocity = {speed, 0.0f, 0.0f};
        state->velocity = {speed, climb, 0.0f};
    }
};

TEST_F(SoundTest, TheSceneStartSetsTheBaseVolumesOnFieldsAndSources) {
    rt->RunFrames(1);
    const struct {
        float field;
        engine::AudioSource* source;
        float expected;
    } rows[] = {
        {audio->crashVolume, audio->crashSound, 0.5f},
        {audio->grindVolume, nullptr, 0.15f},  // the grind source takes it each frame a peg touches
        {audio->skidVolume, audio->skidNoise, 0.04f},
        {audio->bikeHitVolume, audio->bikeHitNoise, 0.2f},
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(row.field, row.expected);
        if (row.source) {
            EXPECT_FLOAT_EQ(row.source->volume, row.expected);
        }
    }
}

TEST_F(SoundTest, RidingSpeedSetsTheWheelAndFreewheelVolumesAndClimbingRaisesThePitch) {
    Ride(16.0f, 40.0f);
    state->isActive = false;
    rt->RunFrames(1);
    EXPECT_FALSE(audio->wheelNoise->isPlaying()) << "the wheels are quiet until the run starts";
    EXPECT_TRUE(audio->freewheelNoise->isPlaying());

    state->isActive = true;
    rt->RunFrames(1);
    EXPECT_TRUE(audio->wheelNoise->isPlaying());
    EXPECT_FLOAT_EQ(audio->wheelNoise->volume, 0.1f);
    EXPECT_FLOAT_EQ(audio->wheelNoise->pitch, 1.1f);
    EXPECT_FLOAT_EQ(audio->freewheelNoise->volume, 0.032f);
}

TEST_F(SoundTest, AJumpFadesTheWheelsFrameByFrameAndLandingRestoresThemAtOnce) {
    Ride(16.0f);
    rt->RunFrames(2);
    state->fwInAir = state->bwInAir = true;
    rt->RunFrames(1);
    EXPECT_NEAR(audio->wheelNoise->volume, 0.1f - 0.007f, 1e-6f);
    EXPECT_NEAR(audio->freewheelNoise->volume, 0.032f - 0.0007f, 1e-6f);
    rt->RunFrames(9);
    EXPECT_NEAR(audio->wheelNoise->volume, 0.1f - 10 * 0.007f, 1e-5f);
    EXPECT_TRUE(audio->wheelNoise->isPlaying()) << "the noise is held through the jump";
    rt->RunFrames(20);
    const float floor = audio->wheelNoise->volume;
    EXPECT_LE(floor, 0.002f);
    EXPECT_GT(floor, 0.002f - 0.007f - 1e-6f) << "it stops lowering once at or below 0.002";
    rt->RunFrames(5);
    EXPECT_FLOAT_EQ(audio->wheelNoise->volume, floor);

    state->fwInAir = false;  // one wheel down is a landing
    rt->RunFrames(1);
    EXPECT_FLOAT_EQ(audio->wheelNoise->volume, 0.1f);
}

TEST_F(SoundTest, PausingPausesTheLoopsAndTheyStartAgainAfterwards) {
    Ride(16.0f);
    state->fpInAir = false;  // grinding too
    rt->RunFrames(3);
    engine::AudioSource* loops[] = {audio->wheelNoise, audio->grindSound, audio->freewheelNoise};
    for (auto* s : loops) ASSERT_TRUE(s->isPlaying());

    GameManager::Instance->isPaused = true;
    rt->RunFrames(1);
    std::vector<float> held;
    for (auto* s : loops) {
        EXPECT_FALSE(s->isPlaying());
        held.push_back(s->time());
    }
    rt->RunFrames(30);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(loops[i]->time(), held[i]) << "source " << i;

    GameManager::Instance->isPaused = false;
    rt->RunFrames(1);
    for (auto* s : loops) EXPECT_TRUE(s->isPlaying());
}

TEST_F(SoundTest, TheGrindSoundsWhileAPegTouchesAndGoesSilentWhenBothLeaveOrTheRiderCrashes) {
    Ride(10.0f);
    state->bpInAir = false;
    rt->RunFrames(1);
    EXPECT_TRUE(audio->grindSound->isPlaying());
    rt->RunFrames(1);
    EXPECT_FLOAT_EQ(audio->grindSound->volume, 0.15f);

    state->bpInAir = true;
    rt->RunFrames(1);
    EXPECT_EQ(audio->grindSound->volume, 0.0f);

    state->bpInAir = false;
    rt->RunFrames(1);
    EXPECT_FLOAT_EQ(audio->grindSound->volume, 0.15f);
    state->hasCrashed = true;
    rt->RunFrames(1);
    EXPECT_EQ(audio->grindSound->volume, 0.0f);
    EXPECT_EQ(audio->wheelNoise->volume, 0.0f) << "a crash silences the wheels";
}

TEST_F(SoundTest, TheCrashAndTheFinishSkidSoundOnceUntilTheRestart) {
    struct Case {
        const char* what;
        bool bikeState::*flag;
        engine::AudioSource* AudioController::*source;
        bool AudioController::*latch;
    };
    const Case cases[] = {
        {"crash", &bikeState::hasCrashed, &AudioController::crashSound, &AudioController::crashSoundPlayed},
        {"skid", &bikeState::hasFinishedLevel, &AudioController::skidNoise, &AudioController::skidSoundPlayed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AudioSource* sound = audio->*c.source;
        Ride(12.0f);
        rt->RunFrames(1);
        EXPECT_FALSE(sound->isPlaying());
        state->*c.flag = true;
        rt->RunFrames(1);
        EXPECT_TRUE(sound->isPlaying());
        EXPECT_TRUE(audio->*c.latch);
        sound->Stop();
        rt->RunFrames(5);
        EXPECT_FALSE(sound->isPlaying()) << "a second time before the restart is silent";

        audio->Reset();
        EXPECT_FALSE(audio->*c.latch);
        rt->RunFrames(1);
        EXPECT_TRUE(sound->isPlaying()) << "after the restart it sounds again";
        sound->Stop();
        state->*c.flag = false;
        audio->Reset();
    }
}

TEST(SoundHitVolume, GrowsWithTheSquaredImpactSpeedUpToAQuarter) {
    const struct {
        float speed, volume;
    } rows[] = {{0.0f, 0.0f}, {1.0f, 0.01f}, {2.0f, 0.04f}, {3.0f, 0.09f}, {5.0f, 0.25f}, {12.0f, 0.25f}};
    for (const auto& row : rows) EXPECT_FLOAT_EQ(BikeHitAudioController::HitVolume(row.speed), row.volume) << row.speed;
}

// Remembers the speed of the last impact its object felt.
struct ImpactRecorder : engine::Component {
    float speed = -1.0f;
    void OnCollisionEnter(const engine::Collision& c) override { speed = glm::length(c.relativeVelocity); }
};

TEST_F(SoundTest, ABodyHittingTheGroundThudsOnlyAfterTheCrash) {
    engine::GameObject* ground = rt->CreateObject("Ground");
    ground->AddComponent<engine::BoxCollider>()->size = {20.0f, 1.0f, 4.0f};
    auto drop = [&](const char* name) {
        engine::GameObject* o = rt->CreateObject(name);
        o->transform().SetPosition({0.0f, 0.5f + 0.1f + 0.3f, 0.0f});  // 0.3 above the ground
        o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        o->AddComponent<BikeHitAudioController>();
        return o->AddComponent<ImpactRecorder>();
    };

    ImpactRecorder* before = drop("Hip before the crash");
    rt->RunFrames(60);
    ASSERT_GT(before->speed, 0.5f) << "the body reached the ground";
    EXPECT_FALSE(audio->bikeHitNoise->isPlaying()) << "riding knocks make no thud";

    rt->Destroy(&before->gameObject());
    state->hasCrashed = true;
    ImpactRecorder* after = drop("Hip after the crash");
    for (int i = 0; i < 60 && after->speed < 0.0f; ++i) rt->RunFrames(1);
    ASSERT_GT(after->speed, 1.0f);
    ASSERT_LT(after->speed, 5.0f) << "a speed under the cap, so the square shows";
    EXPECT_TRUE(audio->bikeHitNoise->isPlaying());
    EXPECT_FLOAT_EQ(audio->bikeHitNoise->volume, after->speed * after->speed / 100.0f);
}

}  // namespace
}  // namespace dirtline
