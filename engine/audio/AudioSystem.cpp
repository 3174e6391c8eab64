/*
 * Owns one back end and steers each voice through it, be it OpenAL, the silent one or a recorder
 * wrapped around either. A frame begins by moving the back end on, letting ended sounds go and
 * pushing settings; it ends with a second push, so changes made during the frame need not wait for
 * the next. Voice ids belong to the back end that made them, so voices are dropped before it is
 * swapped or wrapped.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ContentFolder.h"

namespace engine {

AudioSystem::AudioSystem(Runtime&) : sounds(ContentFolder::Path("sounds")) {
    if (!Application::isHeadless) {
        std::string error;
        if (auto al = OpenAlAudioBackend::Open(error)) {
            backend_ = std::move(al);
        } else {
            Log::Warning("Audio", error + "; the game runs silently");
        }
    }
    // The other methods use backend_ without a check, so it must hold something from here on, and
    // UseBackend must be given a real back end.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

// The body runs before the members are destroyed, so backend_ still exists while the sources give
// up their voices.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->DropVoices();
}

void AudioSystem::DropAllVoices() {
    for (AudioSource* s : sources_) s->DropVoices();
    for (int v : loose_) backend_->DestroyVoice(v);
    loose_.clear();
    masterSent_ = -1.0f;  // the next back end hears the master volume before its first voice
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    DropAllVoices();
    backend_ = std::move(backend);
    // A recorder was owned by the back end just replaced, so the old pointer would dangle.
    recording_ = nullptr;
}

RecordingAudioBackend& AudioSystem::StartRecording() {
    if (recording_) return *recording_;
    // The recorder keeps its own table of voices created through it, so voices made earlier must
    // go first.
    DropAllVoices();
    auto recorder = std::make_unique<RecordingAudioBackend>(std::move(backend_));
    recording_ = recorder.get();
    backend_ = std::move(recorder);
    return *recording_;
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::PlayLoose(const std::shared_ptr<AudioClip>& clip, float gain) {
    SyncMaster();
    int voice = backend_->CreateVoice();
    // Voice 0 means the back end could not make one; the sound is skipped.
    if (!voice) return;
    backend_->SetClip(voice, clip);
    backend_->SetGain(voice, gain);
    backend_->Play(voice);
    loose_.push_back(voice);
}

void AudioSystem::SyncMaster() {
    if (AudioListener::volume == masterSent_) return;
    masterSent_ = AudioListener::volume;
    backend_->SetMasterGain(masterSent_);
}

void AudioSystem::Sync() {
    SyncMaster();
    for (AudioSource* s : sources_) s->SyncVoices();
}

void AudioSystem::BeginFrame() {
    // Time moves first, so a voice that ends in this step is already stopped when the reaping
    // below looks at it.
    backend_->Advance(Time::unscaledDeltaTime);
    for (AudioSource* s : sources_) s->ReapOneShots();
    loose_.erase(std::remove_if(loose_.begin(), loose_.end(),
                                [&](int v) {
                                    // A paused voice is not playing either, but it is unfinished
                                    // and must be kept.
                                    if (backend_->IsPlaying(v) || backend_->IsPaused(v)) return false;
                                    backend_->DestroyVoice(v);
                                    return true;
                                }),
                 loose_.end());
    Sync();
}

void AudioSystem::EndFrame() { Sync(); }

}  // namespace engine
