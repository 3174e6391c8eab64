#pragma once
// A sound: PCM samples (floats in [-1, 1], channels interleaved), their rate and channel count.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;
    std::vector<float> data;  // interleaved
    int channels = 1;
    int frequency = 44100;

    int samples() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }  // per channel
    float length() const { return frequency > 0 ? static_cast<float>(samples()) / frequency : 0.0f; }

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> data, int channels, int frequency);
    // Reads a WAV file (any format SDL reads), converted to floats.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
};

}  // namespace engine
