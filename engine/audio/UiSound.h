#pragma once
// Sounds of the interface (button clicks), heard at their own volume, which the options set
// to 0 or 1 apart from the master volume.
#include <memory>

namespace engine {

class AudioClip;

struct UiSound {
    static inline float volume = 1.0f;
    // Plays the clip once at volume x UiSound::volume, through the running runtime's audio.
    static void Play(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
};

}  // namespace engine
