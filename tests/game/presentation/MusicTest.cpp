// The menu music and the level music over the silent back end: the three audio options, the
// frame-by-frame fades, the one music manager that outlives the menus, the fade-out that holds
// level loading back, and a muted level that is silent from its first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"
#include "game/menus/MenuHooks.h"
#include "game/presentation/LevelMusicController.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/menuMusicInit.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"
#include "game/savedata/SaveDataFixture.h"

namespace dirtline {
namespace {

// Plays silent clips through small hand-built scenes and checks volumes, playback flags and
// playback positions after an exact number of frames. A test writes an audio option to the saved
// data, loads a scene, runs frames and then reads the menu music through the manager's static
// instance or the level music through the controller found in the scene. The option has to be
// written before the load, since the scene's components act on it as they start. Hooks, listener
// volume and the headless flag are shared by the whole process, so the fixture resets them around
// each run.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMenuVolume = 0.446f;
constexpr float kAmbienceVolume = 0.4f;
constexpr float kMusicVolume = 0.5f;

// One channel at 22050 samples a second, so 16 seconds are 352800 zeros. The name matters only
// where the recording back end counts plays by clip name.
std::shared_ptr<engine::AudioClip> Silence(float seconds, const char* name = "silence") {
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 22050.0f), 0.0f), 1, 22050);
}

// Plays its source as soon as it can: when its scene starts, or in its first frame.
struct EagerSpeaker : engine::Component {
    engine::AudioSource* source = nullptr;
    bool atStart = true;
    bool played = false;
    void Start() override {
        if (atStart) source->Play();
    }
    void Update() override {
        // The flag is set in the first Update whichever way the speaker is configured, so a source
        // that finishes is not started again.
        if (!atStart && !played) source->Play();
        played = true;
    }
};

// The runtime is held by pointer so that a test can throw it away and build another. The table
// tests call TearDown and then SetUp at the top of each row, which gives every row fresh saved
// data, hooks and scenes; that order also leaves one live setup for the final TearDown of the test
// framework.
struct MusicTest : testing::SaveDataFixture {
    std::unique_ptr<engine::Runtime> rt;
    GameManager* manager = nullptr;

    void SetUp() override {
        SaveDataFixture::SetUp();
        MarkTransferred();
        engine::Application::isHeadless = true;
        // A muted run leaves the listener at 0, and the value outlives the runtime, so a run has
        // to start from 1 again.
        engine::AudioListener::volume = 1.0f;
        MenuHooks::Clear();
        rt = std::make_unique<engine::Runtime>();
        manager = rt->CreateObject("GameManager")->AddComponent<GameManager>();
        // Every menu brings a music manager and the request to start the music; the main menu
        // and the level also have their music controller.
        for (const char* menu : {"Main Menu", "Difficulty Select", "New Level Select"})
            rt->RegisterScene(menu, [this, menu](engine::Runtime& r) {
                engine::GameObject* o = r.CreateObject("MusicManager");
                auto* source = o->AddComponent<engine::AudioSource>();
                source->clip = Silence(16.0f);
                source->loop = true;
                o->AddComponent<MusicManager>()->menuMusic = source;
                r.CreateObject("Menu Music Init")->AddComponent<menuMusicInit>();
                // The conversion to std::string makes this compare the text; two plain char
                // pointers would compare addresses.
                if (std::string(menu) == "Main Menu") AddMusicController(r);
            });
        rt->RegisterScene("Level", [this](engine::Runtime& r) { AddMusicController(r); });
        // A level as it is built: objects before the music controller (the interface), the
        // controller, and the bike after it, each with a sound that starts at once.
        rt->RegisterScene("Eager Level", [this](engine::Runtime& r) {
            auto speaker = [&r](const char* name, bool atStart) {
                engine::GameObject* o = r.CreateObject(name);
                // Source and start mode are filled in after the component is added, so its Start
                // must not run until the scene builder has finished.
                auto* s = o->AddComponent<EagerSpeaker>();
                s->source = o->AddComponent<engine::AudioSource>();
                s->source->clip = Silence(1.0f, name);
                s->atStart = atStart;
            };
            speaker("sting", true);
            AddMusicController(r);
            speaker("wheels", false);
        });
    }
    void TearDown() override {
        // The runtime goes first, so whatever its components still change in the shared hooks and
        // listener while they are destroyed is overwritten by the resets that follow.
        rt.reset();
        MenuHooks::Clear();
        engine::AudioListener::volume = 1.0f;
        engine::Application::isHeadless = false;
        SaveDataFixture::TearDown();
    }

