#pragma once
// Sound through OpenAL Soft. Open() uses the default output device; OpenLoopback() renders
// into memory on request (ALC_SOFT_loopback), faster than real time, for tests and captures.
// Sources are relative to the listener at its position, so no distance attenuation applies.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    ~OpenAlAudioBackend() override;
    // Null and an error when no device or context can be had.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string& error);
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int frequency, std::string& error);
    // Loopback only: renders frames of interleaved stereo floats.
    std::vector<float> Render(int frames);

    const char* name() const override { return loopback_ ? "openal-loopback" : "openal"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetClip(int voice, const std::shared_ptr<AudioClip>& clip) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void SetLoop(int voice, bool loop) override;
    void Play(int voice) override;
    void Pause(int voice) override;
    void Stop(int voice) override;
    void Seek(int voice, double seconds) override;
    double Tell(int voice) override;
    bool IsPlaying(int voice) override;
    bool IsPaused(int voice) override;
    void SetMasterGain(float gain) override;

private:
    OpenAlAudioBackend() = default;
    bool MakeCurrent();
    ALuint Buffer(const std::shared_ptr<AudioClip>& clip);
    ALuint Source(int voice) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    std::map<int, ALuint> sources_;
    struct CachedBuffer {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };
    std::map<const AudioClip*, CachedBuffer> buffers_;
    int next_ = 1;
};

}  // namespace engine
