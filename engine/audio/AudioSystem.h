#pragma once
// The audio service: the back end (OpenAL, or the null back end when headless or when no
// device opens), the sources, one-shots not tied to a source, the master volume, and the
// game's clips by name. Every frame it moves the null back end on by the real frame time and
// hands the sources' volume, pitch and loop settings to the back end.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Runtime;
class AudioSource;

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Replaces the back end; sources make new voices when next played.
    void UseBackend(std::unique_ptr<AudioBackend> backend);

    SoundLibrary sounds;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // A one-shot belonging to no source (interface sounds).
    void PlayLoose(const std::shared_ptr<AudioClip>& clip, float gain);
    size_t looseCount() const { return loose_.size(); }  // source-less sounds still playing
    // Pushes every source's settings and the master volume to the back end now.
    void Sync();

    void BeginFrame() override;
    void EndFrame() override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<int> loose_;
    float masterSent_ = -1.0f;
};

}  // namespace engine
