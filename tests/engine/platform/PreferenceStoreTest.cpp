// The preference store on disk: round trips, interrupted writes and corrupt files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
}  // namespace

// Checks what the preference store leaves on disk, mostly by writing with one store or with FileIO
// and loading with another, so that answers come from the file and not from memory. What Load
// finds decides what Save may do: corrupt content and things that are no file are moved aside and
// the path is free again, while a file too large to read stays put and blocks saving. Tests that
// look at the log create their LogCapture before the call that should write to it.
TEST(PreferenceStore, RoundTripsEveryKindThroughTheFile) {
    TempDir dir{"prefs"};
    {
        // The store lives only in this block, so the one below has nothing but the file to read
        // from.
        PreferenceStore p(dir.file("prefs.json"));
        p.SetInt("graphicsQuality", 3);
        p.SetFloat("CorvidCloud_LocalPlayTime", 12.5f);
        p.SetString("corvidReview_firstLaunchDateTime", "12/23/2026 08:00:00");
        p.SetInt("Tutorial 1", -4);
        ASSERT_TRUE(p.Save());
    }
    PreferenceStore q(dir.file("prefs.json"));
    ASSERT_TRUE(q.Load());
    EXPECT_EQ(q.GetInt("graphicsQuality"), 3);
    EXPECT_FLOAT_EQ(q.GetFloat("CorvidCloud_LocalPlayTime"), 12.5f);
    EXPECT_EQ(q.GetString("corvidReview_firstLaunchDateTime"), "12/23/2026 08:00:00");
    EXPECT_EQ(q.GetInt("Tutorial 1"), -4);
    // A key that is absent gives back the caller's fallback.
    EXPECT_EQ(q.GetInt("missing", 1), 1);
    EXPECT_FALSE(q.HasKey("missing"));
    q.DeleteKey("graphicsQuality");
    EXPECT_FALSE(q.HasKey("graphicsQuality"));
    q.SetFloat("Tutorial 1", 2.0f);  // a key holds one kind at a time
    // 9 is the fallback: setting the float removed the integer -4 stored under the same key.
    EXPECT_EQ(q.GetInt("Tutorial 1", 9), 9);
}

// Saving takes two steps, a temporary file and then a rename over the real one. Stopping after the
// first must leave the real file as it was.
TEST(PreferenceStore, AWriteInterruptedBeforeTheRenameKeepsTheOldFile) {
    TempDir dir{"prefs"};
    std::string path = dir.file("prefs.json");
    PreferenceStore p(path);
    p.SetInt("HasTransferredPlayerPrefs", 0);
    ASSERT_TRUE(p.Save());
    p.SetInt("HasTransferredPlayerPrefs", 1);
    auto tmp = FileIO::WriteTemporary(path, p.Serialize());  // the process dies before the rename
    ASSERT_TRUE(tmp.has_value());
    PreferenceStore after(path);
    ASSERT_TRUE(after.Load());
    // The fallback of -1 tells a lost key from the old value, 0.
    EXPECT_EQ(after.GetInt("HasTransferredPlayerPrefs", -1), 0);
    after.SetInt("x", 1);
    EXPECT_TRUE(after.Save());  // a stale temporary file does not block the next save
}

TEST(PreferenceStore, ACorruptFileIsKeptAsideAndTheGameStartsOnDefaults) {
    TempDir dir{"prefs"};
    std::string path = dir.file("prefs.json");
    // In order: broken syntax, valid JSON whose root is not an object, a text where an integer
    // belongs, and an integer above 2147483647.
    const std::string bad[] = {"{ not json", "[1, 2]", R"({"ints": {"a": "text"}})", R"({"ints": {"a": 99999999999}})"};
    for (const auto& text : bad) {
        // Each round needs an empty folder: with an earlier .corrupt-1 still there, the check
        // below could read the previous round's text.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        ASSERT_TRUE(FileIO::WriteWholeFileAtomic(path, text));
        LogCapture logs;
        PreferenceStore p(path);
        EXPECT_FALSE(p.Load()) << text;
        EXPECT_EQ(p.GetInt("a", 5), 5);
        // The bad file has left its usual place, so the next start does not meet it again.
        EXPECT_FALSE(FileIO::Exists(path));
        auto kept = FileIO::ReadWholeFile(path + ".corrupt-1");
        ASSERT_TRUE(kept.has_value()) << text;
        EXPECT_EQ(*kept, text);
        EXPECT_TRUE(logs.Contains(LogLevel::Error, path));
    }
}

// The second text is longer than the first and must come back whole. A missing parent folder is a
// failure with a reason in error, not something the write creates, and reading an absent file
// gives an empty optional.
TEST(FileIO, AtomicWriteReplacesWholeAndReportsFailures) {
    TempDir dir{"prefs"};
    std::string path = dir.file("Save.sav");
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(path, "first"));
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(path, "second, longer"));
    EXPECT_EQ(*FileIO::ReadWholeFile(path), "second, longer");
    std::string error;
    EXPECT_FALSE(FileIO::WriteWholeFileAtomic(dir.file("no/such/folder/x"), "y", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileIO::ReadWholeFile(dir.file("absent")).has_value());
}

