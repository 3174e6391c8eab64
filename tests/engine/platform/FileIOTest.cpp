// Whole-file reads that refuse what is not a bounded regular file, atomic writes that two games
// on one folder can share, writes through symbolic links, and bad files moved aside for good.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct FileIOTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dirtline-fileio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Put(const std::string& name, const std::string& bytes) const {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::set<std::string> Names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    // The id of a process that has ended.
    static pid_t DeadPid() {
        pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }
};

TEST_F(FileIOTest, ReadsRefuseWhatIsNotABoundedRegularFile) {
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero-link");
    struct Case {
        std::string path;
        std::size_t limit;
        const char* fault;
    };
    const Case refused[] = {
        {dir.string(), 1000, "a folder"},
        {"/dev/zero", 1000, "a device"},
        {(dir / "zero-link").string(), 1000, "a device"},
        {fifo, 1000, "a pipe"},
        {Put("big.txt", std::string(101, 'x')), 100, "larger than the 100 bytes"},
        {(dir / "missing.txt").string(), 1000, "No such file"},
    };
    for (const Case& c : refused) {
        std::string error;
        EXPECT_FALSE(FileIO::ReadWholeFile(c.path, c.limit, &error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    EXPECT_EQ(FileIO::ReadWholeFile(Put("exact.txt", std::string(100, 'y')), 100).value_or(""), std::string(100, 'y'));
    EXPECT_EQ(FileIO::ReadWholeFile(Put("empty.txt", "")).value_or("?"), "");
    // The short form keeps a limit of its own.
    std::string error;
    EXPECT_FALSE(FileIO::ReadWholeFile("/dev/zero", &error));
}

TEST_F(FileIOTest, TwoProcessesSavingOneFileNeverFailEachOther) {
    const std::string path = (dir / "Save.sav").string();
    auto writeMany = [&](const std::string& who) {
        int failures = 0;
        for (int i = 0; i < 200; ++i)
            if (!FileIO::WriteWholeFileAtomic(path, "{\"from\": \"" + who + "\", \"n\": " + std::to_string(i) + "}\n"))
                ++failures;
        return failures;
    };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(writeMany("child") == 0 ? 0 : 1);
    const int failures = writeMany("parent");
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's writes failed";
    const std::string last = FileIO::ReadWholeFile(path).value_or("");
    EXPECT_NE(last.find("\"n\": 199"), std::string::npos) << last;
    EXPECT_EQ(Names(), std::set<std::string>{"Save.sav"}) << "no temporary file is left behind";
}

TEST_F(FileIOTest, OpeningTheDataFolderClearsTemporariesOfGoneProcessesAndOldOnes) {
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(::getpid());
    Put("Save.sav", "{}");
    Put("Save.sav.tmp-" + dead + "-4", "half");        // its writer was killed
    Put("prefs.json.tmp-" + self + "-9", "in flight");  // a write of a running game
    Put("prefs.json.tmp-1-2", "old");                   // a running id, but far too old to be a write
    Put("Save.sav.tmp", "old plain name");
    Put("other.tmp", "a fresh plain name");
    Put("notes.tmp-x-1", "not one of ours");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(dir / "prefs.json.tmp-1-2", old);
    fs::last_write_time(dir / "Save.sav.tmp", old);

    ASSERT_TRUE(DataFolder::Prepare(dir.string()));
    EXPECT_EQ(Names(), (std::set<std::string>{"Save.sav", "prefs.json.tmp-" + self + "-9", "other.tmp", "notes.tmp-x-1"}));
}

TEST_F(FileIOTest, AWriteGoesThroughSymbolicLinksAndKeepsThem) {
    fs::create_directories(dir / "real");
    const std::string target = Put("real/Save.sav", "old");
    const std::string link = (dir / "Save.sav").string();
    fs::create_symlink("real/Save.sav", link);  // relative to the link's folder

    std::string error;
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(link, "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept";
    EXPECT_EQ(FileIO::ReadWholeFile(target).value_or(""), "new");
    EXPECT_EQ(Names(), (std::set<std::string>{"Save.sav", "real"}));

    // A bad file behind the link is moved aside where it lies; the next save puts the file back.
    auto aside = FileIO::MoveAside(link, "corrupt");
    ASSERT_TRUE(aside);
    EXPECT_EQ(fs::path(*aside).parent_path(), fs::path(target).parent_path());
    EXPECT_EQ(FileIO::ReadWholeFile(*aside).value_or(""), "new");
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(link, "after", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileIO::ReadWholeFile(target).value_or(""), "after");

    // Links that go round in a loop are refused and nothing is replaced.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_FALSE(FileIO::WriteWholeFileAtomic((dir / "loop-a").string(), "x", &error));
    EXPECT_NE(error.find("loop"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

// A save file that is a link to a device, a pipe or a folder somewhere else: the link goes aside
// and a fresh file takes its place, and what it led to is neither renamed nor written over. A
// pipe named directly is refused too.
TEST_F(FileIOTest, WhatIsNotAFileIsNeverReplacedAndALinkToItIsMovedItself) {
    fs::create_directories(dir / "elsewhere" / "folder");
    const std::string fifo = (dir / "elsewhere" / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // (No device here: a fault would rename a real one.)
    const std::string targets[] = {fifo, (dir / "elsewhere" / "folder").string()};
    for (const std::string& target : targets) {
        const std::string link = (dir / "Save.sav").string();
        fs::remove(link);
        fs::create_symlink(target, link);
        const auto before = fs::status(target).type();

        std::string error;
        EXPECT_FALSE(FileIO::WriteWholeFileAtomic(link, "progress", &error)) << target;
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_EQ(fs::status(target).type(), before) << target << " was replaced";

        auto aside = FileIO::MoveAside(link, "unreadable", &error);
        ASSERT_TRUE(aside) << error;
        EXPECT_EQ(fs::path(*aside).parent_path(), dir) << "the link is moved where it is";
        EXPECT_TRUE(fs::is_symlink(*aside));
        EXPECT_EQ(fs::status(target).type(), before) << target << " was moved";
        ASSERT_TRUE(FileIO::WriteWholeFileAtomic(link, "progress", &error)) << error;
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_EQ(FileIO::ReadWholeFile(link).value_or(""), "progress");
        fs::remove(*aside);
    }
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere" / "folder")) << "no temporary was left in the folder linked to";

    // Named directly, as a report sent to a pipe: refused, and the pipe stays a pipe.
    std::string error;
    EXPECT_FALSE(FileIO::WriteWholeFileAtomic(fifo, "report", &error));
    EXPECT_NE(error.find("a pipe"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), (std::set<std::string>{"elsewhere", "Save.sav"})) << "a temporary was left behind";
}

// Only a file, a link to one, or nothing at all is a place a file can be kept.
TEST_F(FileIOTest, TellsWhatStandsWhereAFileShouldBe) {
    const std::string file = Put("file", "bytes");
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    fs::create_symlink(file, dir / "to-file");
    fs::create_symlink(fifo, dir / "to-pipe");
    fs::create_symlink(dir / "missing", dir / "to-nothing");
    const struct {
        const char* name;
        bool noFile;
    } cases[] = {{"file", false},   {"to-file", false}, {"missing", false},   {"pipe", true},
                 {"folder", true},  {"to-pipe", true},  {"to-nothing", true}};
    for (const auto& c : cases) EXPECT_EQ(FileIO::HoldsNoFile((dir / c.name).string()), c.noFile) << c.name;
}

TEST_F(FileIOTest, MovingAsideNeverRunsOutOfNamesAndKeepsTheNewestCopies) {
    const std::string path = Put("Save.sav", "broken 1000");
    for (int n = 1; n <= 999; ++n) Put("Save.sav.unreadable-" + std::to_string(n), "broken " + std::to_string(n));
    Put("Save.sav.corrupt-3", "another label");

    auto aside = FileIO::MoveAside(path, "unreadable");
    ASSERT_TRUE(aside);
    EXPECT_EQ(*aside, path + ".unreadable-1000");
    EXPECT_FALSE(fs::exists(path));
    std::set<std::string> expected{"Save.sav.corrupt-3"};
    for (int n = 991; n <= 1000; ++n) expected.insert("Save.sav.unreadable-" + std::to_string(n));
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(FileIO::ReadWholeFile(*aside).value_or(""), "broken 1000");

    // Numbers follow the highest copy, so the newest is always the last one.
    Put("Save.sav", "next");
    EXPECT_EQ(FileIO::MoveAside(path, "corrupt").value_or(""), path + ".corrupt-4");
    EXPECT_FALSE(FileIO::MoveAside((dir / "missing").string(), "bad"));
}

}  // namespace
