/*
 * Builds clips from ready samples, from a function that makes them later, or from a WAV file
 * converted to floats through SDL. A deferred clip holds its function and promised frame count
 * until data() is first called; from then on it behaves like one built by Create, and samples()
 * counts the stored floats. LoadWav gives null and a message in error when the file is refused or
 * SDL reports a failure.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_audio.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> data, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->data_ = std::move(data);
    clip->channels = channels;
    clip->frequency = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int frames, int channels, int frequency,
                                                     std::function<std::vector<float>()> make) {
    auto clip = Create(std::move(name), {}, channels, frequency);
    clip->frames_ = std::max(0, frames);
    clip->make_ = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::data() const {
    if (make_) {
        // The function is moved out and cleared before it runs, so it runs once and whatever it
        // holds is released when this block ends.
        auto make = std::move(make_);
        make_ = nullptr;
        data_ = make();
        // The length was promised before the samples existed; keep to it.
        data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(std::max(1, channels)), 0.0f);
    }
    return data_;
}

int AudioClip::samples() const {
    if (channels <= 0) return 0;
    if (make_) return frames_;
    return static_cast<int>(data_.size()) / channels;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // A sound file is untrusted: ten minutes of 48 kHz stereo floats is the most read.
    constexpr std::uintmax_t kMostBytes = std::uintmax_t{240} << 20;
    // With an error_code, file_size reports a missing file here instead of throwing.
    std::error_code ec;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);
    if (ec || fileBytes > kMostBytes) {
        error = path + ": " + (ec ? "cannot be read (" + ec.message() + ")" : std::string("too large for a sound"));
        return nullptr;
    }
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq) < 0) {
        error = path + ": " + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the grown result: 1000 bytes of 16-bit
    // samples have len_mult 2 and become 2000 bytes, or 500 floats.
    std::vector<Uint8> work(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // path; "sounds/hit.wav" is named "hit".
    std::string name = path.substr(path.find_last_of('/') + 1);
    return Create(name.substr(0, name.rfind('.')), std::move(samples), format.channels, format.freq);
}

}  // namespace engine