TEST(PreferenceStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    TempDir dir{"prefs"};
    const std::string path = dir.file("prefs.json");
    // Too large to be a preference file: it is not read, not moved and not replaced.
    const std::string big = "{\"ints\": {\"graphicsQuality\": 3}, \"pad\": \"" + std::string(2 << 20, ' ') + "\"}";
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(path, big));
    LogCapture logs;
    PreferenceStore p(path);
    EXPECT_FALSE(p.Load());
    // The file is valid JSON and says 3, so getting the fallback 1 shows that none of it was taken
    // in.
    EXPECT_EQ(p.GetInt("graphicsQuality", 1), 1);
    p.SetInt("graphicsQuality", 2);
    // The store never learnt what the file holds, so writing its own few values would destroy the
    // rest. Save refuses even though a value was set after the failed Load.
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(FileIO::ReadWholeFile(path).value_or(""), big);
    EXPECT_FALSE(FileIO::Exists(path + ".corrupt-1"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, path));
}

// A folder or a pipe where the preferences go holds no settings: it is kept aside whole, and
// the settings chosen afterwards are saved and read back.
TEST(PreferenceStore, WhatIsNoFileIsKeptAsideAndTheSettingsAreSavedAgain) {
    for (const char* what : {"folder", "pipe"}) {
        TempDir dir{"prefs"};
        const std::string path = dir.file("prefs.json");
        // create_directories also makes prefs.json itself, here as a folder with something in it.
        if (std::string(what) == "folder") fs::create_directories(dir.file("prefs.json/inside"));
        if (std::string(what) == "pipe") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        LogCapture logs;
        PreferenceStore p(path);
        EXPECT_FALSE(p.Load()) << what;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, path + ".unusable-1")) << what;
        // symlink_status looks at the entry itself without opening it, so it serves for a pipe as
        // well as for a folder.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".unusable-1"))) << what;
        p.SetInt("graphicsQuality", 2);
        // Unlike the file that is too large, the obstacle is out of the way, so saving is allowed
        // although Load failed.
        EXPECT_TRUE(p.Save()) << what;
        PreferenceStore q(path);
        EXPECT_TRUE(q.Load()) << what;
        EXPECT_EQ(q.GetInt("graphicsQuality"), 2) << what;
    }
}

TEST(PreferenceStore, NumbersOutOfRangeForTheirKindMakeTheFileCorrupt) {
    TempDir dir{"prefs"};
    const std::string path = dir.file("prefs.json");
    // 1e39 fits a double but not a float, and 1e999 fits neither. The last two are fine as numbers
    // but wrong in place: 5 where a group of keys belongs, and 2.0 where an integer does.
    for (const std::string text : {R"({"floats": {"a": 1e39}})", R"({"ints": {"a": 1e999}})", R"({"ints": 5})",
                                   R"({"ints": {"a": 2.0}})"}) {
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        ASSERT_TRUE(FileIO::WriteWholeFileAtomic(path, text));
        PreferenceStore p(path);
        EXPECT_FALSE(p.Load()) << text;
        EXPECT_TRUE(FileIO::Exists(path + ".corrupt-1")) << text;
        p.SetInt("a", 1);
        EXPECT_TRUE(p.Save()) << text;  // a file that was moved aside is replaced as usual
    }
}

// A disk that refuses every write (full, read-only): the first failure is logged in full and
// later ones ever more rarely, and the store says once that saving works again.
TEST(PreferenceStore, ASaveThatKeepsFailingIsLoggedLessAndLessAndItsRecoveryOnce) {
    TempDir dir{"prefs"};
    const std::string path = dir.file("gone/prefs.json");  // a folder that is not there
    PreferenceStore p(path);
    LogCapture log;
    for (int i = 0; i < 100; ++i) {
        // The value runs through 1, 2, 3 and round again, so every save has a change to write.
        p.SetInt("graphicsQuality", i % 3 + 1);
        const bool saved = p.Save();
        if (i > 0) {
            EXPECT_FALSE(saved) << "save " << i;
        }
    }
    int failures = 0;
    // The comparison counts as 0 or 1, so the sum is the number of matching lines.
    for (const auto& line : log.lines()) failures += line.message.find("cannot save preferences") != std::string::npos;
    EXPECT_GE(failures, 1);
    // Lines at failures 1, 2, 4, 8, 16, 32 and 64 would make seven; eight leaves room for one
    // more.
    EXPECT_LE(failures, 8) << "a hundred failed saves wrote " << failures << " lines";
    EXPECT_NE(log.lines().front().message.find(path), std::string::npos) << log.lines().front().message;

    // Creating the folder removes the cause, and the same store has to recover without being
    // loaded or rebuilt.
    fs::create_directories(dir.file("gone"));
    EXPECT_TRUE(p.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saving the preferences works again after 100 failures"));
    PreferenceStore q(path);
    ASSERT_TRUE(q.Load());
    // The value of the last failed save, set at i = 99: 99 % 3 + 1 = 1. Failed saves must not lose
    // what was set in memory.
    EXPECT_EQ(q.GetInt("graphicsQuality"), 99 % 3 + 1);
}
