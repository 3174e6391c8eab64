#pragma once
// Notes what is heard while another back end plays it: every start, pause and stop of a voice,
// with its clip, and every change of the gain a playing voice is heard at (its own gain times
// the master volume) by a hundredth or more, or to or from silence. A run's sound becomes data
// to count and check: how many landings thudded, how loud the music was at the finish, whether
// a muted game ever made a sound. The log is bounded; entries past its size are counted only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Entry {
        double time = 0.0;  // seconds of real time since recording began
        std::string event;  // "play", "pause", "stop", "gain", "master"
        int voice = 0;      // 0 for the master volume
        std::string clip;
        float heard = 0.0f;  // the voice's gain times the master volume (the master volume itself for "master")
    };
    static constexpr size_t maxEntries = 200000;

    explicit RecordingAudioBackend(std::unique_ptr<AudioBackend> inner);

    const std::vector<Entry>& entries() const { return entries_; }
    size_t dropped() const { return dropped_; }
    // How many times a voice of this clip started playing.
    int Plays(const std::string& clip) const;
    // The loudest any voice has been heard at since recording began.
    float loudestHeard() const { return loudest_; }
    // The gain the latest playing voice of this clip is heard at now (0 when none plays).
    float HeardNow(const std::string& clip);
    double now() const { return now_; }
    // The log as CSV: a header row, then one row per entry.
    std::string Csv() const;

    const char* name() const override { return "recording"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetClip(int voice, const std::shared_ptr<AudioClip>& clip) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override { inner_->SetPitch(voice, pitch); }
    void SetLoop(int voice, bool loop) override { inner_->SetLoop(voice, loop); }
    void Play(int voice) override;
    void Pause(int voice) override;
    void Stop(int voice) override;
    void Seek(int voice, double seconds) override { inner_->Seek(voice, seconds); }
    double Tell(int voice) override { return inner_->Tell(voice); }
    bool IsPlaying(int voice) override { return inner_->IsPlaying(voice); }
    bool IsPaused(int voice) override { return inner_->IsPaused(voice); }
    void SetMasterGain(float gain) override;
    void Advance(double seconds) override;

private:
    struct Voice {
        std::string clip;
        float gain = 1.0f;
        float logged = -1.0f;  // the heard gain last noted while it played
    };
    void Note(const char* event, int voice, const std::string& clip, float heard);
    // Notes a playing voice's heard gain when it has moved enough since the last note.
    void Heard(int id, Voice& v);

    std::unique_ptr<AudioBackend> inner_;
    std::unordered_map<int, Voice> voices_;
    std::unordered_map<std::string, int> plays_;
    std::vector<Entry> entries_;
    size_t dropped_ = 0;
    float master_ = 1.0f;
    float loudest_ = 0.0f;
    double now_ = 0.0;
};

}  // namespace engine
