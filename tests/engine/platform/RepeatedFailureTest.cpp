// A failure that repeats every frame: tries back off, the log keeps the first failure in full
// and then only a line at the 2nd, 4th, 8th, ... failure in a row, and a success starts over.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/RepeatedFailure.h"

using namespace engine;

namespace {

TEST(RepeatedFailure, TriesBackOffUpToTheLongestWait) {
    RepeatedFailure saves("Test", 8);
    std::vector<int> tries;
    for (int frame = 0; frame < 60; ++frame)
        if (saves.Due()) {
            tries.push_back(frame);
            saves.Failed();
        }
    // Waits of 0, 1, 3, 7 frames between tries, then every 8th frame.
    EXPECT_EQ(tries, (std::vector<int>{0, 1, 3, 7, 15, 23, 31, 39, 47, 55}));
    saves.Succeeded();
    EXPECT_TRUE(saves.Due()) << "a success tries again at once";
    EXPECT_EQ(saves.failuresInARow(), 0);
}

TEST(RepeatedFailure, TheLogKeepsTheFirstFailureAndThenGrowingGaps) {
    Log::SetEchoToStderr(false);
    LogCapture log;
    RepeatedFailure saves("PlayerPrefs");
    int logged = 0;
    for (int i = 0; i < 1000; ++i) logged += saves.Failed("cannot save preferences: disk full") ? 1 : 0;
    EXPECT_EQ(logged, 10);  // failures 1, 2, 4, ..., 512
    ASSERT_EQ(log.lines().size(), 10u);
    EXPECT_EQ(log.lines()[0].message, "cannot save preferences: disk full");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[9].message.find("512 failures in a row"), std::string::npos) << log.lines()[9].message;

    saves.Succeeded("saving the preferences");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "works again after 1000 failures"));
    EXPECT_TRUE(saves.Failed("cannot save preferences: disk full again")) << "a new run of failures is logged at once";
    EXPECT_EQ(log.lines().back().message, "cannot save preferences: disk full again");
    Log::SetEchoToStderr(true);
}

}  // namespace
