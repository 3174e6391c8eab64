/*
 * Keeps a table of voices that make no sound but have a clip, a state and a position. Play, Pause
 * and Stop only change the state; Advance is what moves positions on and ends or wraps voices, so
 * without it a started voice would play for ever.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

// Ids count up from 1 and are not reused, which leaves 0 free to mean no voice.
int NullAudioBackend::CreateVoice() {
    voices_[next_] = Voice{};
    return next_++;
}

void NullAudioBackend::SetClip(int voice, const std::shared_ptr<AudioClip>& clip) {
    Voice& v = voices_[voice];
    v.clip = clip;
    v.state = State::Stopped;
    v.position = 0.0;
}

// A paused voice resumes where it was, since the position is left alone. A voice without a clip,
// or with one of zero length, stays as it is.
void NullAudioBackend::Play(int voice) {
    Voice& v = voices_[voice];
    if (v.clip && v.clip->length() > 0.0f) v.state = State::Playing;
}

void NullAudioBackend::Pause(int voice) {
    Voice& v = voices_[voice];
    if (v.state == State::Playing) v.state = State::Paused;
}

void NullAudioBackend::Stop(int voice) {
    Voice& v = voices_[voice];
    v.state = State::Stopped;
    v.position = 0.0;
}

// With no clip the length is 0, so the position becomes 0 whatever was asked.
void NullAudioBackend::Seek(int voice, double seconds) {
    Voice& v = voices_[voice];
    double length = v.clip ? v.clip->length() : 0.0;
    v.position = std::clamp(seconds, 0.0, length);
}

double NullAudioBackend::Tell(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

bool NullAudioBackend::IsPlaying(int voice) {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.state == State::Playing;
}

bool NullAudioBackend::IsPaused(int voice) {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.state == State::Paused;
}

void NullAudioBackend::Advance(double seconds) {
    for (auto& [id, v] : voices_) {
        if (v.state != State::Playing || !v.clip) continue;
        double length = v.clip->length();
        // A negative pitch counts as 0: the voice stays playing but stands still.
        v.position += seconds * std::max(0.0f, v.pitch);
        // Frame times are sums of floats; a hair short of the end is the end.
        if (v.position + 1e-6 >= length) {
            if (v.loop && length > 0.0) {
                // On a 2 s loop, 2.3 wraps to 0.3. A position of 1.9999995 is left unchanged by
                // fmod, so the next line turns it into 0.
                v.position = std::fmod(v.position, length);
                if (v.position + 1e-6 >= length) v.position = 0.0;
            } else {
                v.state = State::Stopped;
                v.position = 0.0;
            }
        }
    }
}

}  // namespace engine
