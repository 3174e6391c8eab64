// The bindings file is read through the bounded reader: bad text gives a message, never an abort.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputBindings.h"

using namespace engine;

TEST(InputBindings, RefusesHostileFilesWithAShortMessage) {
    std::string error;
    // A well-formed file passes first, so the refusals below come from their contents and not from
    // the shape of the test.
    ASSERT_TRUE(InputBindings::Parse(R"({"buttons": {"Pump": {"keys": "Space"}}})", error)) << error;
    // 1e999 is too large for a double, and 100,000 nested braces would exhaust the stack of a
    // reader that recursed without a limit.
    for (const std::string& text : {std::string(R"({"axes": {"Rotate": {"deadZone": 1e999}}})"),
                                    "{\"buttons\": " + std::string(100000, '{') + "}",
                                    std::string(R"({"buttons": {"Pump": {"keys": [3]}}})"),
                                    std::string(R"({"axes": {"Rotate": {"scale": "large"}}})"),
                                    std::string(""), std::string("[1, 2]"), std::string("\"buttons\"")}) {
        // Cleared each round, so every text has to produce its own message.
        error.clear();
        EXPECT_FALSE(InputBindings::Parse(text, error)) << text.substr(0, 60);
        EXPECT_FALSE(error.empty());
        // The limit keeps a message from echoing a huge file back.
        EXPECT_LT(error.size(), 300u) << error;
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}
