// Writes taken off the main loop: they land in order and whole, reads see them before they
// land, failures come back, and completions are answered on the main loop only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {


std::string OnDisk(const std::string& path) {
    BackgroundWriter::Use(nullptr);  // past any queued bytes, to the file itself
    return FileIO::ReadWholeFile(path).value_or("<missing>");
}

// Waits (without answering completions) until the worker has landed everything queued.
void WaitUntilLanded(const BackgroundWriter& writer) {
    while (writer.queued() > 0) std::this_thread::yield();
}

struct Installed {
    BackgroundWriter writer{BackgroundWriter::Mode::Background};
    Installed() { BackgroundWriter::Use(&writer); }
    ~Installed() { BackgroundWriter::Use(nullptr); }
};

}  // namespace

TEST(BackgroundWriter, WritesLandInOrderAndReadsSeeTheNewestQueuedBytes) {
    TempDir dir{"writer"};
    const std::string a = dir.file("a.json"), b = dir.file("b.json");
    Installed installed;
    std::vector<std::string> answered;
    for (int i = 1; i <= 50; ++i) {
        const std::string text = "{\"n\": " + std::to_string(i) + "}";
        installed.writer.Write(a, text, [&answered, i](bool ok, const std::string&) {
            answered.push_back((ok ? "a" : "failed a") + std::to_string(i));
        });
        // Every way of reading sees what was just queued, landed or not.
        EXPECT_EQ(FileIO::ReadWholeFile(a).value_or("<missing>"), text);
        EXPECT_TRUE(FileIO::Exists(a));
        auto json = JsonReader::ReadFile(a, SaveFileLimits);
        ASSERT_TRUE(json);
        EXPECT_EQ(json.document.at("n"), i);
    }
    installed.writer.Write(b, "last", [&answered](bool ok, const std::string&) { answered.push_back(ok ? "b" : "failed b"); });
    installed.writer.Flush();
    EXPECT_EQ(installed.writer.queued(), 0u);
    ASSERT_EQ(answered.size(), 51u);
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(answered[static_cast<size_t>(i - 1)], "a" + std::to_string(i));
    EXPECT_EQ(answered.back(), "b");
    EXPECT_EQ(OnDisk(a), "{\"n\": 50}");
    EXPECT_EQ(OnDisk(b), "last");
    // Nothing but the two files: no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
}

TEST(BackgroundWriter, CompletionsWaitForTheMainLoop) {
    TempDir dir{"writer"};
    BackgroundWriter writer(BackgroundWriter::Mode::Background);
    int answered = 0;
    writer.Write(dir.file("a"), "x", [&](bool ok, const std::string&) { answered += ok ? 1 : 100; });
    WaitUntilLanded(writer);
    EXPECT_EQ(answered, 0);  // landed, but not answered from the worker
    EXPECT_EQ(writer.DeliverCompleted(), 1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(writer.DeliverCompleted(), 0);
}

TEST(BackgroundWriter, FailuresAreAnsweredWithTheFileAndTheFault) {
    Log::SetEchoToStderr(false);
    for (auto mode : {BackgroundWriter::Mode::Synchronous, BackgroundWriter::Mode::Background}) {
        SCOPED_TRACE(mode == BackgroundWriter::Mode::Synchronous ? "synchronous" : "background");
        TempDir dir{"writer"};
        const std::string bad = dir.file("no-such-folder/Save.sav");
        BackgroundWriter writer(mode);
        std::vector<std::pair<bool, std::string>> answers;
        auto record = [&](bool ok, const std::string& error) { answers.emplace_back(ok, error); };
        writer.Write(bad, "x", record);
        writer.Write(dir.file("good"), "y", record);  // a failure does not hold back what follows
        if (mode == BackgroundWriter::Mode::Synchronous) {
            EXPECT_EQ(answers.size(), 2u);  // before Write returned
        }
        writer.Flush();
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_FALSE(answers[0].first);
        EXPECT_NE(answers[0].second.find(bad), std::string::npos) << answers[0].second;
        EXPECT_TRUE(answers[1].first);
        EXPECT_FALSE(fs::exists(bad));
    }
    Log::SetEchoToStderr(true);
}

TEST(BackgroundWriter, FlushLandsWritesQueuedByCompletionsAndGoingAwayLandsTheRest) {
    TempDir dir{"writer"};
    bool secondAnswered = false;
    {
        BackgroundWriter writer(BackgroundWriter::Mode::Background);
        writer.Write(dir.file("first"), "1", [&](bool, const std::string&) {
            writer.Write(dir.file("second"), "2", [&](bool ok, const std::string&) { secondAnswered = ok; });
        });
        writer.Flush();
        EXPECT_TRUE(secondAnswered);
        EXPECT_EQ(OnDisk(dir.file("second")), "2");
        writer.Write(dir.file("third"), "3");
    }
    EXPECT_EQ(OnDisk(dir.file("third")), "3");
}

TEST(BackgroundWriter, PreferenceSaveFailureComesBackAtTheNextSave) {
    TempDir dir{"writer"};
    Installed installed;
    PreferenceStore prefs(dir.file("missing-folder/prefs.json"));
    prefs.SetInt("volume", 3);
    {
        LogCapture log;
        EXPECT_TRUE(prefs.Save());  // queued; nothing has failed yet
        EXPECT_FALSE(prefs.dirty());
        installed.writer.Flush();
        EXPECT_TRUE(log.Contains(LogLevel::Error, dir.file("missing-folder")));
    }
    EXPECT_TRUE(prefs.dirty());  // the changes are unsaved again
    LogCapture log;
    EXPECT_FALSE(prefs.Save());  // queued again, and the caller hears the writes fail
    installed.writer.Flush();    // that retry fails too
    EXPECT_TRUE(prefs.dirty());
    fs::create_directories(dir.path / "missing-folder");
    EXPECT_FALSE(prefs.Save());  // the last write answered failed; this one lands
    installed.writer.Flush();
    EXPECT_FALSE(prefs.dirty());
    prefs.SetInt("volume", 4);
    EXPECT_TRUE(prefs.Save()) << "a write has landed since";
    installed.writer.Flush();
    PreferenceStore reread(dir.file("missing-folder/prefs.json"));
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt("volume"), 4);
}
