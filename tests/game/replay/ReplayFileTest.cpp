// The replay file: what is written reads back as itself, and damaged or foreign bytes are
// refused with a message naming the field, never read as a run.
#include <gtest/gtest.h>

#include <cmath>

#include "game/replay/ReplayFile.h"

namespace dirtline {
namespace {

// Encodes a run held in memory and either decodes it back for an exact comparison or spoils it and
// checks the refusal. SampleRun is the shared baseline, and RunWithPath adds a rider's path to it.
// Damage comes in two kinds: bytes changed after encoding, which test the seal and the header, and
// values changed before encoding, which leave the seal correct so that the check on the single
// field has to answer. Refusal decodes the spoiled bytes and hands back the message, which the
// tables search for the expected words.
Replay SampleRun() {
    Replay r;
    r.gameVersion = "0.9.0";
    r.levelScene = "1_starter";
    r.levelHash = 0x0123456789abcdefull;
    r.settings.boostRacer = true;
    r.settings.startDetails = true;
    // Has more digits than a float can hold, so narrowing it anywhere on the way to the file would
    // break the exact comparison.
    r.startTime = 12.345678901234;
    r.startRealtime = 13.5;
    r.startFrameCount = 741;
    r.result = {true, 31.716666666666665, 1250, 2, 184.63385f};
    r.attemptStartFrame = 3;
    r.recordedAt = 1700000000;
    // Idle stretches, a changed frame length, and events of every kind with floats that need
    // all their bits.
    for (int i = 0; i < 200; ++i) r.frames.push_back({1.0 / 60.0, {}});
    r.frames[5].events = {engine::InputEvent::Press("Pump"), engine::InputEvent::Tilt(0.1234567f),
                          engine::InputEvent::Key("left shift", true)};
    r.frames[6].events = {engine::InputEvent::Stick(-0.3333333f, 0.7f), engine::InputEvent::SetAxis("Rotate", -1.0f),
                          engine::InputEvent::PadAxis("lefttrigger", 0.25f), engine::InputEvent::PadButton("a", true),
                          engine::InputEvent::TouchAt(2, engine::InputEvent::TouchDown, {640.5f, 359.25f}),
                          engine::InputEvent::Tilt(glm::vec3(1.7f, -0.2f, 0.9f))};
    // Index 7 is the eighth frame, and messages count from one, which is why spoiling this same
    // entry is later reported as frame 8.
    r.frames[7].seconds = 0.0234567;
    r.frames[199].events = {engine::InputEvent::Release("Pump")};
    return r;
}

TEST(ReplayFile, ARunReadsBackExactlyAndIdleFramesCostAlmostNothing) {
    const Replay run = SampleRun();
    const std::string bytes = ReplayFile::Encode(run);
    std::string error;
    auto back = ReplayFile::Decode(bytes, "run.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, run);
    // A length of 8 bytes for each of the 200 frames would already take 1600 bytes, so the limit
    // holds only if runs of equal idle frames share their storage.
    EXPECT_LT(bytes.size(), 400u) << "200 frames, four with input";
    // 199 frames of 1/60 s make 3.3166667 s, and the one changed frame brings that to about
    // 3.3401234 s. The tolerance only covers rounding.
    EXPECT_NEAR(run.Duration(), 199.0 / 60.0 + 0.0234567, 1e-9);
}

std::string Refusal(const std::string& bytes) {
    std::string error;
    auto r = ReplayFile::Decode(bytes, "x.replay", error);
    EXPECT_FALSE(r) << "accepted";
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the file name.
    EXPECT_EQ(error.rfind("x.replay: ", 0), 0u) << error;
    return error;
}

TEST(ReplayFile, ForeignTruncatedOrDamagedBytesAreRefusedByName) {
    const std::string good = ReplayFile::Encode(SampleRun());
    std::string flipped = good;
    // Exclusive or with a nonzero mask always changes the byte, whatever it held. The result is
    // not resealed, so the seal no longer fits the content.
    flipped[good.size() / 2] ^= 0x20;
    std::string newer = good;
    // Byte 8 holds the format version. The table reseals this copy, because otherwise it would be
    // refused as damaged before its version could be named.
    newer[8] = static_cast<char>(ReplayFile::kFormatVersion + 1);
    // The last entry is one byte over the limit and is no replay at all, so the size has to be
    // judged before the content for its message to appear.
    const struct {
        std::string bytes;
        std::string says;
    } cases[] = {
        {"#!/bin/sh\necho not a replay\n", "not a dirtline replay"},
        {good.substr(0, good.size() / 2), "damaged"},
        {flipped, "damaged"},
        {ReplayFile::Reseal(newer), "format version " + std::to_string(ReplayFile::kFormatVersion + 1)},
        {ReplayFile::Reseal(good + "more"), "bytes after the last frame"},
        {std::string(ReplayFile::kMaxBytes + 1, 'D'), "larger than"},
    };
    for (const auto& c : cases) EXPECT_NE(Refusal(c.bytes).find(c.says), std::string::npos) << Refusal(c.bytes);
}

// Encode writes the bad values without complaint and seals them, which leaves all the checking to
// Decode. Each entry names the words that tell its field's refusal from the others.
TEST(ReplayFile, EveryFieldIsCheckedEvenInAWellSealedFile) {
    const struct {
        void (*spoil)(Replay&);
        const char* says;
    } cases[] = {
        {[](Replay& r) { r.levelScene = "../../etc/passwd"; }, "not a level scene name"},
        {[](Replay& r) { r.gameVersion.clear(); }, "game version: empty"},
        {[](Replay& r) { r.frames[7].seconds = 5.0; }, "frame 8 length: out of range"},
        {[](Replay& r) { r.frames[9].events = {engine::InputEvent::Key("nosuchkey", true)}; }, "is not a key name"},
        {[](Replay& r) { r.frames[9].events = {engine::InputEvent::Stick(3.0f, 0.0f)}; }, "within -1 and 1"},
        {[](Replay& r) { r.frames[9].events = {engine::InputEvent::Tilt(9.0f)}; }, "beyond 4 g"},
        {[](Replay& r) { r.result = {false, 12.0, 0, 0, 0.0f}; }, "set for a run that did not finish"},
        {[](Replay& r) { r.result.crashes = -1; }, "crashes: out of range"},
        {[](Replay& r) { r.attemptStartFrame = 5000; }, "after the last frame"},
        {[](Replay& r) { r.startTime = -1.0; }, "start time: out of range"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each entry keeps exactly one field wrong, so the message can only be
        // about that field.
        Replay r = SampleRun();
        c.spoil(r);
        const std::string error = Refusal(ReplayFile::Encode(r));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Poses lie in one flat list, frame by frame with one pose per part: two parts over three times
// give six. Pose index 3 is therefore the second part in path frame 2, and index 4 the first part
// in path frame 3.
Replay RunWithPath() {
    Replay r = SampleRun();
    r.path.parts = {"bike_mdl:Frame", "HipControl"};
    for (int f = 0; f < 3; ++f) {
        r.path.times.push_back(static_cast<float>(f) / 60.0f);
        r.path.poses.push_back({{0.1f * static_cast<float>(f), 0.3f, 0.0f}, glm::angleAxis(0.2f * static_cast<float>(f), glm::vec3(0, 0, 1))});
        r.path.poses.push_back({{-0.08f, 1.1f, 0.0f}, glm::quat(1, 0, 0, 0)});
    }
    return r;
}

TEST(ReplayFile, TheRidersPathReadsBackExactlyAndAFileFromBeforeItStillReads) {
    const Replay run = RunWithPath();
    std::string error;
    auto back = ReplayFile::Decode(ReplayFile::Encode(run), "run.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->path, run.path);

    // The first version ended with the frames: no path, and the same run otherwise.
    std::string old = ReplayFile::Encode(SampleRun());
    // The last four bytes stay as the place of the seal, and the five before them go. This count
    // fits only a run without a path, so SampleRun is encoded here and not RunWithPath.
    old.erase(old.size() - 4 - 5, 5);  // the empty path: a part count and a frame count
    old[8] = 1;
    auto first = ReplayFile::Decode(ReplayFile::Reseal(old), "old.replay", error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(first->path.empty());
    // The old file was made from SampleRun while run has a path, yet frames and result must match
    // because RunWithPath changes nothing but the path.
    EXPECT_EQ(first->frames, run.frames);
    EXPECT_EQ(first->result, run.result);
}

TEST(ReplayFile, ThePathIsCheckedLikeEveryOtherField) {
    // Time 0.001 is positive but earlier than the 1/60 of the frame before it, so times may not
    // run backwards. The quaternion has length 0.5, not 1.
    const struct {
        void (*spoil)(Replay&);
        const char* says;
    } cases[] = {
        {[](Replay& r) { r.path.times[2] = 0.001f; }, "path frame 3 time: out of range"},
        {[](Replay& r) { r.path.poses[3].position.y = std::nanf(""); }, "path frame 2 position: out of range"},
        {[](Replay& r) { r.path.poses[4].rotation = glm::quat(0.5f, 0.0f, 0.0f, 0.0f); }, "path frame 3 rotation: not a rotation"},
        {[](Replay& r) { r.path.parts[1] = "Hip\nControl"; }, "path part 2: holds a byte"},
    };
    for (const auto& c : cases) {
        Replay r = RunWithPath();
        c.spoil(r);
        const std::string error = Refusal(ReplayFile::Encode(r));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// The level fingerprint recorded runs were written with: the same level bytes must give the
// same number, or every kept replay would be refused as ridden on another level.
TEST(ReplayFile, TheLevelFingerprintIsTheOneRecordedRunsCarry) {
    // Fixed numbers are needed here: comparing the hash with itself would still pass after a
    // change to the way it is computed.
    EXPECT_EQ(LevelFileHash(""), 0x14650fb0739d0383ull);
    EXPECT_EQ(LevelFileHash("level"), 0x2a1576a6dc1e47f3ull);
    EXPECT_EQ(LevelFileHash(R"({"start": [0, 0]})"), 0x126fee089680c67dull);
}

}  // namespace
}  // namespace dirtline
