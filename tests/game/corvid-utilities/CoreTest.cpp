// Log line formats, pause events and the shared sequence runner.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/corvid-utilities/core/CorvidCoroutineRunner.h"
#include "game/corvid-utilities/core/CorvidDebug.h"
#include "game/corvid-utilities/core/CorvidPauseListener.h"

using namespace CorvidUtilities::Core;

namespace {

// Passing the signature as text lets one test cover many shapes. The area is the namespace right
// after CorvidUtilities in capitals, so Social::Leaderboards gives SOCIAL. The class is the name
// before the method, without template arguments or a lambda suffix. A class directly in
// CorvidUtilities has no area, and a free function has neither part.
TEST(CorvidDebug, FormatsTheCallersAreaAndClass) {
    struct Case {
        const char* signature;
        const char* expected;
    } cases[] = {
        {"static void CorvidUtilities::CloudSave::CorvidCloud::SaveData(const std::string&, int)",
         "[CORVID] [CLOUDSAVE] (from CorvidCloud) Save succeeded."},
        {"CorvidUtilities::CloudSave::CorvidCloud::SaveData(const std::string&)::<lambda(bool)>",
         "[CORVID] [CLOUDSAVE] (from CorvidCloud) Save succeeded."},
        {"std::function<void(bool)> CorvidUtilities::Social::Leaderboards::CorvidLeaderboards::Get()",
         "[CORVID] [SOCIAL] (from CorvidLeaderboards) Save succeeded."},
        {"void Box<T>::Open() [with T = int]", "[CORVID] (from Box) Save succeeded."},
        {"void CorvidUtilities::Helper::Run()", "[CORVID] (from Helper) Save succeeded."},
        {"int main()", "[CORVID] Save succeeded."},
    };
    for (const Case& c : cases) EXPECT_EQ(CorvidDebug::FormatLogStringFor(c.signature, "Save succeeded."), c.expected) << c.signature;
}

// A class outside CorvidUtilities whose method makes the call, so the line should carry a class
// name but no area.
struct Probe {
    static std::string Line() { return CorvidDebug::FormatLogString("hello"); }
};

TEST(CorvidDebug, TheRealCallerIsNamed) {
    EXPECT_EQ(Probe::Line(), "[CORVID] (from Probe) hello");
}

TEST(CorvidDebug, ResultsReadAsSuccessOrFailureWithAReason) {
    // Echo and the development flag are global, so both are set here and put back at the end for
    // the tests that follow.
    engine::Log::SetEchoToStderr(false);
    engine::Application::isDevelopmentBuild = true;
    engine::LogCapture log;
    CorvidDebug::LogResult(true, "Save");
    CorvidDebug::LogResult(false, "Load");
    CorvidDebug::LogResult(false, "Load", "timeout");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    // Only the ending is compared, because the start names the calling class, which here is one
    // that the TEST macro generates.
    EXPECT_TRUE(log.lines()[0].message.ends_with(" Save succeeded."));
    EXPECT_EQ(log.lines()[1].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.lines()[1].message.ends_with(" Load failed.")) << log.lines()[1].message;
    EXPECT_TRUE(log.lines()[2].message.ends_with(" Load failed.Reason: timeout"));

    engine::Application::isDevelopmentBuild = false;
    CorvidDebug::Log("quiet");
    CorvidDebug::LogError("quiet");
    CorvidDebug::LogResult(false, "Load");
    // Still the three lines from before: neither the plain log, the error nor the failed result
    // added one.
    EXPECT_EQ(log.lines().size(), 3u) << "nothing is logged outside development builds";
    engine::Application::isDevelopmentBuild = true;
    engine::Log::SetEchoToStderr(true);
}

TEST(CorvidDebug, StackTraceListsFramesIndentedDeeperEachTime) {
    engine::Log::SetEchoToStderr(false);
    engine::LogCapture log;
    // Despite its name, this call writes the trace to the log as a single entry, which is where
    // the test reads it.
    CorvidDebug::FormatLogStackTraceString("where");
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& text = log.lines()[0].message;
    EXPECT_TRUE(text.starts_with("[[CORVID]] where\n----- STACK TRACE -----\n\n")) << text;
    EXPECT_TRUE(text.ends_with("\n--- END STACK TRACE ---"));
    EXPECT_NE(text.find("\n\n\t"), std::string::npos) << "the second frame is indented once";
    EXPECT_EQ(text.find("FormatLogStackTraceString"), std::string::npos) << "the trace starts at the caller";
    engine::Log::SetEchoToStderr(true);
}

TEST(CorvidEvent, HandlersCanLeaveDuringARaise) {
    CorvidEvent<int> event;
    std::vector<int> seen;
    // Declared ahead of the first handler, which captures it by reference. The real id is filled
    // in by the second Subscribe, before any raise.
    int second = 0;
    int first = event.Subscribe([&](int v) {
        seen.push_back(v);
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](int v) { seen.push_back(v * 10); });
    event.Raise(1);  // the raise keeps the list it started with
    event.Raise(2);
    // Raise(1) runs the first handler, which pushes 1 and removes the second, yet the second still
    // runs and pushes 10. Raise(2) reaches only the first and pushes 2, and removing the same id
    // again does no harm.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    event.Unsubscribe(first);
    EXPECT_TRUE(event.empty());
}

TEST(CorvidPauseListener, PauseAndResumeRaiseOnceEach) {
    engine::Runtime rt;
    rt.RegisterScene("a", [](engine::Runtime& r) { r.CreateObject("thing"); });
    rt.RegisterScene("b", [](engine::Runtime&) {});
    std::vector<std::string> events;
    // Subscribed before InitializeOnLoad only to show that it gets dropped. The handler is added
    // again afterwards, and a surviving first one would make "paused" appear twice.
    CorvidPauseListener::ApplicationPaused.Subscribe([&] { events.push_back("paused"); });
    CorvidPauseListener::InitializeOnLoad(rt);
    EXPECT_TRUE(CorvidPauseListener::ApplicationPaused.empty()) << "start-up drops old subscribers";
    CorvidPauseListener::ApplicationPaused.Subscribe([&] { events.push_back("paused"); });
    CorvidPauseListener::ApplicationUnpaused.Subscribe([&] { events.push_back("unpaused"); });
    EXPECT_EQ(rt.Find("CorvidPauseListener"), nullptr) << "made once the first scene has loaded";
    ASSERT_TRUE(rt.LoadSceneNow("a"));
    ASSERT_TRUE(rt.LoadSceneNow("b"));
    ASSERT_NE(rt.Find("CorvidPauseListener"), nullptr) << "kept across scene changes";
    // The second scene load must not add another listener, since two would raise each event twice.
    EXPECT_EQ(rt.FindObjectsOfType<CorvidPauseListener>().size(), 1u);
    rt.SetApplicationPaused(true);
    rt.SetApplicationPaused(false);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "unpaused"}));
    // The events are static and their handlers refer to the local list, so they are cleared before
    // it goes out of scope.
    CorvidPauseListener::ApplicationPaused.Clear();
    CorvidPauseListener::ApplicationUnpaused.Clear();
}

