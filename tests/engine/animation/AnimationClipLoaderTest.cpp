// Clip files are read through the bounded reader: numbers must fit a float, nesting is limited.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimationClipLoader.h"

using namespace engine;

// Feeds AnimationClipLoader::Parse one good clip and then several it must refuse, checking each
// time that the error text names the cause and stays short.
TEST(AnimationClipLoader, RefusesNumbersPastFloatRangeAndHostileNesting) {
    std::string error;
    ASSERT_TRUE(AnimationClipLoader::Parse(R"({"name": "pedal", "length": 0.8})", &error)) << error;
    struct Case {
        std::string text;
        const char* mention;
    };
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the error can name the
    // field. 1e999 is too large even for a double.
    const Case cases[] = {
        {R"({"name": "pedal", "length": 1e39})", "\"length\" must be a finite number within float range"},
        {R"({"name": "pedal", "curves": [{"path": "a", "position": [[0, 1e39, 0, 0]]}]})", "curves[0] position[0] x"},
        {R"({"name": "pedal", "length": 1e999})", "out of range"},
        {"{\"name\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(AnimationClipLoader::Parse(c.text, &error)) << c.mention;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        // The nested input is over 200,000 characters long, so a message that echoed it would fail
        // here.
        EXPECT_LT(error.size(), 300u);
    }
}