    void AddMusicController(engine::Runtime& r) {
        engine::GameObject* o = r.CreateObject("Level Music");
        auto* c = o->AddComponent<LevelMusicController>();
        c->music = o->AddComponent<engine::AudioSource>();
        c->music->clip = Silence(20.0f);
        // The volumes set here are the levels the controller later fades up to, so they belong in
        // the scene before it starts.
        c->music->volume = kMusicVolume;
        c->ambience = o->AddComponent<engine::AudioSource>();
        c->ambience->clip = Silence(8.0f);
        c->ambience->volume = kAmbienceVolume;
        c->music->loop = c->ambience->loop = true;
    }
    static void Choose(const char* option) {
        // All three keys are written each time, so an earlier choice cannot linger. A name that
        // matches none of them leaves all three at 0, which stands for no choice made.
        for (const char* key : {"sfxAndAudioToggled", "sfxToggled", "muteToggled"})
            GameData::Main().SetInt(key, std::string(key) == option ? 1 : 0);
    }
    void Load(const std::string& scene) { ASSERT_TRUE(rt->LoadSceneNow(scene)); }
    // Null until a menu scene has created a manager. It is looked up anew on each call, so it
    // follows whichever manager is the current instance.
    engine::AudioSource* MenuMusic() const { return MusicManager::Instance ? MusicManager::Instance->menuMusic : nullptr; }
    LevelMusicController* Controller() const { return rt->FindObjectOfType<LevelMusicController>(); }
};

TEST_F(MusicTest, TheMainMenuStartsTheMusicTwoSecondsInAndFadesItUpOverSeventyFiveFrames) {
    Choose("sfxAndAudioToggled");
    Load("Main Menu");
    rt->RunFrames(1);
    ASSERT_NE(MenuMusic(), nullptr);
    EXPECT_TRUE(MenuMusic()->isPlaying());
    EXPECT_TRUE(MusicManager::Instance->menuMusicIsPlaying);
    EXPECT_NEAR(MenuMusic()->time(), 2.0f, 1e-4f);
    // The first step falls in the first frame, so n frames give n / 75 of the menu volume: 38
    // frames give 0.446 * 38 / 75, about 0.226. The steps are counted in frames, not seconds.
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume / 75.0f, 1e-6f);
    rt->RunFrames(37);
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume * 38.0f / 75.0f, 1e-5f);
    rt->RunFrames(37);
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume, 1e-5f);
    rt->RunFrames(30);
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume, 1e-5f) << "the fade ends at full menu volume";
}

TEST_F(MusicTest, TheFirstManagerLivesOnAndGoingBackToAMenuDoesNotRestartTheMusic) {
    Choose("sfxAndAudioToggled");
    Load("Main Menu");
    rt->RunFrames(120);
    MusicManager* first = MusicManager::Instance;
    // The track is about 4 seconds in here. Another 60 frames take it to about 5, well short of
    // the 16 second loop point, so the times can be compared without a wrap.
    const float playedTo = MenuMusic()->time();
    Load("Difficulty Select");
    rt->RunFrames(30);
    Load("Main Menu");
    rt->RunFrames(30);
    EXPECT_EQ(MusicManager::Instance, first);
    EXPECT_EQ(rt->FindObjectsOfType<MusicManager>().size(), 1u) << "later copies are out of play";
    EXPECT_TRUE(MenuMusic()->isPlaying());
    EXPECT_NEAR(MenuMusic()->time(), playedTo + 60.0f * kFrame, 1e-3f) << "the track carries on";
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume, 1e-5f);
}

