// Reading lesson files: what a tutorial scene refuses, and how it says so.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/TutorialScene.h"

namespace dirtline {
namespace {

// The well-formed lesson is parsed first, so the refusals below come from the one thing each bad
// text changes and not from the common layout.
TEST(TutorialFile, RefusesNumbersThatDoNotFitAndHostileNesting) {
    const std::string good = R"({"volumes": [{"kind": "pump", "position": [4, 0.5], "size": [1, 2]}]})";
    std::string error;
    auto lesson = ParseTutorial(good, "tutorials/tutorial_1.json", error);
    ASSERT_TRUE(lesson) << error;
    EXPECT_EQ(lesson->volumes.at(0).box.position, glm::vec2(4.0f, 0.5f));

    struct Case {
        std::string text;
        const char* mention;
    };
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the narrowing
    // must be caught and reported with the JSON path. 1e999 overflows a double too. The 100000
    // nested arrays must end in an error instead of exhausting the stack.
    const Case cases[] = {
        {R"({"volumes": [{"kind": "pump", "position": [1e39, 0.5], "size": [1, 2]}]})", "$.volumes[0].position[0]"},
        {R"({"volumes": [{"kind": "pump", "position": [4, 0.5], "size": [1, 2], "depth": 1e39}]})",
         "$.volumes[0].depth"},
        {R"({"volumes": [{"kind": "pump", "position": [1e999, 0.5], "size": [1, 2]}]})", "out of range"},
        {"{\"volumes\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseTutorial(c.text, "tutorials/bad.json", error)) << c.mention;
        // rfind from position 0 can match only there, so a result of 0 means the message starts
        // with the file name.
        EXPECT_EQ(error.rfind("tutorials/bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace dirtline