TEST(CorvidCoroutineRunner, OneRunnerThatOutlivesScenesAndIsRemadeWhenDestroyed) {
    engine::Runtime rt;
    rt.RegisterScene("a", [](engine::Runtime&) {});
    rt.RegisterScene("b", [](engine::Runtime&) {});
    ASSERT_TRUE(rt.LoadSceneNow("a"));
    CorvidCoroutineRunner& first = CorvidCoroutineRunner::Instance();
    EXPECT_EQ(&first, &CorvidCoroutineRunner::Instance());
    EXPECT_EQ(first.gameObject().name, "CoroutineRunner");
    ASSERT_TRUE(rt.LoadSceneNow("b"));
    ASSERT_NE(rt.Find("CoroutineRunner"), nullptr);
    EXPECT_EQ(&first, &CorvidCoroutineRunner::Instance());

    bool ran = false;
    // The flag is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in the temporary lambda, which is gone by the time the sequence
    // resumes on a later frame.
    first.StartSequence("wait", [](bool* flag) -> engine::Sequence {
        co_await engine::NextFrame();
        *flag = true;
    }(&ran));
    rt.RunFrames(2);
    EXPECT_TRUE(ran);

    rt.Destroy(&first.gameObject());
    // The frame lets the destruction take effect before the lookup. From here on first refers to a
    // destroyed object, so the checks use only second.
    rt.RunFrames(1);
    EXPECT_EQ(rt.Find("CoroutineRunner"), nullptr);
    // Asking for the instance again must notice that the old runner is gone and create a new
    // object rather than return the stale one.
    CorvidCoroutineRunner& second = CorvidCoroutineRunner::Instance();
    EXPECT_FALSE(second.isDestroyed());
    EXPECT_NE(rt.Find("CoroutineRunner"), nullptr);
}

}  // namespace
