#pragma once
// A scene's music track and ambience loop, as the audio option allows: both fade in when
// music is on (the music a second after the ambience, up to its volume in two seconds), only
// the ambience with sound effects alone or in the main menu, nothing when muted (the listener
// is turned down as the scene is built, before any of its sources can play). Both fade out in
// half a second when the scene is left.
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

namespace dirtline {

class LevelMusicController : public engine::Component {
public:
    engine::AudioSource* music = nullptr;     // set by the scene
    engine::AudioSource* ambience = nullptr;
    // The scene's volumes for the two sources, taken when the scene starts.
    float musicVolume = 0.0f;
    float ambienceVolume = 0.0f;

    // Turns the ambience back on (when it was off) and fades it in.
    void StartAmbience();
    void StopAmbience();
    void FadeOutMusic();
    // The scene's controller, if it has one.
    static LevelMusicController* InScene();

private:
    void Awake() override;
    void Start() override;
    engine::Sequence AmbienceFadeIn();
    engine::Sequence MusicFadeIn();
    engine::Sequence FadeOut();
};

}  // namespace dirtline
