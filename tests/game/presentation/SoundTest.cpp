// The riding noises over the silent back end (which keeps play state and time): the speed-made
// wheel and freewheel volumes, the air fades, pausing, the grind, the once-only crash and finish
// skid, the crash thud that grows with the square of the impact speed, the landing thud that
// follows the speed into the ground, and the pump's creak.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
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

// Runs the audio components frame by frame in a headless runtime and checks play states, volumes,
// pitches and play counts. The fixture hangs a body, a disabled bikeState, an AudioController and
// its sources on one player object. Tests write the state's flags by hand, run frames, then read
// the sources or ask the recording back end how often a named clip was played. The landing tests
// add ground and wheel colliders, so that physics supplies the impacts. The raw pointers in the
// fixture belong to the runtime and last only until it is reset.
std::shared_ptr<engine::AudioClip> Silence(float seconds, const char* name = "silence") {
    // The sample count uses the same 22050 that is passed as the rate, so the clip lasts the
    // seconds asked for; a fraction of a sample is cut off, so 0.35 s gives 7717 samples.
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 22050.0f), 0.0f), 1, 22050);
}

struct SoundTest : testing::SaveDataFixture {
    std::unique_ptr<engine::Runtime> rt;
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;
    bikeState* state = nullptr;
    AudioController* audio = nullptr;
    engine::RecordingAudioBackend* heard = nullptr;

    void SetUp() override {
        SaveDataFixture::SetUp();
        MarkTransferred();
        engine::Application::isHeadless = true;
        rt = std::make_unique<engine::Runtime>();
        // Recording starts before any source exists, so the very first play of each is in the
        // entries.
        heard = &rt->Service<engine::AudioSystem>().StartRecording();
        rt->CreateObject("GameManager")->AddComponent<GameManager>();
        player = rt->CreateObject("2. Player");
        body = player->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        state = player->AddComponent<bikeState>();
        state->SetEnabled(false);  // its flags are set by hand here
        audio = player->AddComponent<AudioController>();
        // Only the clips whose plays are counted by name get a name of their own; the rest share
        // "silence" and are checked through their source.
        auto source = [&](float seconds, bool loop, const char* name = "silence") {
            auto* s = player->AddComponent<engine::AudioSource>();
            s->clip = Silence(seconds, name);
            s->loop = loop;
            return s;
        };
        audio->crashSound = source(1.0f, false);
        audio->wheelNoise = source(2.0f, true);
        audio->grindSound = source(1.5f, true);
        audio->freewheelNoise = source(1.0f, true, "freewheel");
        audio->skidNoise = source(1.2f, false);
        audio->bikeHitNoise = source(0.35f, false);
        audio->landingNoise = source(0.4f, false, "thud");
        audio->pumpNoise = source(0.32f, false, "creak");
    }
    void TearDown() override {
        // The runtime goes before the base fixture is torn down, and the static headless flag is
        // put back so that it doesn't leak into other tests.
        rt.reset();
        engine::Application::isHeadless = false;
        SaveDataFixture::TearDown();
    }

    // Rolling on both wheels at this speed along the ride, climbing at this rate.
    void Ride(float speed, float climb = 0.0f) {
        state->isActive = true;
        // The peg flags are left alone; a test that wants grinding sets them itself.
        state->fwInAir = state->bwInAir = false;
        // The climb goes only into the state's velocity. The body stays level, and with gravity
        // off it keeps its height.
        body->velocity = {speed, 0.0f, 0.0f};
        state->velocity = {speed, climb, 0.0f};
    }

