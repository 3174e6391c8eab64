/*
 * Fades the menu music in and out as sequences and offers this to the menus through hooks. Every
 * start or stop first cancels the running fades, so two never pull the volume in opposite
 * directions. The fading flag is mirrored to the GameManager, and must be cleared however a
 * fade-out ends.
 */
#include "game/presentation/MusicManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/FirstInstance.h"
#include "engine/ui/UISystem.h"
#include "game/menus/MenuHooks.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {

constexpr int fadeFrames = 75;
constexpr float menuMusicVolume = 0.446f;
constexpr float fadeInStartSeconds = 2.0f;  // the track's quiet opening is skipped

std::string CurrentScene(engine::Runtime& runtime) {
    return GameManager::Instance ? GameManager::Instance->CurrentScene : runtime.activeSceneName();
}

}  // namespace

void MusicManager::Awake() {
    // An instance that does not win installs no hooks. The hooks look up Instance at each call, so
    // they do nothing once it is cleared.
    if (!engine::FirstInstanceWins(Instance, *this)) return;
    // The menus reach the music through these.
    MenuHooks::menuMusicPlaying = [] { return Instance && Instance->menuMusicIsPlaying; };
    MenuHooks::fadeInMenuMusic = [] {
        if (Instance) Instance->FadeInMenuMusic();
    };
    MenuHooks::stopMenuMusicImmediate = [] {
        if (Instance) Instance->StopMenuMusicImmediate();
    };
    MenuHooks::stopMenuMusic = [] {
        if (Instance) Instance->StopMenuMusic();
    };
}

void MusicManager::Start() {
    if (GameData::Main().GetInt("muteToggled", 0) == 1) runtime().Service<engine::UISystem>().soundVolume = 0.0f;
}

void MusicManager::OnDestroy() {
    // A duplicate being destroyed must leave the active instance and its flag alone.
    if (Instance != this) return;
    // A fade-out cut short must not leave level loading waiting for it.
    SetFading(false);
    Instance = nullptr;
}

void MusicManager::SetFading(bool fading) {
    if (fadingOut_ == fading) return;
    fadingOut_ = fading;
    if (GameManager::Instance) GameManager::Instance->menuMusicIsFading = fading;
}

void MusicManager::StopFades() {
    StopSequence("MenuFadeIn");
    StopSequence("MenuFadeOut");
    SetFading(false);
}

void MusicManager::CheckThenPlayMenuMusic() {
    // A missing setting reads as 0, so the music starts here only when the option was stored as 1.
    if (GameData::Main().GetInt("sfxAndAudioToggled", 0) != 1 || menuMusicIsPlaying) return;
    const std::string scene = CurrentScene(runtime());
    if (scene == "New Level Select" || scene == "Main Menu" || scene == "Difficulty Select") FadeInMenuMusic();
}

void MusicManager::FadeInMenuMusic() {
    StopFades();
    StartSequence("MenuFadeIn", MenuFadeIn());
    menuMusicIsPlaying = true;
}

void MusicManager::StopMenuMusic() {
    StopFades();
    StartSequence("MenuFadeOut", MenuFadeOut());
    // Cleared as the fade begins, not when it ends, so a new fade-in can be requested meanwhile.
    menuMusicIsPlaying = false;
}

void MusicManager::StopMenuMusicImmediate() {
    StopFades();
    if (menuMusic) menuMusic->Stop();
    menuMusicIsPlaying = false;
}

engine::Sequence MusicManager::MenuFadeIn() {
    if (!menuMusic) co_return;
    menuMusic->volume = 0.0f;
    menuMusic->Play();
    menuMusic->SetTime(fadeInStartSeconds);
    for (int i = 0; i < fadeFrames; ++i) {
        // Each frame adds 0.446 / 75, about 0.006. The fade counts frames, so it takes 1.25
        // seconds at 60 frames a second.
        menuMusic->volume += menuMusicVolume / fadeFrames;
        co_await engine::NextFrame();
    }
}

engine::Sequence MusicManager::MenuFadeOut() {
    SetFading(true);
    const float from = menuMusic ? menuMusic->volume : 0.0f;
    for (int i = 0; i < fadeFrames; ++i) {
        // Steps are a share of the starting volume, so a fade-in cut short also takes 75 frames to
        // fall silent.
        if (menuMusic) menuMusic->volume = std::max(0.0f, menuMusic->volume - from / fadeFrames);
        co_await engine::NextFrame();
    }
    SetFading(false);
    if (menuMusic) menuMusic->Stop();
}

}  // namespace dirtline
