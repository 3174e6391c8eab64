// Sources over the null back end keep time as if heard; the OpenAL loopback renders them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/UiSound.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Plays generated tones through sources in a headless runtime, where a clip's position moves with
// the frames run, 60 to the second, and not with a sound device. One test swaps in an OpenAL
// loopback and measures the samples it renders; others render sound recipes from JSON or play
// interface sounds. The headless flag, the listener and interface volumes and the time scale are
// static, so a value set in one test can reach the next. The flag has to be set before the runtime
// is made.
std::shared_ptr<AudioClip> Tone(float seconds, float amplitude = 0.5f, int rate = 22050) {
    std::vector<float> data(static_cast<size_t>(seconds * rate));
    // At 22050 samples a second, 441 Hz repeats after exactly 50 samples, and at 44100 after 100,
    // so the peaks look alike from one period to the next.
    for (size_t i = 0; i < data.size(); ++i) data[i] = amplitude * std::sin(6.2831853f * 441.0f * i / rate);
    return AudioClip::Create("tone", std::move(data), 1, rate);
}

// The destructor sets the flag to false whatever it was before, so two of these should not
// overlap.
struct Headless {
    Headless() { Application::isHeadless = true; }
    ~Headless() { Application::isHeadless = false; }
};

// The order of the members matters. The flag is set before the runtime is built, and the service
// and the source are then taken from that runtime. Destruction runs backwards, so the flag is
// cleared after the runtime is gone.
struct World {
    Headless headless;
    Runtime runtime;
    AudioSystem& audio = runtime.Service<AudioSystem>();
    AudioSource* source = runtime.CreateObject("Speaker")->AddComponent<AudioSource>();
};

}  // namespace

TEST(AudioSource, TheNullBackEndEndsAOneSecondClipAtPitchTwoAfterHalfASecond) {
    World w;
    EXPECT_STREQ(w.audio.backend().name(), "null");
    w.source->clip = Tone(1.0f);
    w.source->pitch = 2.0f;
    w.source->Play();
    EXPECT_TRUE(w.source->isPlaying());
    w.runtime.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(w.source->isPlaying());
    // At pitch 2 a frame moves the clip by 2/60 s, so 29 frames reach 0.967 s of the one second.
    // The next frame reaches the end.
    EXPECT_NEAR(w.source->time(), 29.0 / 30.0, 1e-4);
    w.runtime.RunFrames(1);  // 0.5 s
    EXPECT_FALSE(w.source->isPlaying());
    // A clip that ends by itself reads as time 0, not as its full length.
    EXPECT_EQ(w.source->time(), 0.0f);
}

TEST(AudioSource, PauseHoldsTimeAndUnPauseGoesOn) {
    World w;
    w.source->clip = Tone(2.0f);
    w.source->Play();
    w.runtime.RunFrames(30);
    w.source->Pause();
    EXPECT_FALSE(w.source->isPlaying());
    float held = w.source->time();
    EXPECT_NEAR(held, 0.5f, 1e-4);
    w.runtime.RunFrames(60);
    // Compared exactly, since a paused source must not gain even a rounding error over the 60
    // frames.
    EXPECT_EQ(w.source->time(), held);
    w.source->UnPause();
    w.runtime.RunFrames(30);
    EXPECT_NEAR(w.source->time(), 1.0f, 1e-4);
    // Play starts again from the beginning; a seek after it moves on from there.
    w.source->Play();
    EXPECT_EQ(w.source->time(), 0.0f);
    w.source->SetTime(1.5f);
    w.runtime.RunFrames(6);
    // Six frames add 0.1 s to the position set by the seek.
    EXPECT_NEAR(w.source->time(), 1.6f, 1e-4);
}

TEST(AudioSource, LoopsWrapAndTimeScaleDoesNotStopSound) {
    World w;
    w.source->clip = Tone(0.5f);
    w.source->loop = true;
    w.source->Play();
    // A scale of 0 would freeze anything that runs on scaled time. The source still moves 0.75 s,
    // and one wrap of the 0.5 s clip leaves 0.25 s.
    Time::timeScale = 0.0f;
    w.runtime.RunFrames(45);  // 0.75 s of real time
    EXPECT_TRUE(w.source->isPlaying());
    EXPECT_NEAR(w.source->time(), 0.25f, 1e-4);
}