    // A slab of ground of layer 13 (what the wheels ride on) from x0 to x1, its top at height
    // top, tilted about the origin by this many degrees (negative: downhill along the ride).
    void Ground(float degrees, float x0 = -40.0f, float x1 = 40.0f, float top = 0.0f) {
        engine::GameObject* ground = rt->CreateObject("Ground");
        ground->layer = 13;
        const float a = glm::radians(degrees);
        // The box is 1 thick, so its centre lies 0.5 below the top: x0 = 10, x1 = 80, top = -0.05
        // gives (45, -0.55).
        const glm::vec2 centre(0.5f * (x0 + x1), top - 0.5f);
        // Turns the centre about the origin, so a top of 0 still passes through the origin when
        // tilted: at -20 degrees (0, -0.5) becomes about (-0.171, -0.470).
        ground->transform().SetPosition(
            {centre.x * std::cos(a) - centre.y * std::sin(a), centre.x * std::sin(a) + centre.y * std::cos(a), 0.0f});
        ground->transform().SetEulerAngles({0.0f, 0.0f, degrees});
        ground->AddComponent<engine::BoxCollider>()->size = {x1 - x0, 1.0f, 4.0f};
    }
    // The bike as an upright body on two wheels, falling freely, lined up with ground tilted by
    // this many degrees and its wheels this far above it at x = 0.
    void Wheels(float degrees, float clearance) {
        // Place adds the same 0.3 to the clearance; change both together or the wheels start at
        // the wrong height.
        constexpr float radius = 0.3f;
        body->useGravity = true;
        body->constraints = engine::RigidbodyConstraints::FreezeRotationX |
                            engine::RigidbodyConstraints::FreezeRotationY | engine::RigidbodyConstraints::FreezeRotationZ;
        for (const char* name : {"bike_mdl:FrontWheelControl", "bike_mdl:RearWheelControl"}) {
            engine::GameObject* wheel = rt->CreateObject(name);
            wheel->transform().SetParent(&player->transform(), false);
            // "bike_mdl:" is nine characters long, so name[9] is the F or R that puts the wheel
            // ahead of or behind the centre.
            wheel->transform().SetLocalPosition({name[9] == 'F' ? 0.5f : -0.5f, 0.0f, 0.0f});
            wheel->AddComponent<engine::SphereCollider>()->radius = radius;
        }
        Place(degrees, clearance);
    }
    void Place(float degrees, float clearance) {
        const float a = glm::radians(degrees);
        // Moves out along the ground's normal, not straight up, so both wheels have the same
        // clearance on a slope. On flat ground a clearance of 1 puts the centre at 1.3 and the
        // wheel bottoms at 1.
        player->transform().SetPosition(glm::vec3(-std::sin(a), std::cos(a), 0.0f) * (clearance + 0.3f));
        player->transform().SetEulerAngles({0.0f, 0.0f, degrees});
        // Each drop starts from rest, even when the bike is placed again after an earlier landing.
        body->velocity = glm::vec3(0.0f);
    }
    // Frames until the first new thud, or -1 within two seconds.
    int FramesToThud() {
        // Plays add up over the whole test, so only a rise above this count is a new thud.
        const int before = heard->Plays("thud");
        for (int i = 1; i <= 120; ++i) {
            rt->RunFrames(1);
            if (heard->Plays("thud") > before) return i;
        }
        return -1;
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
    // Undoes the flag Ride has just set, to look at the moment before the run.
    state->isActive = false;
    rt->RunFrames(1);
    EXPECT_FALSE(audio->wheelNoise->isPlaying()) << "the wheels are quiet until the run starts";
    EXPECT_TRUE(audio->freewheelNoise->isPlaying());
    // Also makes sure the loop below finds at least one play to check.
    ASSERT_EQ(heard->Plays("freewheel"), 1);
    for (const auto& e : heard->entries()) {
        if (e.event == "play") {
            EXPECT_EQ(e.heard, 0.0f) << "the freewheel starts silent, not at full volume for a moment";
        }
    }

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
    // Fourteen steps of 0.007 bring 0.1 to about 0.002, where rounding decides whether a fifteenth
    // is taken, down to -0.005. The window accepts either outcome.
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
    // Asserted, since the checks for silence below would prove nothing about a loop that had not
    // started.
    for (auto* s : loops) ASSERT_TRUE(s->isPlaying());

    GameManager::Instance->isPaused = true;
    rt->RunFrames(1);
    std::vector<float> held;
    for (auto* s : loops) {
        EXPECT_FALSE(s->isPlaying());
        // Taken after the pausing frame, so the exact comparison below shows the position standing
        // still over the next 30 frames.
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
    // The peg still touches here, so the silence can only come from the crash.
    state->hasCrashed = true;
    rt->RunFrames(1);
    EXPECT_EQ(audio->grindSound->volume, 0.0f);
    EXPECT_EQ(audio->wheelNoise->volume, 0.0f) << "a crash silences the wheels";
}

TEST_F(SoundTest, TheCrashAndTheFinishSkidSoundOnceUntilTheRestart) {
    struct Case {
        const char* what;
        // Pointers to members let one sequence of steps serve both sounds, each with its own flag,
        // source and latch.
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
        // Stopped by hand while the flag stays set; otherwise the first play, a second or more
        // long, would hide whether a new one began.
        sound->Stop();
        rt->RunFrames(5);
        EXPECT_FALSE(sound->isPlaying()) << "a second time before the restart is silent";

        // Reset clears the latch but the flag is still set, so the next frame plays the sound
        // again.
        audio->Reset();
        EXPECT_FALSE(audio->*c.latch);
        rt->RunFrames(1);
        EXPECT_TRUE(sound->isPlaying()) << "after the restart it sounds again";
        sound->Stop();
        // The flag is cleared before the last Reset, so the crash does not carry over into the
        // skid's case.
        state->*c.flag = false;
        audio->Reset();
    }
}

TEST(SoundHitVolume, GrowsWithTheSquaredImpactSpeedUpToAQuarter) {
    // The volume is speed squared over 100: 3 gives 0.09, 5 just reaches the cap of 0.25, and 12
    // would give 1.44 but is held there.
    const struct {
        float speed, volume;
    } rows[] = {{0.0f, 0.0f}, {1.0f, 0.01f}, {2.0f, 0.04f}, {3.0f, 0.09f}, {5.0f, 0.25f}, {12.0f, 0.25f}};
    for (const auto& row : rows) EXPECT_FLOAT_EQ(BikeHitAudioController::HitVolume(row.speed), row.volume) << row.speed;
}

TEST(SoundLandingVolume, IsSilentForBumpsAndGrowsWithTheSquaredSpeedUpToTheLoudest) {
    // From 2 m/s the rows follow 0.45 * (speed / 12)^2: 6 gives 0.45 / 4 = 0.1125, and from 12 up
    // it stays at 0.45.
    const struct {
        float speed, volume;
    } rows[] = {{0.0f, 0.0f},       {1.9f, 0.0f},    {2.0f, 0.45f / 36.0f}, {6.0f, 0.1125f},
                {9.0f, 0.253125f}, {12.0f, 0.45f}, {30.0f, 0.45f}};
    for (const auto& row : rows) EXPECT_FLOAT_EQ(AudioController::LandingVolume(row.speed), row.volume) << row.speed;
    EXPECT_GT(AudioController::LandingPitch(2.0f), AudioController::LandingPitch(9.0f)) << "a hard landing is deeper";
    EXPECT_FLOAT_EQ(AudioController::LandingPitch(40.0f), AudioController::LandingPitch(12.0f));
}

TEST_F(SoundTest, AHarderLandingThudsLouderOnceForBothWheels) {
    Ground(0.0f);
    Wheels(0.0f, 0.3f);
    state->isActive = true;
    // Starting values that the first drop must already beat: any sound at all, and a pitch below
    // 2.
    float last = 0.0f, lastPitch = 2.0f;
    for (float drop : {0.3f, 1.0f, 2.5f}) {
        SCOPED_TRACE(drop);
        Place(0.0f, drop);
        const int before = heard->Plays("thud");
        ASSERT_GT(FramesToThud(), 0);
        // Time for a second thud to show itself, should the other wheel make one.
        rt->RunFrames(20);
        EXPECT_EQ(heard->Plays("thud"), before + 1) << "both wheels came down together: one thud";
        // With a gravity of 18 the drops land at about 3.3, 6 and 9.5 m/s, all below the 12 where
        // the volume stops growing. The window around this speed allows for the fall being
        // computed in whole frames.
        const float speed = std::sqrt(2.0f * 18.0f * drop);  // free fall from that height
        EXPECT_GE(audio->landingNoise->volume, AudioController::LandingVolume(speed - 0.7f));
        EXPECT_LE(audio->landingNoise->volume, AudioController::LandingVolume(speed + 0.3f));
        EXPECT_GT(audio->landingNoise->volume, last);
        EXPECT_LT(audio->landingNoise->pitch, lastPitch) << "and deeper";
        last = audio->landingNoise->volume;
        lastPitch = audio->landingNoise->pitch;
    }
}

TEST_F(SoundTest, OnlyTheSpeedIntoTheGroundMakesTheThud) {
    // Ten metres a second down a 20-degree line: onto a slope of that angle it is a smooth
    // landing, onto flat ground a thud of its downward part (3.4 m/s).
    const struct {
        float ground;
        bool thud;
    } rows[] = {{-20.0f, false}, {0.0f, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ground);
        // Rebuilds the scene for each row, so the last row's ground is gone; the final SetUp is
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
        Ground(row.ground);
        Wheels(row.ground, 0.02f);
        state->isActive = true;
        rt->RunFrames(1);
        const float a = glm::radians(-20.0f);
        // Set after Wheels, because Place zeroes the velocity. Along the slope only the 0.02
        // clearance adds speed into the ground, about 0.8 m/s and too little to sound.
        body->velocity = glm::vec3(std::cos(a), std::sin(a), 0.0f) * 10.0f;
        const int frames = FramesToThud();
        if (!row.thud) {
            EXPECT_EQ(frames, -1);
            // The slab ends 40 along the slope, near x = 37.6, so the silence is not that of a
            // bike that ran off its end.
            EXPECT_LT(player->transform().position().x, 30.0f) << "still over the slope";
            continue;
        }
        ASSERT_GT(frames, 0);
        EXPECT_GE(audio->landingNoise->volume, AudioController::LandingVolume(3.4f));
        // The fall through the clearance raises 3.42 to about 3.5 m/s, hence a window that opens
        // upwards.
        EXPECT_LE(audio->landingNoise->volume, AudioController::LandingVolume(4.0f));
    }
}

TEST_F(SoundTest, RollingOnAndDroppingOffALowStepMakeNoThudNorDoesAnyLandingAfterACrash) {
    Ground(0.0f, -40.0f, 10.0f, 0.0f);
    // Falling 0.05 gives about 1.3 m/s, under the 2 m/s at which landings begin to sound.
    Ground(0.0f, 10.0f, 80.0f, -0.05f);  // a step five centimetres down, a new piece of ground
    Wheels(0.0f, 0.0f);
    rt->RunFrames(10);  // settled before the run starts
    state->isActive = true;
    for (int i = 0; i < 120; ++i) {  // pedalled along at 12 m/s
        // Only x is overwritten; the vertical speed is left to physics, so the drop off the step
        // is a real one.
        body->velocity.x = 12.0f;
        rt->RunFrames(1);
    }
    ASSERT_GT(player->transform().position().x, 12.0f) << "past the step";
    EXPECT_EQ(heard->Plays("thud"), 0);

    state->hasCrashed = true;  // the crash thuds take over
    Place(0.0f, 1.0f);
    // Place has cleared the velocity; this moves the bike over the lower slab. The wheel bottoms
    // are at 0.95 and the ground at -0.05, a fall of 1 m that would thud without the crash.
    player->transform().SetPosition({20.0f, 1.25f, 0.0f});
    EXPECT_EQ(FramesToThud(), -1);
}

TEST_F(SoundTest, APumpCreaksAsItStartsAndNotAgainForFourTenthsOfASecond) {
    Ride(10.0f);
    state->isActive = false;
    state->isPumping = true;  // the pump that will start the run: the bike is not riding yet
    rt->RunFrames(2);
    state->isPumping = false;
    rt->RunFrames(30);
    EXPECT_EQ(heard->Plays("creak"), 0);

    state->isActive = true;
    state->isPumping = true;
    rt->RunFrames(60);  // held: one creak
    EXPECT_EQ(heard->Plays("creak"), 1);
    EXPECT_FLOAT_EQ(audio->pumpNoise->volume, 0.12f);
    state->isPumping = false;
    // Half a second of rest, longer than the 0.4 s gap, so the first tap below can creak.
    rt->RunFrames(30);

    // Tapping every 0.15 s for two seconds: a creak on every third tap.
    for (int tap = 0; tap < 14; ++tap) {
        // A tap is 4 frames down and 5 up, 0.15 s in all. Taps 0, 3, 6, 9 and 12 creak, as three
        // taps make 0.45 s and two only 0.3 s; the other creak counted below is the held pump's.
        state->isPumping = true;
        rt->RunFrames(4);
        state->isPumping = false;
        rt->RunFrames(5);
    }
    EXPECT_EQ(heard->Plays("creak"), 1 + 5);
}

// Remembers the speed of the last impact its object felt.
struct ImpactRecorder : engine::Component {
    // Negative means no impact yet, which the wait loop below relies on.
    float speed = -1.0f;
    void OnCollisionEnter(const engine::Collision& c) override { speed = glm::length(c.relativeVelocity); }
};

TEST_F(SoundTest, ABodyHittingTheGroundThudsOnlyAfterTheCrash) {
    engine::GameObject* ground = rt->CreateObject("Ground");
    ground->AddComponent<engine::BoxCollider>()->size = {20.0f, 1.0f, 4.0f};
    auto drop = [&](const char* name) {
        engine::GameObject* o = rt->CreateObject(name);
        // The ground's top is at 0.5 and the ball's radius is 0.1, so its centre starts at 0.9.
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

    // The first body is removed before the crash flag is set, so that only the second can cause
    // the thud.
    rt->Destroy(&before->gameObject());
    state->hasCrashed = true;
    ImpactRecorder* after = drop("Hip after the crash");
    // Stops at the first impact, before a bounce could overwrite the recorded speed or the volume
    // that belongs to it.
    for (int i = 0; i < 60 && after->speed < 0.0f; ++i) rt->RunFrames(1);
    ASSERT_GT(after->speed, 1.0f);
    ASSERT_LT(after->speed, 5.0f) << "a speed under the cap, so the square shows";
    EXPECT_TRUE(audio->bikeHitNoise->isPlaying());
    EXPECT_FLOAT_EQ(audio->bikeHitNoise->volume, after->speed * after->speed / 100.0f);
}

}  // namespace
}  // namespace dirtline
