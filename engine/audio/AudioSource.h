#pragma once
// A sound source on an object. Play starts the clip from the beginning (set time after Play
// to start elsewhere); Pause holds it where it is, and a paused source is not playing; Stop
// rewinds. PlayOneShot layers a clip over whatever plays, at volume x volumeScale; while one
// sounds the source counts as playing, and Pause and Stop apply to it too. A disabled source
// is silent: disabling stops it, and Play is refused while disabled. volume, pitch and loop
// are read every frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;   // 0 to 1
    float pitch = 1.0f;    // playback speed
    bool loop = false;
    bool playOnAwake = false;  // plays when enabled

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // For the audio service.
    void SyncVoices();
    void ReapOneShots();
    void DropVoices();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    AudioSystem* audio_ = nullptr;
    int voice_ = 0;
    std::shared_ptr<AudioClip> voiceClip_;
    struct OneShot {
        int voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    // What SyncVoices last gave the voices, so that a frame with nothing changed tells the
    // back end nothing; any new voice, dropped voice or one-shot forgets it.
    struct Pushed {
        bool valid = false;
        int voice = 0;
        float gain = 0.0f, pitch = 0.0f;
        bool loop = false;
    };
    Pushed pushed_;
};

}  // namespace engine
