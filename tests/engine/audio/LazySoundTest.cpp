// Recipe sounds are made when first heard: until then their length is known but no samples
// exist, and the silent back end keeps time on the length alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Writes sound recipes into a temporary folder and loads them through the library, to see what
// happens at loading and what waits until samples are asked for. A good recipe gives its length at
// once and its samples on the first call for data, while a bad one gives no clip and an error that
// names its file. The tests write their files before they make the library that reads them. The
// folder is deleted with the object, so it has to outlive the library's use of it.
struct SoundsFolder {
    // The name is built from the running test, so the object must be made inside a test body,
    // where current_test_info is not null. The test's name keeps two tests of one run out of each
    // other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("lazy-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SoundsFolder() { std::filesystem::create_directories(dir); }
    ~SoundsFolder() { std::filesystem::remove_all(dir); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // when Write returns.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / (name + ".json")) << text; }
};

// 0.7531 s at 11025 samples a second is about 8302.9 samples, so the length told beforehand and
// the samples made later must round alike. The noise layer would show up any difference between
// two renderings.
constexpr const char* kBeep = R"({"seconds": 0.7531, "rate": 11025, "loop": true,
    "layers": [{"frequency": 330, "envelope": {"attack": 0.01, "release": 0.2}}, {"source": "noise", "color": "pink", "gain": 0.2}]})";

}  // namespace

TEST(LazySound, ARecipeClipKnowsItsLengthAndMakesTheSameSamplesWhenAsked) {
    SoundsFolder folder;
    folder.Write("beep", kBeep);
    SoundLibrary sounds(folder.dir.string());
    auto clip = sounds.Get("beep");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->made());
    std::string error;
    // Made at once from the same text, as the measure for the clip that is still unmade.
    auto now = AudioSynth::Render("beep", kBeep, error);
    ASSERT_TRUE(now) << error;
    EXPECT_EQ(clip->samples(), now->samples());
    EXPECT_EQ(clip->length(), now->length());
    EXPECT_EQ(clip->frequency, now->frequency);
    EXPECT_FALSE(clip->made()) << "asking for the length makes nothing";
    // The call to data is what makes the samples, so the checks on an unmade clip have to come
    // before it.
    EXPECT_EQ(clip->data(), now->data());
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(clip->samples(), now->samples());
}

TEST(LazySound, TheSilentBackEndPlaysARecipeToItsEndWithoutMakingIt) {
    Application::isHeadless = true;
    SoundsFolder folder;
    folder.Write("beep", R"({"seconds": 0.5, "layers": [{"frequency": 440}]})");
    {
        // The inner block ends the runtime before the headless flag is cleared below it.
        Runtime rt;
        auto& audio = rt.Service<AudioSystem>();
        ASSERT_STREQ(audio.backend().name(), "null");
        SoundLibrary sounds(folder.dir.string());
        auto* source = rt.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = sounds.Get("beep");
        ASSERT_TRUE(source->clip);
        source->Play();
        rt.RunFrames(15);  // 0.25 s
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
        rt.RunFrames(15);
        EXPECT_FALSE(source->isPlaying()) << "a half-second clip ends after half a second";
        // Asked after the clip has played to its end, so neither starting, timing nor ending it
        // may have called for samples.
        EXPECT_FALSE(source->clip->made());
    }
    Application::isHeadless = false;
}

TEST(LazySound, BadRecipesFailWhenLoadedNotWhenFirstPlayed) {
    SoundsFolder folder;
    // The names become file names and also say which part is wrong. In the note case a good note
    // comes first, so checking has to go on past it.
    const std::pair<const char*, const char*> bad[] = {
        {"wave", R"({"layers": [{"source": "tone", "wave": "sqaure"}]})"},
        {"colour", R"({"layers": [{"source": "noise", "color": "purple"}]})"},
        {"source", R"({"layers": [{"source": "drum", "start": 0.9, "length": 0.01}]})"},
        {"note", R"({"layers": [{"notes": "C4 H2"}]})"},
        {"gain", R"({"layers": [{"gain": "loud"}]})"},
        {"seconds", R"({"seconds": 500, "layers": [{}]})"},
    };
    for (const auto& [name, recipe] : bad) folder.Write(name, recipe);
    SoundLibrary sounds(folder.dir.string());
    for (const auto& [name, recipe] : bad) EXPECT_FALSE(sounds.Get(name)) << name;
}

// Checked at start: a damaged recipe is said then, by its file, even if it is never played.
TEST(LazySound, CheckingTheFolderNamesEveryDamagedSoundAtOnce) {
    SoundsFolder folder;
    folder.Write("beep", kBeep);
    folder.Write("empty", "");
    // The first 40 characters end inside the key "loop", before its closing quote, so the JSON
    // breaks off in the middle of a string.
    folder.Write("cut", std::string(kBeep).substr(0, 40));
    LogCapture log;
    // Keeps the expected errors out of the test's output while the capture still receives them.
    // The echo is turned on again as soon as the check is done.
    Log::SetEchoToStderr(false);
    SoundLibrary sounds(folder.dir.string());
    EXPECT_EQ(sounds.CheckAll(), 2);
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (folder.dir / "empty.json").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, (folder.dir / "cut.json").string()));
    // Searches whole messages, paths included, so neither this test's name nor its folder may
    // contain the word.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "beep"));
    ASSERT_TRUE(sounds.Get("beep"));
    EXPECT_FALSE(sounds.Get("beep")->made()) << "checking makes no samples";
}

// A sound that cannot be used is said in one line that names its file once, then the fault.
TEST(LazySound, AnUnusableSoundIsNamedOnceWithItsFault) {
    SoundsFolder folder;
    folder.Write("cut", std::string(kBeep).substr(0, 40));
    folder.Write("typo", R"({"layers": [{"source": "tone", "wave": "sqaure"}]})");
    // A directory whose name ends like a recipe's: the path exists but there is no file to read.
    std::filesystem::create_directories(folder.dir / "folder.json");
    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"cut", "not valid JSON"},
        {"typo", "unknown wave \"sqaure\""},
        {"folder", "not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Log::SetEchoToStderr(false);
        // A new library and a new capture for each case, so the single error counted below belongs
        // to this sound alone.
        SoundLibrary sounds(folder.dir.string());
        EXPECT_FALSE(sounds.Get(c.name));
        Log::SetEchoToStderr(true);
        const std::string file = (folder.dir / (std::string(c.name) + ".json")).string();
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        std::string message;
        for (const auto& line : log.lines())
            if (line.level == LogLevel::Error) message = line.message;
        const size_t first = message.find(file);
        ASSERT_NE(first, std::string::npos) << message;
        // Searching from one character past the first match finds a second mention if there is
        // one.
        EXPECT_EQ(message.find(file, first + 1), std::string::npos) << "the file is named twice: " << message;
        EXPECT_EQ(message.find(std::string(c.name) + ": "), std::string::npos) << "nor by its bare name: " << message;
        EXPECT_GT(message.find(c.fault), first) << message;
        // Needed beside the line above: npos is the largest size_t, so a fault that is missing
        // would pass as coming after the file.
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}
