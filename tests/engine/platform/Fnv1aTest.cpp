// The shared file fingerprint: FNV-1a's published values, and another basis where a format asks.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Fnv1a.h"

namespace {

TEST(Fnv1a64, GivesTheAlgorithmsPublishedValuesAndStartsFromTheBasisGiven) {
    EXPECT_EQ(engine::Fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(engine::Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(engine::Fnv1a64("foobar"), 0x85944171f73967e8ull);
    EXPECT_EQ(engine::Fnv1a64("", 7), 7u);
    // Every byte counts as unsigned, zero bytes included.
    EXPECT_EQ(engine::Fnv1a64(std::string("\0\xff", 2), 7), 0x0016ff000012dd2eull);
}

}  // namespace
