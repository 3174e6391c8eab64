// The recorder between the audio service and its back end: what it notes of a run (starts,
// stops, the gain each voice is heard at), and the master volume being in force for a sound
// started in the same frame the volume changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 22050.0f), 0.1f), 1, 22050);
}

// Headless (the silent back end, which keeps time) from before the runtime is made.
struct Silent {
    Silent() {
        Application::isHeadless = true;
        AudioListener::volume = 1.0f;
    }
    ~Silent() {
        AudioListener::volume = 1.0f;
        Application::isHeadless = false;
    }
};

struct Recorded {
    Silent silent;
    Runtime runtime;
    AudioSystem& audio = runtime.Service<AudioSystem>();
    RecordingAudioBackend& heard = audio.StartRecording();
    AudioSource* Speaker(const char* clip, float seconds) {
        auto* s = runtime.CreateObject(clip)->AddComponent<AudioSource>();
        s->clip = Clip(clip, seconds);
        return s;
    }
};

size_t Count(const RecordingAudioBackend& r, const std::string& event, const std::string& clip) {
    size_t n = 0;
    for (const auto& e : r.entries()) n += e.event == event && e.clip == clip;
    return n;
}

}  // namespace

TEST(RecordingAudio, NotesStartsStopsAndTheGainEachVoiceIsHeardAt) {
    Recorded r;
    EXPECT_EQ(&r.audio.StartRecording(), &r.heard) << "one recorder however often asked";
    AudioSource* thud = r.Speaker("thud", 0.2f);
    AudioSource* music = r.Speaker("music", 5.0f);
    thud->volume = 0.3f;
    thud->Play();
    r.runtime.RunFrames(30);  // the thud has ended on its own by now
    thud->Play();
    thud->Play();
    EXPECT_EQ(r.heard.Plays("thud"), 3);
    EXPECT_EQ(Count(r.heard, "stop", "thud"), 1u) << "the third start cut the second short";
    EXPECT_FLOAT_EQ(r.heard.loudestHeard(), 0.3f);

    // A fade in steps smaller than a hundredth is noted only every hundredth or so.
    music->volume = 0.0f;
    music->Play();
    for (int i = 1; i <= 50; ++i) {
        music->volume = 0.002f * i;  // up to 0.1 over 50 frames
        r.runtime.RunFrames(1);
    }
    const size_t steps = Count(r.heard, "gain", "music");
    EXPECT_GE(steps, 9u);
    EXPECT_LE(steps, 11u);
    EXPECT_NEAR(r.heard.HeardNow("music"), 0.1f, 1e-6f);

    // The master volume scales what every voice is heard at.
    AudioListener::volume = 0.5f;
    r.runtime.RunFrames(1);
    EXPECT_NEAR(r.heard.HeardNow("music"), 0.05f, 1e-6f);
    EXPECT_EQ(r.heard.HeardNow("thud"), 0.0f) << "nothing of it plays any more";
    music->Stop();
    EXPECT_EQ(r.heard.HeardNow("music"), 0.0f);

    const std::string csv = r.heard.Csv();
    EXPECT_EQ(csv.rfind("time,event,voice,clip,heard\n", 0), 0u);
    EXPECT_NE(csv.find(",master,0,,0.50000\n"), std::string::npos) << csv.substr(0, 400);
    EXPECT_NE(csv.find(",play,"), std::string::npos);
}

TEST(RecordingAudio, AOneShotPlayedAtAPassingVolumeComesBackToTheSourcesVolume) {
    // The source tells its voices nothing in a frame where its volume and pitch stay as they
    // were; a one-shot started in between at another volume must still be brought back to it.
    Recorded r;
    AudioSource* bell = r.Speaker("bell", 5.0f);
    bell->volume = 0.5f;
    bell->Play();
    r.runtime.RunFrames(3);
    bell->volume = 0.9f;
    bell->PlayOneShot(Clip("ding", 2.0f), 0.5f);
    EXPECT_NEAR(r.heard.HeardNow("ding"), 0.45f, 1e-6f);
    bell->volume = 0.5f;
    r.runtime.RunFrames(1);
    EXPECT_NEAR(r.heard.HeardNow("ding"), 0.25f, 1e-6f);
    EXPECT_NEAR(r.heard.HeardNow("bell"), 0.5f, 1e-6f);
    bell->pitch = 2.0f;  // a pitch change alone still reaches the voices: the ding ends twice as soon
    r.runtime.RunFrames(62);  // 1.05 s: half of the ding at pitch 1
    EXPECT_EQ(r.heard.HeardNow("ding"), 0.0f);
}

TEST(RecordingAudio, AVolumeSetEarlierInTheFrameIsInForceForTheFirstSound) {
    // Turned down and played in the same frame (a muted game building its first scene): the
    // sound is never heard, neither through a source, a one-shot nor a sound of the interface.
    Recorded r;
    r.runtime.RunFrames(1);
    AudioSource* engineNoise = r.Speaker("wheels", 1.0f);
    AudioListener::volume = 0.0f;
    engineNoise->Play();
    engineNoise->PlayOneShot(Clip("creak", 0.3f));
    r.audio.PlayLoose(Clip("click", 0.1f), 1.0f);
    r.runtime.RunFrames(10);
    EXPECT_EQ(r.heard.Plays("wheels"), 1);
    EXPECT_EQ(r.heard.Plays("creak"), 1);
    EXPECT_EQ(r.heard.Plays("click"), 1);
    EXPECT_EQ(r.heard.loudestHeard(), 0.0f);

    // And back up: heard at once, not a frame later.
    AudioListener::volume = 1.0f;
    engineNoise->Play();
    EXPECT_FLOAT_EQ(r.heard.HeardNow("wheels"), 1.0f);
}
