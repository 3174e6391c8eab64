// The lightmap file: what the baker writes reads back as itself, and a damaged, oversized or
// ill-described file is refused with a message naming the file, the field and the fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/platform/FileIO.h"
#include "engine/render/LightmapFile.h"

using namespace engine;

namespace {

// Tests the lightmap file in both directions and at each layer where it can be wrong. SmallInfo
// and Pixels give a small valid input, which Encode turns into a PNG; WithText and WithField then
// swap the description inside that PNG and keep its checksum right, so Decode gets as far as the
// fields. The sizes have to agree across the helpers: width 6, and 3 plane rows plus 2 top rows
// for the 6 x 5 pixels. The last tests cover Load's size limit and the spelling of the source
// hash.
LightmapFile::Info SmallInfo() {
    LightmapFile::Info info;
    info.placement.origin = {-12.5f, -30.0f, -1.0f};
    info.placement.texel = 0.5f;
    info.placement.width = 6;
    info.placement.planeRows = 3;
    info.placement.topRows = 2;
    info.placement.heightBase = -30.0f;
    info.placement.heightRange = 1.5f;
    info.source = LightmapFile::SourceHash("level");
    return info;
}

// Four bytes a pixel. As 37 and 251 share no factor, the pattern repeats only after 251 bytes, so
// the 120 bytes of a 6 x 5 picture all differ and a swapped or shifted byte shows.
std::vector<uint8_t> Pixels(int width, int rows) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(rows) * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37 % 251);
    return px;
}

// A valid description in the file's own form, field=value pairs parted by single spaces. WithField
// relies on that spacing, and width, plane and top must match the 6 x 5 pixels that WithText
// encodes.
const std::string kText =
    "version=1 source=fnv1a64:00000000000000ab x=-12.5 y=-30 z=-1 texel=0.5 width=6 plane=3 top=2 heightBase=-30 "
    "heightRange=1.5 planeNear=-3 planeFar=2";

