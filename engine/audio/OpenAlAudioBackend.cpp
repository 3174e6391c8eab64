/*
 * Maps the engine's voice ids to OpenAL sources and clips to OpenAL buffers. A voice is created,
 * given a clip, which is converted to 16-bit samples on first use and shared by later voices, and
 * then played; calls for an unknown voice do nothing or answer as for a stopped one. Both ways of
 * opening yield the same kind of object, but a loopback device advances only when Render asks for
 * samples.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Extension functions, looked up at run time by OpenLoopback and shared by all instances; they
// stay null until then.
LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
}  // namespace

// Also cleans up after a failed opening, when the context or the device may be null. Sources go
// before buffers, because OpenAL refuses to delete a buffer still attached to a source, and the
// context is released as current before it is destroyed.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    if (context_) {
        alcMakeContextCurrent(context_);
        for (auto& [voice, source] : sources_) alDeleteSources(1, &source);
        for (auto& [clip, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error) {
    // The constructor is private, so make_unique cannot be used. On each early return below, b's
    // destructor closes whatever was opened.
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->device_ = alcOpenDevice(nullptr);
    if (!b->device_) {
        error = "no audio device could be opened";
        return nullptr;
    }
    b->context_ = alcCreateContext(b->device_, nullptr);
    if (!b->context_ || !b->MakeCurrent()) {
        error = "the audio device gave no context";
        return nullptr;
    }
    return b;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int frequency, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback rendering";
        return nullptr;
    }
    loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    formatSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!loopbackOpen || !formatSupported || !renderSamples) {
        error = "OpenAL loopback functions are missing";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->loopback_ = true;
    b->device_ = loopbackOpen(nullptr);
    if (!b->device_) {
        error = "cannot open an OpenAL loopback device";
        return nullptr;
    }
    // The format is asked about before the context is made, since the context's attributes demand
    // exactly this format and frequency.
    if (!formatSupported(b->device_, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        error = "the loopback device cannot render stereo floats";
        return nullptr;
    }
    // Pairs of name and value, ended by a 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    b->context_ = alcCreateContext(b->device_, attributes);
    if (!b->context_ || !b->MakeCurrent()) {
        error = "the loopback device gave no context";
        return nullptr;
    }
    return b;
}

// The result holds two floats a frame, so 480 frames give 960 values. On a device that is not a
// loopback one they remain zero, which is silence.
std::vector<float> OpenAlAudioBackend::Render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    if (loopback_ && renderSamples && frames > 0) {
        MakeCurrent();
        renderSamples(device_, out.data(), frames);
    }
    return out;
}

bool OpenAlAudioBackend::MakeCurrent() { return alcMakeContextCurrent(context_) == ALC_TRUE; }

// Answers 0 for an unknown voice. OpenAL never gives 0 as a source's name, so callers can use it
// as the test.
ALuint OpenAlAudioBackend::Source(int voice) const {
    auto it = sources_.find(voice);
    return it == sources_.end() ? 0 : it->second;
}

// Returns the engine's own id, not the OpenAL name; ids start at 1, so 0 can report that no source
// could be had, for instance when the device has run out of them.
int OpenAlAudioBackend::CreateVoice() {
    MakeCurrent();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    sources_[next_] = source;
    return next_++;
}

void OpenAlAudioBackend::DestroyVoice(int voice) {
    ALuint s = Source(voice);
    if (!s) return;
    MakeCurrent();
    alSourceStop(s);
    alDeleteSources(1, &s);
    sources_.erase(voice);
}

// Returns the clip's buffer, making it on first use. The cache holds clips weakly, so it does not
// keep them alive.
ALuint OpenAlAudioBackend::Buffer(const std::shared_ptr<AudioClip>& clip) {
    // Drop buffers of clips nobody holds any more (no source can be playing them).
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    // The key is a bare address, which a new clip may take over from a dead one. The sweep above
    // must come first, or the new clip could be given the old clip's sound.
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    const std::vector<float>& data = clip->data();
    std::vector<int16_t> pcm(data.size());
    // Clamping comes before scaling, so loud samples flatten instead of wrapping round: 1.5
    // becomes 32767, 0.5 becomes 16384 and -1 becomes -32767.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency);
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

// A source's buffer may not be changed while it plays or is paused, hence the stop first. A null
// or empty clip, or one with more than two channels, leaves the source with no buffer, so nothing
// is heard when it is played.
void OpenAlAudioBackend::SetClip(int voice, const std::shared_ptr<AudioClip>& clip) {
    ALuint s = Source(voice);
    if (!s) return;
    MakeCurrent();
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    if (clip && clip->samples() > 0 && (clip->channels == 1 || clip->channels == 2))
        alSourcei(s, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
}

void OpenAlAudioBackend::SetGain(int voice, float gain) {
    if (ALuint s = Source(voice)) alSourcef(s, AL_GAIN, std::max(0.0f, gain));
}
// A pitch of 0 or less becomes 0.01, so the voice creeps on rather than standing still as it does
// in the null back end.
void OpenAlAudioBackend::SetPitch(int voice, float pitch) {
    if (ALuint s = Source(voice)) alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
}
void OpenAlAudioBackend::SetLoop(int voice, bool loop) {
    if (ALuint s = Source(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}
// OpenAL resumes a paused source where it was, but starts a playing one again from the beginning.
void OpenAlAudioBackend::Play(int voice) {
    if (ALuint s = Source(voice)) alSourcePlay(s);
}
void OpenAlAudioBackend::Pause(int voice) {
    if (ALuint s = Source(voice)) alSourcePause(s);
}
void OpenAlAudioBackend::Stop(int voice) {
    if (ALuint s = Source(voice)) {
        alSourceStop(s);
        // Rewinding puts the source back in its initial state, which IsPlaying and IsPaused both
        // answer false for.
        alSourceRewind(s);
    }
}
// On a source that is not playing, OpenAL keeps the offset and applies it at the next play.
void OpenAlAudioBackend::Seek(int voice, double seconds) {
    if (ALuint s = Source(voice)) alSourcef(s, AL_SEC_OFFSET, static_cast<float>(std::max(0.0, seconds)));
}
double OpenAlAudioBackend::Tell(int voice) {
    ALfloat t = 0.0f;
    if (ALuint s = Source(voice)) alGetSourcef(s, AL_SEC_OFFSET, &t);
    return t;
}
bool OpenAlAudioBackend::IsPlaying(int voice) {
    ALint state = AL_STOPPED;
    if (ALuint s = Source(voice)) alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}
bool OpenAlAudioBackend::IsPaused(int voice) {
    ALint state = AL_STOPPED;
    if (ALuint s = Source(voice)) alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PAUSED;
}
// The listener's gain scales every source in the context, so voices need no update of their own.
void OpenAlAudioBackend::SetMasterGain(float gain) {
    MakeCurrent();
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

}  // namespace engine