TEST_F(MusicTest, OnlyMusicAndSoundStartsTheMenuMusicAndMuteSilencesTheInterface) {
    const struct {
        const char* option;
        bool music;
        float interfaceVolume;
    } rows[] = {{"sfxAndAudioToggled", true, 1.0f}, {"sfxToggled", false, 1.0f}, {"muteToggled", false, 0.0f}};
    for (const auto& row : rows) {
        // The manager exists under every option, so its music source can be asked whether it plays
        // even where nothing started it.
        SCOPED_TRACE(row.option);
        TearDown();
        SetUp();
        Choose(row.option);
        Load("Main Menu");
        rt->RunFrames(2);
        EXPECT_EQ(MenuMusic()->isPlaying(), row.music);
        EXPECT_EQ(MusicManager::Instance->menuMusicIsPlaying, row.music);
        EXPECT_EQ(rt->Service<engine::UISystem>().soundVolume, row.interfaceVolume);
    }
}

TEST_F(MusicTest, FadingOutHoldsLevelLoadingForSeventyFiveFramesThenStops) {
    Choose("sfxAndAudioToggled");
    Load("Main Menu");
    // 100 frames are more than the 75 of the fade-in, so the fade-out starts from full volume.
    rt->RunFrames(100);
    MusicManager::Instance->StopMenuMusic();
    EXPECT_FALSE(MusicManager::Instance->menuMusicIsPlaying);
    EXPECT_TRUE(manager->menuMusicIsFading);
    // The first step down is made inside the call, before any frame runs. After 37 frames, 75 - 1
    // - 37 = 37 steps are left.
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume * 74.0f / 75.0f, 1e-5f);
    rt->RunFrames(37);
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume * 37.0f / 75.0f, 1e-5f);
    EXPECT_TRUE(MenuMusic()->isPlaying());
    EXPECT_TRUE(manager->menuMusicIsFading);
    // 37 of these frames bring the volume to zero and the last leaves room for the stop. The flag
    // has to fall together with the music, because level loading waits on it.
    rt->RunFrames(38);
    EXPECT_FALSE(manager->menuMusicIsFading);
    EXPECT_FALSE(MenuMusic()->isPlaying());
    EXPECT_NEAR(MenuMusic()->volume, 0.0f, 1e-5f);
}

TEST_F(MusicTest, CuttingAFadeOutShortNeverLeavesLoadingWaiting) {
    Choose("sfxAndAudioToggled");
    Load("Main Menu");
    rt->RunFrames(100);
    MusicManager::Instance->StopMenuMusic();
    rt->RunFrames(10);
    ASSERT_TRUE(manager->menuMusicIsFading);
    // The cut ends the fade before it could clear its own flag, so the call has to clear it;
    // otherwise loading would wait for a fade that no longer runs.
    MusicManager::Instance->StopMenuMusicImmediate();
    EXPECT_FALSE(manager->menuMusicIsFading);
    EXPECT_FALSE(MenuMusic()->isPlaying());

    // Fading back in while a fade-out runs: the music is left playing at full volume.
    MusicManager::Instance->FadeInMenuMusic();
    rt->RunFrames(5);
    MusicManager::Instance->StopMenuMusic();
    rt->RunFrames(5);
    MusicManager::Instance->FadeInMenuMusic();
    EXPECT_FALSE(manager->menuMusicIsFading);
    // Twice the length of a fade: a fade-out still running would have stopped the music by now,
    // and a second fade-in would have pushed the volume past the menu level.
    rt->RunFrames(150);
    EXPECT_TRUE(MenuMusic()->isPlaying());
    EXPECT_NEAR(MenuMusic()->volume, kMenuVolume, 1e-5f) << "only one fade-in ran";
}

TEST_F(MusicTest, TheMenusReachTheMusicAndTheAmbienceThroughTheirHooks) {
    Choose("sfxToggled");
    Load("Main Menu");
    rt->RunFrames(2);
    ASSERT_TRUE(MenuHooks::menuMusicPlaying && MenuHooks::fadeInMenuMusic && MenuHooks::stopAmbience);
    EXPECT_FALSE(MenuHooks::menuMusicPlaying());
    // The saved option is sound effects only, so the music was not started with the scene. The
    // hook starts it all the same: the option decides what happens on loading, not what a menu may
    // ask for later.
    MenuHooks::fadeInMenuMusic();
    rt->RunFrames(1);
    EXPECT_TRUE(MenuHooks::menuMusicPlaying());
    EXPECT_TRUE(MenuMusic()->isPlaying());
    MenuHooks::stopAmbience();
    EXPECT_FALSE(Controller()->ambience->enabled());
    MenuHooks::startAmbience();
    EXPECT_TRUE(Controller()->ambience->enabled());
    EXPECT_TRUE(Controller()->ambience->isPlaying());
}

