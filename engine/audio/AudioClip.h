#pragma once
// A sound: PCM samples (floats in [-1, 1], channels interleaved), their rate and channel count.
// A clip made from a recipe knows its size at once and makes its samples the first time they
// are asked for, so sounds that are never heard (a silent run) cost nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;
    int channels = 1;
    int frequency = 44100;

    // The samples, interleaved (made now if they are still to be made).
    const std::vector<float>& data() const;
    // Whether the samples exist yet.
    bool made() const { return !make_; }
    int samples() const;  // per channel
    float length() const { return frequency > 0 ? static_cast<float>(samples()) / frequency : 0.0f; }

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> data, int channels, int frequency);
    // A clip of `frames` samples per channel that `make` fills when they are first needed.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int frames, int channels, int frequency,
                                                     std::function<std::vector<float>()> make);
    // Reads a WAV file (any format SDL reads), converted to floats.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

private:
    mutable std::vector<float> data_;
    mutable std::function<std::vector<float>()> make_;
    int frames_ = 0;  // per channel, while the samples are still to be made
};

}  // namespace engine