// A good file of SmallInfo's 6 x 5 pixels whose text chunk (which the encoder puts straight
// after the header chunk) says text instead, with a right checksum, to reach the field checks.
std::string WithText(const std::string& text) {
    const std::string png = LightmapFile::Encode(SmallInfo(), Pixels(6, 5));
    // The PNG signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13, checksum
    // 4.
    const size_t at = 33;
    EXPECT_EQ(png.substr(at + 4, 4), "tEXt");
    // Chunk lengths are big-endian. The casts to uint8_t keep a byte above 127 from turning
    // negative where char is signed.
    const uint32_t length = (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                            (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    // A text chunk holds the keyword, a zero byte and then the text.
    const std::string body = std::string(LightmapFile::kTextKey) + '\0' + text;
    std::string chunk;
    // The length counts the body alone, not the type or the checksum.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>((body.size() >> shift) & 0xFF));
    chunk += "tEXt" + body;
    uint32_t crc = 0xFFFFFFFFu;
    // PNG's CRC-32 covers the type and the data but not the length, hence the start at 4.
    for (size_t i = 4; i < chunk.size(); ++i) {
        crc ^= uint8_t(chunk[i]);
        for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc = ~crc;
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>((crc >> shift) & 0xFF));
    // Skips the old chunk whole: its data plus 12 bytes for length, type and checksum.
    return png.substr(0, at) + chunk + png.substr(at + 12 + length);
}

// kText with one field's value replaced ("" takes the field out).
std::string WithField(const std::string& field, const std::string& value) {
    // The added spaces give the first and last fields the same surroundings as the others, so one
    // search finds any of them and never matches the tail of a longer name.
    std::string text = " " + kText + " ";
    const size_t at = text.find(" " + field + "=");
    EXPECT_NE(at, std::string::npos) << field;
    const size_t end = text.find(' ', at + 1);
    // The cut starts at the space before the field and stops at the one after it, so taking a
    // field out leaves no double space. A value may hold a space itself: "2 stray" puts a loose
    // word into the text.
    text = text.substr(0, at) + (value.empty() ? "" : " " + field + "=" + value) + text.substr(end);
    return WithText(text.substr(1, text.size() - 2));
}

}  // namespace

TEST(LightmapFile, WhatIsEncodedDecodesToTheSamePlaceAndPixels) {
    const LightmapFile::Info info = SmallInfo();
    const std::vector<uint8_t> px = Pixels(6, 5);
    const std::string png = LightmapFile::Encode(info, px);
    ASSERT_FALSE(png.empty());
    // Encoding must not depend on anything but its input.
    EXPECT_EQ(png, LightmapFile::Encode(info, px)) << "the same maps give the same bytes";
    std::string error;
    LightmapFile::Info read;
    auto data = LightmapFile::Decode(png, "a.lightmap.png", &read, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(read.source, info.source);
    EXPECT_EQ(data->placement.width, 6);
    EXPECT_EQ(data->placement.planeRows, 3);
    EXPECT_EQ(data->placement.topRows, 2);
    EXPECT_FLOAT_EQ(data->placement.origin.x, -12.5f);
    EXPECT_FLOAT_EQ(data->placement.origin.z, -1.0f);
    EXPECT_FLOAT_EQ(data->placement.heightRange, 1.5f);
    // Compared byte for byte: the file has to keep the pixels without loss.
    EXPECT_EQ(data->lightmapFar->pixels(), px);
}

TEST(LightmapFile, ADamagedOversizedOrIllDescribedFileIsRefusedSayingWhy) {
    const std::string good = LightmapFile::Encode(SmallInfo(), Pixels(6, 5));
    std::string flipped = good;
    // The closing chunk fills the last 12 bytes and the checksum before it 4 more, so the byte 20
    // from the end is chunk data. One flipped bit there no longer fits the checksum.
    flipped[good.size() - 20] = static_cast<char>(flipped[good.size() - 20] ^ 0x40);
    // The cases go from the outside in: signature, checksum, chunk length, then single fields, and
    // last the text against the picture. Rows are limited as a sum, so 1023 plane rows fail with
    // the 2 top rows, 1025 in all. Width 7 is a fine value but the PNG header still says 6.
    const struct {
        const char* what;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"empty", "", "not a PNG file"},
        {"a damaged byte", flipped, "damaged (checksum)"},
        {"cut short", good.substr(0, good.size() - 30), "runs past the end of the file"},
        {"too wide", WithField("width", "4097"), "width: \"4097\" is not a whole number from 1 to 4096"},
        {"too many rows", WithField("plane", "1023"), "plane, top: more than 1024 rows together"},
        {"a texel of no size", WithField("texel", "0"), "texel: \"0\""},
        {"not a number", WithField("x", "nan"), "x: \"nan\""},
        {"a field missing", WithField("texel", ""), "texel: missing"},
        {"not field=value", WithField("top", "2 stray"), "\"stray\" is not a field=value pair"},
        {"another size than it says", WithField("width", "7"), "is not the 7 x 5 its text chunk says"},
        {"another version", WithField("version", "2"), "version: 2 is not a version this game reads"},
    };
    std::string error;
    // The unchanged text has to pass first; otherwise the refusals below could come from the way
    // WithText rebuilds the chunk.
    ASSERT_TRUE(LightmapFile::Decode(WithText(kText), "lv.lightmap.png", nullptr, error)) << error;
    for (const auto& c : cases) {
        EXPECT_FALSE(LightmapFile::Decode(c.bytes, "lv.lightmap.png", nullptr, error)) << c.what;
        EXPECT_NE(error.find("lv.lightmap.png: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LightmapFile, AFileLargerThanTheLimitIsNotRead) {
    const auto dir = std::filesystem::temp_directory_path() / ("dirtline-lightmap-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "huge.lightmap.png").string();
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(path, std::string(LightmapFile::kMaxBytes + 1, 'x')));
    std::string error;
    EXPECT_FALSE(LightmapFile::Load(path, nullptr, error));
    EXPECT_NE(error.find("huge.lightmap.png"), std::string::npos) << error;
    EXPECT_FALSE(LightmapFile::Load((dir / "missing.lightmap.png").string(), nullptr, error));
    EXPECT_NE(error.find("missing.lightmap.png"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

// The source field of the lightmaps already baked: the same bytes must give the same text, or
// every shipped lightmap would be refused as stale.
TEST(LightmapFile, TheSourceFieldIsSpelledAsTheBakedFilesHaveIt) {
    // Hashing no bytes leaves FNV-1a's starting value, so this pins the prefix and the hex form on
    // their own.
    EXPECT_EQ(LightmapFile::SourceHash(""), "fnv1a64:cbf29ce484222325");
    EXPECT_EQ(LightmapFile::SourceHash("level"), "fnv1a64:e8ddc90a9d7c709d");
    // Leading zeros stay, 16 digits in all: the field is text, and a shorter spelling of the same
    // number would not compare equal.
    EXPECT_EQ(LightmapFile::SourceHashText(0x00000000000000ffull), "fnv1a64:00000000000000ff");
}
