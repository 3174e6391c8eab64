#pragma once
// The menu music. One manager lives for the whole run on an object that survives scene
// changes: the first one made wins and a later copy (each menu scene brings one) removes
// itself at once. It fades the music in and out a frame at a time; while it fades out, the
// game manager's menuMusicIsFading holds level loading back.
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

namespace dirtline {

class MusicManager : public engine::Component {
public:
    static inline MusicManager* Instance = nullptr;

    engine::AudioSource* menuMusic = nullptr;  // set by the scene, on this object
    // Whether the menu music was last started (true) or stopped.
    bool menuMusicIsPlaying = false;

    // From 2 seconds into the track, up to full menu volume over 75 frames.
    void FadeInMenuMusic();
    // Down to silence over 75 frames, then stopped.
    void StopMenuMusic();
    void StopMenuMusicImmediate();
    // Starts the menu music when music is on, it is not playing already and a menu is showing.
    void CheckThenPlayMenuMusic();

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    engine::Sequence MenuFadeIn();
    engine::Sequence MenuFadeOut();
    void StopFades();
    void SetFading(bool fading);
    bool fadingOut_ = false;
};

}  // namespace dirtline