TEST_F(MusicTest, TheAudioOptionDecidesWhatAScenePlays) {
    const struct {
        const char* scene;
        const char* option;  // empty: nothing chosen yet
        bool music, ambience;
        float listener;
    } rows[] = {
        {"Level", "", true, true, 1.0f},
        {"Level", "sfxAndAudioToggled", true, true, 1.0f},
        {"Level", "sfxToggled", false, true, 1.0f},
        {"Level", "muteToggled", false, false, 0.0f},
        {"Main Menu", "sfxAndAudioToggled", false, true, 1.0f},
        {"Main Menu", "sfxToggled", false, true, 1.0f},
        {"Main Menu", "muteToggled", false, false, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.scene) + " / " + row.option);
        TearDown();
        SetUp();
        Choose(row.option);
        Load(row.scene);
        rt->RunFrames(6 * 60);  // past the music's wait
        LevelMusicController* c = Controller();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->music->enabled(), row.music);
        EXPECT_EQ(c->music->isPlaying(), row.music);
        EXPECT_EQ(c->ambience->enabled(), row.ambience);
        EXPECT_EQ(c->ambience->isPlaying(), row.ambience);
        EXPECT_EQ(engine::AudioListener::volume, row.listener);
    }
}

TEST_F(MusicTest, TheAmbienceRisesInTwoSecondsAUnit) {
    Load("Level");
    rt->RunFrames(1);
    LevelMusicController* c = Controller();
    // The controller keeps the scene's volumes as fade targets before it lowers the sources, so
    // these fields hold the full levels while the sources are still rising.
    EXPECT_FLOAT_EQ(c->ambienceVolume, kAmbienceVolume);
    EXPECT_FLOAT_EQ(c->musicVolume, kMusicVolume);
    EXPECT_NEAR(c->ambience->volume, kFrame * 0.5f, 1e-6f);
    rt->RunFrames(23);
    // The rise is 0.5 a second, or 1/120 a frame: 24 frames give 0.2 and the target of 0.4 takes
    // 48. The 84 frames run in total are well past that.
    EXPECT_NEAR(c->ambience->volume, 24.0f * kFrame * 0.5f, 1e-5f);
    rt->RunFrames(60);
    EXPECT_GE(c->ambience->volume, kAmbienceVolume);
    // The fade adds a whole step and may pass the target with its last one, so the volume can
    // settle up to 1/120 above it.
    EXPECT_LE(c->ambience->volume, kAmbienceVolume + kFrame * 0.5f + 1e-6f) << "at most one step over";
}

TEST_F(MusicTest, TheMusicComesInASecondAfterTheStartAndIsFullTwoSecondsLaterAtAnyFrameRate) {
    for (const double frame : {1.0 / 60.0, 1.0 / 30.0, 1.0 / 144.0}) {
        SCOPED_TRACE(1.0 / frame);
        TearDown();
        SetUp();
        Load("Level");
        LevelMusicController* c = Controller();
        double clock = 0.0;
        auto runTo = [&](double seconds) {
            // The frame count comes from the time actually reached, not the time last asked for,
            // so rounding does not build up. At 144 frames a second, 0.9 seconds is 129.6 frames
            // and runs as 130.
            const int frames = static_cast<int>(std::lround((seconds - clock) / frame));
            rt->RunFrames(frames, frame);
            clock += frames * frame;
        };
        runTo(0.9);
        EXPECT_FALSE(c->music->isPlaying()) << "the ambience opens the level alone";
        runTo(2.0);
        EXPECT_TRUE(c->music->isPlaying());
        // One second of waiting and one of the two fading seconds have passed, so half the volume
        // is due. The tolerance is one and a half frame steps, each kMusicVolume * frame / 2, and
        // so it widens as the frame rate drops.
        EXPECT_NEAR(c->music->volume, 0.5f * kMusicVolume, kMusicVolume * 1.5f * static_cast<float>(frame) / 2.0f);
        runTo(3.0);
        EXPECT_GE(c->music->volume, 0.8f * kMusicVolume) << "heard well inside a short level";
        runTo(4.0);
        EXPECT_FLOAT_EQ(c->music->volume, kMusicVolume) << "it stops at the scene's volume, not beyond";
        // The music began at about 1 second and the clip lasts 20, so this is still its first
        // pass.
        runTo(18.0);
        EXPECT_FLOAT_EQ(c->music->volume, kMusicVolume);
    }
}

