#pragma once
// The audio service: the back end (OpenAL, or the null back end when headless or when no
// device opens), the sources, one-shots not tied to a source, the master volume, and the
// game's clips by name. Every frame it moves the null back end on by the real frame time and
// hands the sources' volume, pitch and loop settings to the back end. The master volume goes
// to the back end before any voice starts, so a volume set earlier in the frame (a muted game
// opening a level) is already in force for the first sound.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Runtime;
class AudioSource;
class RecordingAudioBackend;

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Replaces the back end; sources make new voices when next played.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    // Puts a recorder between the service and its back end (see RecordingAudioBackend) and
    // answers it; a second call answers the same recorder.
    RecordingAudioBackend& StartRecording();
    RecordingAudioBackend* recording() { return recording_; }

    SoundLibrary sounds;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // A one-shot belonging to no source (interface sounds).
    void PlayLoose(const std::shared_ptr<AudioClip>& clip, float gain);
    size_t looseCount() const { return loose_.size(); }  // source-less sounds still playing
    // Pushes every source's settings and the master volume to the back end now.
    void Sync();
    // Pushes the master volume alone, when it has changed; every start of a voice does this first.
    void SyncMaster();

    void BeginFrame() override;
    void EndFrame() override;

private:
    // Every voice of the back end goes (the sources make new ones when next played).
    void DropAllVoices();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<int> loose_;
    float masterSent_ = -1.0f;
    RecordingAudioBackend* recording_ = nullptr;  // owned as the back end, when recording
};

}  // namespace engine
