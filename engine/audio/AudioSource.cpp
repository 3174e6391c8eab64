/*
 * Drives one reused voice for the clip and a separate voice for each one-shot, through the back
 * end of the shared audio service. Awake has to find that service first, as playback does nothing
 * without it. A voice number of 0 means there is none; Play makes the main voice when it is first
 * needed and Stop keeps it, while one-shot voices are destroyed by Stop or, once finished, by
 * ReapOneShots. SyncVoices carries volume, pitch and loop to the voices and skips the back end
 * when nothing has changed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Compares bit patterns, so an unchanged NaN counts as equal, which == would deny, and is not sent
// again every frame.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

void AudioSource::Awake() {
    audio_ = &runtime().Service<AudioSystem>();
    audio_->Register(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (!audio_) return;
    // The voices go while audio_ is still set, since destroying them needs its back end.
    DropVoices();
    audio_->Unregister(this);
    audio_ = nullptr;
}

void AudioSource::DropVoices() {
    if (audio_) {
        AudioBackend& b = audio_->backend();
        if (voice_) b.DestroyVoice(voice_);
        for (auto& o : oneShots_) b.DestroyVoice(o.voice);
    }
    voice_ = 0;
    // Forgetting the clip makes the next Play call SetClip on its new voice.
    voiceClip_.reset();
    oneShots_.clear();
    pushed_.valid = false;
}

void AudioSource::Play() {
    if (!audio_) return;
    if (!isActiveAndEnabled()) {
        LogWarning("cannot play a disabled audio source");
        return;
    }
    if (!clip) return;
    AudioBackend& b = audio_->backend();
    if (!voice_) {
        voice_ = b.CreateVoice();
        pushed_.valid = false;
    }
    if (!voice_) return;
    // Stop rewinds, so Play on a sounding or paused voice starts again from the beginning.
    b.Stop(voice_);
    if (voiceClip_ != clip) {
        b.SetClip(voice_, clip);
        voiceClip_ = clip;
    }
    SyncVoices();
    audio_->SyncMaster();
    b.Play(voice_);
}

void AudioSource::Pause() {
    if (!audio_) return;
    AudioBackend& b = audio_->backend();
    if (voice_) b.Pause(voice_);
    for (auto& o : oneShots_) b.Pause(o.voice);
}

void AudioSource::UnPause() {
    if (!audio_) return;
    audio_->SyncMaster();
    AudioBackend& b = audio_->backend();
    // Only a paused voice is resumed; playing a stopped one would start it from the beginning.
    if (voice_ && b.IsPaused(voice_)) b.Play(voice_);
    for (auto& o : oneShots_)
        if (b.IsPaused(o.voice)) b.Play(o.voice);
}

void AudioSource::Stop() {
    if (!audio_) return;
    AudioBackend& b = audio_->backend();
    if (voice_) b.Stop(voice_);
    for (auto& o : oneShots_) b.DestroyVoice(o.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!audio_ || !oneShot) return;
    if (!isActiveAndEnabled()) {
        LogWarning("cannot play a disabled audio source");
        return;
    }
    AudioBackend& b = audio_->backend();
    int v = b.CreateVoice();
    if (!v) return;
    b.SetClip(v, oneShot);
    // Only volume is clamped, not the scale: volume 2 with scale 0.5 gives 1 x 0.5 = 0.5.
    b.SetGain(v, std::clamp(volume, 0.0f, 1.0f) * volumeScale);
    b.SetPitch(v, pitch);
    audio_->SyncMaster();
    b.Play(v);
    oneShots_.push_back({v, volumeScale});
    pushed_.valid = false;
}

bool AudioSource::isPlaying() const {
    if (!audio_) return false;
    AudioBackend& b = audio_->backend();
    if (voice_ && b.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return b.IsPlaying(o.voice); });
}

float AudioSource::time() const {
    if (!audio_ || !voice_) return 0.0f;
    return static_cast<float>(audio_->backend().Tell(voice_));
}

void AudioSource::SetTime(float seconds) {
    if (!audio_ || !voice_ || !voiceClip_) return;
    // The limit comes from the clip the voice holds, as clip may have been replaced since Play.
    audio_->backend().Seek(voice_, std::clamp(seconds, 0.0f, voiceClip_->length()));
}

void AudioSource::SyncVoices() {
    if (!audio_) return;
    AudioBackend& b = audio_->backend();
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (pushed_.valid && pushed_.voice == voice_ && SameBits(pushed_.gain, gain) && SameBits(pushed_.pitch, pitch) &&
        pushed_.loop == loop)
        return;
    pushed_ = {true, voice_, gain, pitch, loop};
    if (voice_) {
        b.SetGain(voice_, gain);
        b.SetPitch(voice_, pitch);
        b.SetLoop(voice_, loop);
    }
    for (auto& o : oneShots_) {
        b.SetGain(o.voice, gain * o.scale);
        b.SetPitch(o.voice, pitch);
    }
}

void AudioSource::ReapOneShots() {
    if (!audio_) return;
    AudioBackend& b = audio_->backend();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& o) {
                                       // A paused one-shot is not playing either, but has to
                                       // survive for UnPause.
                                       if (b.IsPlaying(o.voice) || b.IsPaused(o.voice)) return false;
                                       b.DestroyVoice(o.voice);
                                       return true;
                                   }),
                    oneShots_.end());
}

}  // namespace engine
