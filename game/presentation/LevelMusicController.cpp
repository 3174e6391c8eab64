#include "game/presentation/LevelMusicController.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "game/menus/MenuHooks.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {

constexpr float ambienceVolumePerSecond = 0.5f;
// The music comes in a moment after the ambience and is at its full volume two seconds later,
// whatever that volume is: a level can be over in fifteen seconds, and it must be heard.
constexpr float musicDelaySeconds = 1.0f;
constexpr float musicFadeSeconds = 2.0f;
constexpr float fadeOutPerSecond = 2.0f;

bool Muted() { return GameData::Main().GetInt("muteToggled", 0) == 1; }

void Enable(engine::AudioSource* source, bool on) {
    if (source) source->SetEnabled(on);
}

}  // namespace

LevelMusicController* LevelMusicController::InScene() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    return runtime ? runtime->FindObjectOfType<LevelMusicController>() : nullptr;
}

void LevelMusicController::Awake() {
    // A muted game is silent from the scene's first sound, whichever way the scene was
    // reached (the menus, a restart, a tutorial, or straight from the command line): the
    // listener is turned down while the scene is built, before anything in it can play.
    if (Muted()) engine::AudioListener::volume = 0.0f;
    // The menus' audio options turn the scene's ambience on and off through these.
    MenuHooks::startAmbience = [] {
        if (LevelMusicController* c = InScene()) c->StartAmbience();
    };
    MenuHooks::stopAmbience = [] {
        if (LevelMusicController* c = InScene()) c->StopAmbience();
    };
}

void LevelMusicController::Start() {
    if (ambience) ambienceVolume = ambience->volume;
    if (music) musicVolume = music->volume;
    GameData& data = GameData::Main();
    const bool muted = Muted();
    const bool effectsOnly = data.GetInt("sfxToggled", 0) == 1;
    const std::string scene = GameManager::Instance ? GameManager::Instance->CurrentScene : runtime().activeSceneName();
    if ((scene == "Main Menu" && !muted) || effectsOnly) {
        Enable(music, false);
        Enable(ambience, true);
        StartSequence("AmbienceFadeIn", AmbienceFadeIn());
    } else if (muted) {
        engine::AudioListener::volume = 0.0f;
        Enable(music, false);
        Enable(ambience, false);
    } else {
        Enable(music, true);
        Enable(ambience, true);
        StartSequence("MusicFadeIn", MusicFadeIn());
        StartSequence("AmbienceFadeIn", AmbienceFadeIn());
    }
}

void LevelMusicController::StartAmbience() {
    if (!ambience || ambience->enabled()) return;
    ambience->SetEnabled(true);
    StartSequence("AmbienceFadeIn", AmbienceFadeIn());
}

void LevelMusicController::StopAmbience() {
    StopSequence("AmbienceFadeIn");
    if (!ambience) return;
    ambience->Stop();
    ambience->SetEnabled(false);
}

void LevelMusicController::FadeOutMusic() {
    StopSequence("MusicFadeIn");
    StopSequence("AmbienceFadeIn");  // or it would keep raising the ambience against the fade
    StopSequence("FadeOut");
    StartSequence("FadeOut", FadeOut());
}

engine::Sequence LevelMusicController::AmbienceFadeIn() {
    if (!ambience) co_return;
    ambience->volume = 0.0f;
    ambience->Play();
    float t = 0.0f;
    while (t < ambienceVolume) {
        t += engine::Time::deltaTime * ambienceVolumePerSecond;
        ambience->volume = t;
        co_await engine::NextFrame();
    }
}

engine::Sequence LevelMusicController::MusicFadeIn() {
    if (!music) co_return;
    co_await engine::Seconds(musicDelaySeconds);
    music->volume = 0.0f;
    music->Play();
    float t = 0.0f;
    while (t < musicVolume) {
        t = std::min(t + engine::Time::deltaTime * musicVolume / musicFadeSeconds, musicVolume);
        music->volume = t;
        co_await engine::NextFrame();
    }
}

engine::Sequence LevelMusicController::FadeOut() {
    const float m0 = music ? music->volume : 0.0f;
    const float a0 = ambience ? ambience->volume : 0.0f;
    float t = 1.0f;
    while (t > 0.0f) {
        t -= fadeOutPerSecond * engine::Time::deltaTime;
        const float k = std::max(t, 0.0f);
        if (music) music->volume = k * m0;
        if (ambience) ambience->volume = k * a0;
        if (t > 0.0f) co_await engine::NextFrame();
    }
}

}  // namespace dirtline
