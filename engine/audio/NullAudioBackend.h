#pragma once
// Silent playback that keeps time: each playing voice moves on by real time x pitch, loops
// wrap, and a non-looping voice stops (and rewinds) when it reaches the end of its clip.
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override { voices_.erase(voice); }
    void SetClip(int voice, const std::shared_ptr<AudioClip>& clip) override;
    void SetGain(int voice, float gain) override { voices_[voice].gain = gain; }
    void SetPitch(int voice, float pitch) override { voices_[voice].pitch = pitch; }
    void SetLoop(int voice, bool loop) override { voices_[voice].loop = loop; }
    void Play(int voice) override;
    void Pause(int voice) override;
    void Stop(int voice) override;
    void Seek(int voice, double seconds) override;
    double Tell(int voice) override;
    bool IsPlaying(int voice) override;
    bool IsPaused(int voice) override;
    void SetMasterGain(float gain) override { masterGain = gain; }
    void Advance(double seconds) override;

    float masterGain = 1.0f;

private:
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float gain = 1.0f, pitch = 1.0f;
        bool loop = false;
        State state = State::Stopped;
        double position = 0.0;
    };
    std::map<int, Voice> voices_;
    int next_ = 1;
};

}  // namespace engine