TEST_F(MusicTest, AMutedLevelOpenedDirectlyIsSilentFromItsFirstFrame) {
    // Nothing has turned the listener down before the level (no menu ran), and sounds start
    // both before and after the music controller in the scene's first frame.
    const struct {
        const char* option;
        bool heard;
    } rows[] = {{"muteToggled", false}, {"sfxAndAudioToggled", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        TearDown();
        SetUp();
        // Recording starts after SetUp, because the audio system belongs to the new runtime, and
        // before the load, so that sounds from the first frame are caught.
        engine::RecordingAudioBackend& heard = rt->Service<engine::AudioSystem>().StartRecording();
        Choose(row.option);
        Load("Eager Level");
        rt->RunFrames(4 * 60);
        // Both sounds are started even in a muted level; what mute changes is how loud they are
        // heard. The counts also keep the zero loudness below from passing just because nothing
        // played.
        EXPECT_EQ(heard.Plays("sting"), 1);
        EXPECT_EQ(heard.Plays("wheels"), 1);
        if (row.heard)
            EXPECT_GT(heard.loudestHeard(), 0.0f);
        else
            EXPECT_EQ(heard.loudestHeard(), 0.0f) << heard.Csv();
    }
}

TEST_F(MusicTest, FadingOutTakesHalfASecondAndStopsTheMusicFadeIn) {
    Load("Level");
    rt->RunFrames(20 * 60);
    LevelMusicController* c = Controller();
    const float m0 = c->music->volume;
    const float a0 = c->ambience->volume;
    ASSERT_GT(m0, 0.1f);
    c->FadeOutMusic();
    rt->RunFrames(14);  // 15 steps of 1/30 with the one made at the call
    // The fade is a share of the volume at the call, so both sources reach half together although
    // they start from different levels. 15 of 30 steps are done here, and 15 more frames bring
    // both to zero.
    EXPECT_NEAR(c->music->volume, 0.5f * m0, 1e-4f);
    EXPECT_NEAR(c->ambience->volume, 0.5f * a0, 1e-4f);
    rt->RunFrames(15);
    EXPECT_NEAR(c->music->volume, 0.0f, 1e-5f);
    EXPECT_NEAR(c->ambience->volume, 0.0f, 1e-5f);
    rt->RunFrames(120);
    EXPECT_NEAR(c->music->volume, 0.0f, 1e-5f) << "the music fade-in does not come back";
    EXPECT_NEAR(c->ambience->volume, 0.0f, 1e-5f);
}

TEST_F(MusicTest, StoppingAndStartingTheAmbienceFadesItInAgain) {
    Choose("sfxToggled");
    Load("Level");
    rt->RunFrames(120);
    LevelMusicController* c = Controller();
    c->StopAmbience();
    EXPECT_FALSE(c->ambience->enabled());
    EXPECT_FALSE(c->ambience->isPlaying());
    rt->RunFrames(10);
    c->StartAmbience();
    EXPECT_TRUE(c->ambience->isPlaying());
    // The first step is made inside the call, so the volume is already 1/120 with no frame run,
    // and the rise begins from zero, not from the level before the stop.
    EXPECT_NEAR(c->ambience->volume, kFrame * 0.5f, 1e-6f);
    c->StartAmbience();  // already on: no second fade
    rt->RunFrames(12);
    // One step at the call and 12 frames make 13 steps, about 0.108. A second fade running beside
    // the first would have raised the volume twice a frame.
    EXPECT_NEAR(c->ambience->volume, 13.0f * kFrame * 0.5f, 1e-5f);
}

}  // namespace
}  // namespace dirtline
