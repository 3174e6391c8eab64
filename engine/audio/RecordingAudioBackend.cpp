/*
 * Passes each call to the inner back end first, then asks it what really happened and logs that.
 * The voice table mirrors each voice's clip name and gain, because the heard level is that gain
 * times the master volume and has to be worked out here. Time comes from Advance alone, so entries
 * made between two steps share one time. A voice that is destroyed or runs to its end leaves no
 * stop entry.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
constexpr float noticeableChange = 0.01f;
}

RecordingAudioBackend::RecordingAudioBackend(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {}

int RecordingAudioBackend::CreateVoice() {
    const int id = inner_->CreateVoice();
    // Voice 0 is a failure of the inner back end and gets no record.
    if (id) voices_[id] = Voice{};
    return id;
}

void RecordingAudioBackend::DestroyVoice(int voice) {
    inner_->DestroyVoice(voice);
    voices_.erase(voice);
}

void RecordingAudioBackend::SetClip(int voice, const std::shared_ptr<AudioClip>& clip) {
    inner_->SetClip(voice, clip);
    voices_[voice].clip = clip ? clip->name : std::string();
}

void RecordingAudioBackend::SetGain(int voice, float gain) {
    inner_->SetGain(voice, gain);
    Voice& v = voices_[voice];
    v.gain = gain;
    // The gain of a silent voice is only stored; Play works out its heard level when it starts.
    if (inner_->IsPlaying(voice)) Heard(voice, v);
}

void RecordingAudioBackend::Play(int voice) {
    inner_->Play(voice);
    if (!inner_->IsPlaying(voice)) return;  // refused: no clip, or an empty one
    Voice& v = voices_[voice];
    const float heard = v.gain * master_;
    // Resuming a paused voice comes through here too and adds to the count.
    ++plays_[v.clip];
    loudest_ = std::max(loudest_, heard);
    v.logged = heard;
    Note("play", voice, v.clip, heard);
}

void RecordingAudioBackend::Pause(int voice) {
    // Asked before the call, because afterwards the voice no longer plays. Pausing a voice that is
    // not playing therefore logs nothing.
    const bool was = inner_->IsPlaying(voice);
    inner_->Pause(voice);
    if (was) Note("pause", voice, voices_[voice].clip, 0.0f);
}

void RecordingAudioBackend::Stop(int voice) {
    const bool was = inner_->IsPlaying(voice);
    inner_->Stop(voice);
    if (was) Note("stop", voice, voices_[voice].clip, 0.0f);
}

void RecordingAudioBackend::SetMasterGain(float gain) {
    inner_->SetMasterGain(gain);
    if (gain == master_) return;
    master_ = gain;
    Note("master", 0, {}, gain);
    // With a voice at gain 0.5, a master going from 1 to 0.4 logs a master entry of 0.4, then a
    // gain entry of 0.2.
    for (auto& [id, v] : voices_)
        if (inner_->IsPlaying(id)) Heard(id, v);
}

void RecordingAudioBackend::Advance(double seconds) {
    inner_->Advance(seconds);
    now_ += seconds;
}

// Compares with the last level noted, not the last level set, so a slow fade still shows: after a
// note at 0.50, 0.505 is passed over and 0.512 is noted. A step from 0.004 to 0 is small but
// reaches silence, so it is noted. The loudest level is updated before this test and misses
// nothing.
void RecordingAudioBackend::Heard(int id, Voice& v) {
    const float heard = v.gain * master_;
    loudest_ = std::max(loudest_, heard);
    const bool silenceChanged = (heard == 0.0f) != (v.logged == 0.0f);
    if (v.logged >= 0.0f && !silenceChanged && std::abs(heard - v.logged) < noticeableChange) return;
    v.logged = heard;
    Note("gain", id, v.clip, heard);
}

void RecordingAudioBackend::Note(const char* event, int voice, const std::string& clip, float heard) {
    if (entries_.size() >= maxEntries) {
        ++dropped_;
        return;
    }
    entries_.push_back({now_, event, voice, clip, heard});
}

int RecordingAudioBackend::Plays(const std::string& clip) const {
    auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

float RecordingAudioBackend::HeardNow(const std::string& clip) {
    // The table has no order, so the highest id stands for the latest voice, as the back ends
    // count ids upwards.
    int latest = 0;
    for (const auto& [id, v] : voices_)
        if (v.clip == clip && id > latest && inner_->IsPlaying(id)) latest = id;
    return latest ? voices_[latest].gain * master_ : 0.0f;
}

std::string RecordingAudioBackend::Csv() const {
    std::string out = "time,event,voice,clip,heard\n";
    char row[96];
    for (const Entry& e : entries_) {
        std::string clip = e.clip;
        // A comma in a clip's name would add a column, so "door,open" is written "door;open". The
        // name is appended apart from the fixed row buffer, so a long one is not cut short.
        std::replace(clip.begin(), clip.end(), ',', ';');
        std::snprintf(row, sizeof row, "%.4f,%s,%d,", e.time, e.event.c_str(), e.voice);
        out += row;
        out += clip;
        std::snprintf(row, sizeof row, ",%.5f\n", static_cast<double>(e.heard));
        out += row;
    }
    if (dropped_) out += "# " + std::to_string(dropped_) + " more entries not kept\n";
    return out;
}

}  // namespace engine
