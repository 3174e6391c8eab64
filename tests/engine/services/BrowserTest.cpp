// Opening web pages: only http and https, and never from a headless run.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Browser.h"

using namespace engine;

namespace {
// Puts a recorder in place of the function that opens pages, so a test sees the addresses and no
// browser starts. The recorder captures this, so the spy must live as long as it is installed. The
// destructor removes it and clears the headless flag, because both are static and would carry over
// into later tests.
struct OpenerSpy {
    std::vector<std::string> opened;
    OpenerSpy() {
        Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~OpenerSpy() {
        Browser::SetOpener(nullptr);
        Application::isHeadless = false;
    }
};
}  // namespace

TEST(Browser, OnlyWebAddressesAreOpened) {
    OpenerSpy spy;
    Application::isHeadless = false;
    // A scheme in capitals, a port, a query and a fragment are accepted. Other schemes, a missing
    // host, a missing scheme, and a space or line break are refused.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/credits", true},
        {"HTTP://example.com", true},
        {"http://example.com:8080/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"", false},
        {"https://", false},
        {"http:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"example.com", false},
    };
    for (const Case& c : cases) {
        // One spy serves all the cases, so its record is emptied before each.
        spy.opened.clear();
        LogCapture log;
        EXPECT_EQ(Browser::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(spy.opened.size(), c.opens ? 1u : 0u) << c.url;
        if (!c.opens) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a web address")) << c.url;
        }
    }
}

TEST(Browser, HeadlessLogsTheAddressAndOpensNothing) {
    OpenerSpy spy;
    Application::isHeadless = true;
    LogCapture log;
    // A headless call reports success although nothing opens, so the caller takes its normal path.
    EXPECT_TRUE(Browser::OpenURL("https://example.com/store"));
    EXPECT_TRUE(spy.opened.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "https://example.com/store"));
}

TEST(Browser, AFailedOpenIsReported) {
    OpenerSpy spy;
    // Replaces the spy's recorder. The spy is still needed for the cleanup in its destructor.
    Browser::SetOpener([](const std::string&) { return false; });
    Application::isHeadless = false;
    EXPECT_FALSE(Browser::OpenURL("https://example.com"));
}