TEST(AudioSource, OneShotsCountAsPlayingUntilTheyEndAndStopWithTheSource) {
    World w;
    // The source has no clip of its own here, so isPlaying can be true only through the one-shot.
    // Its quarter second is over after 15 frames.
    w.source->PlayOneShot(Tone(0.25f), 0.5f);
    EXPECT_TRUE(w.source->isPlaying());
    w.runtime.RunFrames(15);
    EXPECT_FALSE(w.source->isPlaying());
    w.source->PlayOneShot(Tone(1.0f));
    w.runtime.RunFrames(2);
    w.source->Stop();
    EXPECT_FALSE(w.source->isPlaying());
}

TEST(AudioSource, ADisabledSourceIsSilent) {
    World w;
    w.source->clip = Tone(1.0f);
    w.source->Play();
    w.source->SetEnabled(false);
    EXPECT_FALSE(w.source->isPlaying());
    // The capture must exist before Play is called, or the warning would go by unseen.
    LogCapture log;
    w.source->Play();
    EXPECT_FALSE(w.source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
    w.source->SetEnabled(true);
    w.source->Play();
    EXPECT_TRUE(w.source->isPlaying());
}

TEST(AudioSource, VolumeAndMasterVolumeReachTheBackEndEachFrame) {
    World w;
    // The cast is to a reference, so it throws if another back end is in use instead of giving a
    // null pointer.
    auto& null = dynamic_cast<NullAudioBackend&>(w.audio.backend());
    w.source->clip = Tone(1.0f);
    w.source->Play();
    w.source->volume = 0.25f;
    AudioListener::volume = 0.0f;
    w.runtime.RunFrames(1);
    EXPECT_EQ(null.masterGain, 0.0f);
    w.source->volume = 1.5f;  // held to 1
    AudioListener::volume = 1.0f;
    w.runtime.RunFrames(1);
    EXPECT_EQ(null.masterGain, 1.0f);
    EXPECT_TRUE(w.source->isPlaying());
}

TEST(AudioLoopback, HalfVolumeGivesHalfThePeak) {
    std::string error;
    auto loopback = OpenAlAudioBackend::OpenLoopback(44100, error);
    if (!loopback) GTEST_SKIP() << "no OpenAL loopback here: " << error;
    // Kept because the move below gives the back end to the audio system. The pointer is good for
    // as long as that owner holds it.
    OpenAlAudioBackend* al = loopback.get();
    World w;
    w.audio.UseBackend(std::move(loopback));
    auto peakAt = [&](float volume) {
        w.source->volume = volume;
        w.source->Play();
        // At 44100 samples a second this covers at most about 0.19 s, so the one-second tone
        // cannot run out while it is measured.
        auto samples = al->Render(8192);
        w.source->Stop();
        float peak = 0.0f;
        // The first half is left out, so that whatever happens as the sound starts does not count
        // towards the peak.
        for (size_t i = samples.size() / 2; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    };
    w.source->clip = Tone(1.0f, 0.5f, 44100);
    float full = peakAt(1.0f);
    float half = peakAt(0.5f);
    // Must stop the test here, as the ratio below means nothing when the full peak is close to
    // zero.
    ASSERT_GT(full, 0.1f) << "the loopback rendered silence";
    EXPECT_NEAR(half / full, 0.5f, 0.02f);
    AudioListener::volume = 0.0f;
    // No frames are run in this test, so the new master volume is handed on by an explicit call.
    w.audio.Sync();
    EXPECT_LT(peakAt(1.0f), 1e-4f) << "master volume 0 mutes";
    AudioListener::volume = 1.0f;
}

TEST(AudioSynth, EveryRecipeOfTheGameRenders) {
    const std::filesystem::path folder = std::filesystem::path(DIRTLINE_SOURCE_DIR) / "content" / "sounds";
    SoundLibrary sounds(folder.string());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        std::string name = entry.path().stem().string();
        auto clip = sounds.Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.05f) << name;
        float peak = 0.0f;
        for (float s : clip->data()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(count, 0);
    // A missing sound counts as length 0 and fails the comparison, where a plain call would go
    // through a null pointer.
    EXPECT_GE(sounds.Get("menu_music") ? sounds.Get("menu_music")->length() : 0.0f, 4.0f)
        << "menu music starts 2 s in, so it must run well past that";
}

TEST(AudioSynth, RecipesAreCheckedAndLoopsJoinSmoothly) {
    std::string error;
    EXPECT_FALSE(AudioSynth::Render("x", R"({"layers": [{"source": "tone", "wave": "sqaure"}]})", error));
    EXPECT_NE(error.find("sqaure"), std::string::npos);
    EXPECT_FALSE(AudioSynth::Render("x", R"({"seconds": 0, "layers": [{}]})", error));
    EXPECT_FALSE(AudioSynth::Render("x", R"({"layers": []})", error));
    // Numbers out of their range, and recipes that would take minutes to make, are refused by
    // what is wrong before a sample is made.
    const struct {
        const char* recipe;
        const char* says;
    } refused[] = {
        {R"({"layers": [{"start": 1e300}]})", "start"},
        {R"({"layers": [{"length": -1}]})", "length"},
        {R"({"peak": 40, "layers": [{}]})", "peak"},
        {R"({"layers": [{"gain": "loud"}]})", "gain"},
        {R"({"layers": [{"notes": "C4", "tempo": 0}]})", "tempo"},
        {R"({"layers": [{"notes": "C99999999999"}]})", "bad note"},
        {R"({"layers": [{"envelope": {"sustain": 3}}]})", "sustain"},
        {R"({"seconds": 120, "rate": 96000, "layers": [{"pattern": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "tempo": 2000}]})",
         "too much work"},
    };
    for (const auto& c : refused) {
        // Emptied for each case, so that a message left by the one before cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(AudioSynth::Prepare("x", c.recipe, error)) << c.recipe;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.recipe << " -> " << error;
    }
    // The brackets match, so it is the depth of 100 that has to be refused and not a syntax error.
    EXPECT_FALSE(AudioSynth::Prepare("x", std::string(100, '[') + std::string(100, ']'), error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

    // A 100 Hz sine over a length that is not a whole number of its periods: the seam jumps
    // unless it is cross-faded.
    auto clip = AudioSynth::Render(
        "loop", R"({"seconds": 0.5037, "rate": 22050, "loop": true, "peak": 1, "layers": [{"frequency": 100}]})", error);
    ASSERT_TRUE(clip) << error;
    // 0.5037 s holds 50.37 periods, so an unjoined sine would end near 0.73 and start again at 0.
    // The allowed seam is two of the sine's largest steps, about 0.057.
    float seam = std::abs(clip->data().front() - clip->data().back());
    float step = 6.2831853f * 100.0f / 22050.0f;  // the largest step of the sine itself
    EXPECT_LT(seam, 2.0f * step);
    // The same recipe gives the same samples.
    auto again = AudioSynth::Render(
        "loop", R"({"seconds": 0.5037, "rate": 22050, "loop": true, "peak": 1, "layers": [{"frequency": 100}]})", error);
    EXPECT_EQ(clip->data(), again->data());
}

TEST(UiSound, PlaysAtTheInterfaceVolumeAndNotAtZero) {
    World w;
    // At volume 0 no voice may be started at all, which is stricter than playing one in silence.
    UiSound::volume = 0.0f;
    UiSound::Play(Tone(0.1f));
    EXPECT_EQ(w.audio.looseCount(), 0u);
    UiSound::volume = 1.0f;
    UiSound::Play(Tone(0.1f));
    EXPECT_EQ(w.audio.looseCount(), 1u);
    w.runtime.RunFrames(7);  // 0.117 s: over
    EXPECT_EQ(w.audio.looseCount(), 0u);
}
