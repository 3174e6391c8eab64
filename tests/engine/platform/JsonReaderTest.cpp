// The bounded JSON reader: what it refuses, how it says so, and the range checks of numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"

#include "TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {


// Exercises the bounded JSON reader from three sides: text handed to Parse, files handed to
// ReadFile, and single values handed to the number checks and descriptions. Results carry a fault,
// a message and a document, and the tests read the message or the document depending on whether
// the result tests true. Nested builds balanced brackets, so its argument is exactly the depth
// reached; the tests use it on both sides of the limit of 64.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(JsonReader, RefusesBadDocumentsWithAShortMessageNamingTheFile) {
    // Far longer than the 300 characters a message may have, so a message that echoed the token
    // would fail the size check below.
    const std::string longString(5000, 'x');
    struct Case {
        const char* label;
        std::string text;
        const char* fault;  // part of the message
    };
    const Case cases[] = {
        {"number past double range", R"({"IntValues":{"TotalProgress":1e999}})", "out of range"},
        {"400-digit integer", "{\"a\":" + std::string(400, '9') + "}", "out of range"},
        {"nesting of 100000", Nested(100000), "nested deeper than 64"},
        {"nesting one past the limit", Nested(65), "nested deeper than 64"},
        {"not JSON", "{ not json", "not valid JSON"},
        {"a long bad token", "[\"" + longString + "\" x]", "not valid JSON"},
    };
    for (const Case& c : cases) {
        auto r = JsonReader::Parse(c.text, "Save.sav", SaveFileLimits);
        EXPECT_FALSE(r) << c.label;
        EXPECT_EQ(r.fault, JsonReader::Fault::Invalid) << c.label;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file name and the root path.
        EXPECT_EQ(r.error.rfind("Save.sav: $: ", 0), 0u) << c.label << ": " << r.error;
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << c.label << ": " << r.error;
        // The message never carries the input itself.
        EXPECT_LT(r.error.size(), 300u) << c.label;
    }
}

// Depth 64 passes here and 65 is refused above, which pins the limit to the exact level.
TEST(JsonReader, AcceptsNestingUpToTheLimit) {
    auto r = JsonReader::Parse(Nested(64), "deep.json", SaveFileLimits);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.document.is_array());
    // The outer object is level 1, b's object 2, the array 3 and the object holding c 4. A null
    // adds no level, so this fits the limit of 4.
    auto doc = JsonReader::Parse(R"({"a":{"b":[1,2,{"c":null}]}})", "doc.json", JsonLimits{1000, 4});
    EXPECT_TRUE(doc) << doc.error;
    // The empty array in place of null opens a fifth level, even with nothing in it.
    EXPECT_FALSE(JsonReader::Parse(R"({"a":{"b":[1,2,{"c":[]}]}})", "doc.json", JsonLimits{1000, 4}));
}

TEST(JsonReader, RefusesWhatIsNotASmallPlainFile) {
    TempDir dir{"json"};
    const JsonLimits small{64, 8};
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(dir.file("ok.json"), R"({"a": 1})"));
    // 102 bytes of valid JSON against a limit of 64, so only its size can have it refused.
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(dir.file("big.json"), "[" + std::string(100, ' ') + "]"));
    // One bracket, 62 spaces and one bracket make exactly 64 bytes: the limit itself is still
    // allowed.
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(dir.file("limit.json"), "[" + std::string(62, ' ') + "]"));
    fs::create_directories(dir.file("folder.json"));
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe.json").c_str(), 0644), 0);

    auto ok = JsonReader::ReadFile(dir.file("ok.json"), small);
    ASSERT_TRUE(ok) << ok.error;
    EXPECT_EQ(ok.document.at("a"), 1);
    EXPECT_TRUE(JsonReader::ReadFile(dir.file("limit.json"), small));

    struct Case {
        const char* name;
        JsonReader::Fault fault;
    };
    for (const Case& c : {Case{"missing.json", JsonReader::Fault::Missing}, Case{"big.json", JsonReader::Fault::TooLarge},
                          Case{"folder.json", JsonReader::Fault::NotAFile}, Case{"pipe.json", JsonReader::Fault::NotAFile}}) {
        auto r = JsonReader::ReadFile(dir.file(c.name), small);
        EXPECT_EQ(r.fault, c.fault) << c.name << ": " << r.error;
        EXPECT_EQ(r.error.rfind(dir.file(c.name), 0), 0u) << r.error;
    }
}

TEST(JsonReader, NumbersAreCheckedForTheTypeTheyBecome) {
    using nlohmann::json;
    const json ints[] = {json(0), json(-7), json(std::numeric_limits<int>::max()), json(std::numeric_limits<int>::min())};
    for (const json& v : ints) EXPECT_EQ(JsonReader::Int(v), v.get<int>());
    // The first two lie one past either end of int. 2.0 is refused although it is whole, because
    // JSON keeps it as a floating-point number; nothing is converted from text, null or bool
    // either.
    const json notInts[] = {json(2147483648LL), json(-2147483649LL), json(18446744073709551615ULL), json(2.0),
                            json("3"),          json(nullptr),        json(true),                    json::array({1})};
    for (const json& v : notInts) EXPECT_FALSE(JsonReader::Int(v).has_value()) << JsonReader::Describe(v);

    EXPECT_EQ(JsonReader::Float(json(0.85)), 0.85f);
    EXPECT_EQ(JsonReader::Float(json(-3)), -3.0f);
    // Just below the largest float, about 3.4e38; the 1e39 of the next list is a valid double but
    // too large for a float.
    EXPECT_EQ(JsonReader::Float(json(3.0e38)), 3.0e38f);
    for (const json& v : {json(1e39), json(-1e39), json(1e300), json("1"), json(nullptr)})
        EXPECT_FALSE(JsonReader::Float(v).has_value()) << JsonReader::Describe(v);
}

TEST(JsonReader, DescriptionsNameTheKindNeverTheContent) {
    using nlohmann::json;
    EXPECT_EQ(JsonReader::Describe(json("a secret")), "a string");
    EXPECT_EQ(JsonReader::Describe(json::parse(Nested(60))), "an array");
    EXPECT_EQ(JsonReader::Describe(json(2.5)), "a number with a fraction or exponent");
    EXPECT_EQ(JsonReader::Describe(json(2)), "an integer");
    // A quoted text is cut to a bounded length: 1000 characters come out as 163.
    EXPECT_EQ(JsonReader::Quote(std::string(1000, 'k')).size(), 163u);
    // The library starts its own messages with a bracketed exception id, which Describe has to
    // leave out.
    try {
        json(5).get<std::string>();
        FAIL() << "expected a type error";
    } catch (const json::exception& e) {
        EXPECT_EQ(JsonReader::Describe(e).find("[json.exception"), std::string::npos) << JsonReader::Describe(e);
    }
}

// Zero bytes and bare whitespace are no fault: the caller gets a null document and has to tell it
// from one with content.
TEST(JsonReader, AnEmptyDocumentReadsAsNull) {
    for (const char* text : {"", " \n\t "}) {
        auto r = JsonReader::Parse(text, "empty.json", SaveFileLimits);
        ASSERT_TRUE(r) << r.error;
        EXPECT_TRUE(r.document.is_null());
    }
}
