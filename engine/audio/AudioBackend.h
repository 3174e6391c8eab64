#pragma once
// Where sources are heard. A voice is one playing sound; a source has one voice for its clip
// and one per one-shot. Stop rewinds to the start; Play continues from the voice's position.
#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual void SetClip(int voice, const std::shared_ptr<AudioClip>& clip) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    virtual void Play(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Seek(int voice, double seconds) = 0;
    virtual double Tell(int voice) = 0;
    virtual bool IsPlaying(int voice) = 0;   // playing: neither paused, stopped nor at its end
    virtual bool IsPaused(int voice) = 0;
    virtual void SetMasterGain(float gain) = 0;
    // Moves the voices on by this much real time (the null back end; a device plays by itself).
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace engine
