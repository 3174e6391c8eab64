/*
 * Turns a Replay into bytes and back, and moves those bytes to and from disk. Encode writes the
 * fields in a fixed order through Writer and seals them with a checksum; Decode takes them in the
 * same order through Reader, which keeps the first fault so that later reads do nothing and one
 * check can cover many fields. A field added or moved in one must be changed in the other, under a
 * new format version. Load and Save wrap the two with file access.
 */
#include "game/replay/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/input/InputScript.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Fnv1a.h"

namespace dirtline {

// Put and Get copy values byte for byte with no swapping, so on a big-endian machine the same
// fields would come out in another byte order.
static_assert(std::endian::native == std::endian::little, "replay files are written little-endian as the machine holds them");

namespace {

// These numbers are stored in the files; changing one makes the existing replays unreadable.
constexpr uint8_t kTagSeconds = 1, kTagIdle = 2, kTagEvents = 3;
// The low six bits, one for each riding setting; Decode refuses a file with either of the upper
// two set.
constexpr uint8_t kSettingBits = 0x3f;
// Encode cuts names to this length and Reader::Text refuses longer ones, so both sides must share
// it.
constexpr std::size_t kMaxText = 64;

uint32_t Fnv1a32(std::string_view bytes) {
    uint32_t h = 2166136261u;
    // The multiplication is meant to wrap modulo 2^32. The bytes are taken as unsigned, since a
    // negative char would change the upper bits too.
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

class Writer {
public:
    std::string out;
    // T sets the width in the file, so callers spell it out rather than let it follow the
    // argument's type.
    template <class T> void Put(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.append(b, sizeof(T));
    }
    // Seven bits to a byte, lowest group first, with the high bit set on every byte but the last.
    // 300 becomes 0xAC 0x02: its low seven bits, 0x2C, with the high bit added, then 300 >> 7 = 2.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<char>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<char>(v));
    }
    // The length takes one byte, so s must stay within 255 bytes, and within kMaxText for
    // Reader::Text to take it back.
    void Text(std::string_view s) {
        Put<uint8_t>(static_cast<uint8_t>(s.size()));
        out.append(s);
    }
};

// Reads fields in order; the first fault is kept and every later read fails.
class Reader {
public:
    Reader(std::string_view bytes, std::string& error) : bytes_(bytes), error_(error) {}
    bool ok() const { return ok_; }
    size_t offset() const { return at_; }
    // Returns false so that a reading method can report and give up in one statement. Only the
    // first call sets the message, as later faults tend to follow from it.
    bool Fail(const std::string& field, const std::string& fault) {
        if (ok_) error_ = field + ": " + fault;
        ok_ = false;
        return false;
    }
    template <class T> bool Get(const char* field, T& v) {
        if (!ok_) return false;
        // at_ never passes the end, so the subtraction cannot wrap below zero; what is left is
        // compared with what is needed before anything is copied.
        if (bytes_.size() - at_ < sizeof(T)) return Fail(field, "the file ends early");
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Varint(const char* field, uint64_t& v) {
        v = 0;
        // Shifts run 0, 7, up to 63, so ten bytes at most are read; if the tenth still asks for
        // more, the count is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!Get(field, b)) return false;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail(field, "a count longer than 64 bits");
    }
    bool Text(const char* field, std::string& s, bool allowEmpty) {
        uint8_t n = 0;
        if (!Get(field, n)) return false;
        if (n > kMaxText) return Fail(field, "longer than " + std::to_string(kMaxText) + " bytes");
        if (n == 0 && !allowEmpty) return Fail(field, "empty");
        if (bytes_.size() - at_ < n) return Fail(field, "the file ends early");
        s.assign(bytes_.data() + at_, n);
        at_ += n;
        for (unsigned char c : s)
            if (c < 0x20 || c > 0x7e) return Fail(field, "holds a byte that is not printable text");
        return true;
    }
    bool Number(const char* field, double v, double lo, double hi) {
        if (!ok_) return false;
        // NaN is neither below lo nor above hi, so without the isfinite test it would pass as in
        // range.
        if (!std::isfinite(v) || v < lo || v > hi)
            return Fail(field, "out of range (" + std::to_string(v) + ", expected " + std::to_string(lo) + " to " +
                                   std::to_string(hi) + ")");
        return true;
    }

private:
    std::string_view bytes_;
    std::string& error_;
    size_t at_ = 0;
    bool ok_ = true;
};

// The scene name from a file later becomes part of a level path, and this set leaves no room for
// slashes or dots.
bool SceneNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// An event's script words read back through the script reader, with the ranges a device
// can report. The accelerometer is allowed a hard shake (4 g) beyond what a script may say.
std::optional<engine::InputEvent> ParseEvent(const std::string& words, std::string& fault) {
    engine::InputScriptError scriptError;
    auto script = engine::InputScript::Parse("0 " + words, "replay", scriptError);
    // Exactly one event must come out, since each stored text stands for one event in the frame's
    // count.
    if (script && script->events.size() == 1) return script->events[0].event;
    // The script reader refuses a tilt beyond 1 g; a sensor may report more.
    std::string parseError;
    auto e = engine::InputEvent::Parse(words, parseError);
    // Only a tilt gets this second chance. Other events the script reader refused stay refused,
    // even if InputEvent::Parse accepts the words.
    if (e && e->kind == engine::InputEventKind::Tilt) {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(e->value[i]) || std::abs(e->value[i]) > 4.0f) {
                fault = "tilt beyond 4 g";
                return std::nullopt;
            }
        return e;
    }
    fault = scriptError.message.empty() ? parseError : scriptError.message;
    return std::nullopt;
}

}  // namespace

uint64_t LevelFileHash(std::string_view bytes) { return engine::Fnv1a64(bytes, kLevelHashBasis); }

std::string ReplayFile::Encode(const Replay& r) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.Put<uint16_t>(kFormatVersion);
    w.Text(r.gameVersion.substr(0, kMaxText));
    w.Text(r.levelScene.substr(0, kMaxText));
    w.Put<uint64_t>(r.levelHash);
    const RidingSettings& s = r.settings;
    // Shifts bind tighter than |, so each setting lands on its own bit: glitchMode and boostRacer
    // alone give 1 | 4 = 5. Decode unpacks the bits in this order.
    w.Put<uint8_t>(static_cast<uint8_t>(s.glitchMode | s.advancedGrinds << 1 | s.boostRacer << 2 | s.oppoSpin << 3 |
                                        s.startDetails << 4 | s.startPaused << 5));
    w.Put<double>(r.startTime);
    w.Put<double>(r.startRealtime);
    w.Put<int32_t>(r.startFrameCount);
    w.Put<float>(r.startTimeScale);
    w.Put<uint8_t>(r.result.finished ? 1 : 0);
    w.Put<double>(r.result.time);
    w.Put<int32_t>(r.result.score);
    w.Put<int32_t>(r.result.crashes);
    w.Put<float>(r.result.endX);
    w.Put<uint32_t>(static_cast<uint32_t>(r.attemptStartFrame));
    w.Put<int64_t>(r.recordedAt);
    w.Put<uint32_t>(static_cast<uint32_t>(r.frames.size()));
    // No length Decode accepts is negative, so the first frame differs from this and its length is
    // written ahead of it.
    double seconds = -1.0;
    for (size_t i = 0; i < r.frames.size();) {
        const ReplayFrame& f = r.frames[i];
        if (f.seconds != seconds) {
            w.Put<uint8_t>(kTagSeconds);
            w.Put<double>(f.seconds);
            seconds = f.seconds;
        }
        if (f.events.empty()) {
            // Idle frames are joined while the length stays the same. Four frames of equal length
            // with input only in the third become a length chunk, an idle chunk of 2, an event
            // chunk and an idle chunk of 1.
            size_t n = 0;
            while (i + n < r.frames.size() && r.frames[i + n].events.empty() && r.frames[i + n].seconds == seconds) ++n;
            w.Put<uint8_t>(kTagIdle);
            w.Varint(n);
            i += n;
            continue;
        }
        w.Put<uint8_t>(kTagEvents);
        w.Varint(f.events.size());
        for (const engine::InputEvent& e : f.events) w.Text(e.Format());
        ++i;
    }
    const RiderPath& path = r.path;
    const size_t parts = std::min(path.parts.size(), static_cast<size_t>(kMaxPathParts));
    // With no parts the division is skipped, as it would be by zero. Otherwise only frames with
    // both a time and a full set of poses are written: 33 poses of 16 parts make 2 frames, and the
    // odd pose is left out.
    const size_t pathFrames = parts == 0 ? 0 : std::min({path.times.size(), path.poses.size() / path.parts.size(),
                                                         static_cast<size_t>(kMaxPathFrames)});
    w.Put<uint8_t>(static_cast<uint8_t>(parts));
    for (size_t p = 0; p < parts; ++p) w.Text(path.parts[p].substr(0, kMaxText));
    w.Put<uint32_t>(static_cast<uint32_t>(pathFrames));
    for (size_t f = 0; f < pathFrames; ++f) {
        w.Put<float>(path.times[f]);
        const PartPose* pose = path.Frame(f);
        for (size_t p = 0; p < parts; ++p) {
            for (int i = 0; i < 3; ++i) w.Put<float>(pose[p].position[i]);
            // The quaternion goes w first, the order in which ReadPath hands the four numbers to
            // glm::quat.
            w.Put<float>(pose[p].rotation.w);
            w.Put<float>(pose[p].rotation.x);
            w.Put<float>(pose[p].rotation.y);
            w.Put<float>(pose[p].rotation.z);
        }
    }
    // The hash is computed before Put appends it, so it covers everything except itself.
    w.Put<uint32_t>(Fnv1a32(w.out));
    return std::move(w.out);
}

namespace {

// The rider's path after the frames; any fault fails the reader.
void ReadPath(Reader& rd, RiderPath& path) {
    // Stays 0 if the read fails, and a number over the limit fails the reader, so the loop below
    // does not run in either case.
    uint8_t parts = 0;
    if (rd.Get("path parts", parts) && parts > ReplayFile::kMaxPathParts)
        rd.Fail("path parts", std::to_string(parts) + " is more than " + std::to_string(ReplayFile::kMaxPathParts));
    for (int p = 0; p < parts && rd.ok(); ++p) {
        std::string name;
        const std::string field = "path part " + std::to_string(p + 1);
        if (rd.Text(field.c_str(), name, false)) path.parts.push_back(std::move(name));
    }
    uint32_t count = 0;
    if (rd.Get("path frame count", count)) {
        if (count > static_cast<uint32_t>(ReplayFile::kMaxPathFrames))
            rd.Fail("path frame count", std::to_string(count) + " is more than " + std::to_string(ReplayFile::kMaxPathFrames));
        else if (count > 0 && parts == 0)
            rd.Fail("path frame count", "frames of a path with no parts");
    }
    // Memory is reserved only once both counts are within limits, at most 18000 frames of 32
    // parts.
    if (!rd.ok()) return;
    path.times.reserve(count);
    path.poses.reserve(static_cast<size_t>(count) * parts);
    float last = 0.0f;  // times start at 0 and never go back (a paused frame repeats one)
    for (uint32_t f = 0; f < count && rd.ok(); ++f) {
        const std::string where = "path frame " + std::to_string(f + 1);
        float t = 0.0f;
        // The previous time is the lower bound for this one: after 0.5, another 0.5 passes and 0.4
        // is refused.
        if (rd.Get(where.c_str(), t) && rd.Number((where + " time").c_str(), t, last, 86400.0))
            path.times.push_back(last = t);
        for (int p = 0; p < parts && rd.ok(); ++p) {
            PartPose pose;
            float q[4] = {};
            for (int i = 0; i < 3 && rd.ok(); ++i)
                if (rd.Get(where.c_str(), pose.position[i])) rd.Number((where + " position").c_str(), pose.position[i], -1.0e6, 1.0e6);
            // The little room beyond 1 allows for float rounding in a unit quaternion.
            for (float& c : q)
                if (rd.Get(where.c_str(), c)) rd.Number((where + " rotation").c_str(), c, -1.01, 1.01);
            if (!rd.ok()) break;
            pose.rotation = glm::quat(q[0], q[1], q[2], q[3]);
            const float n = glm::length(pose.rotation);
            // Components can each be in range and still make no rotation: four zeros have length 0
            // and four ones have length 2, and both are refused.
            if (n < 0.9f || n > 1.1f) {
                rd.Fail(where + " rotation", "not a rotation (length " + std::to_string(n) + ")");
                break;
            }
            path.poses.push_back(pose);
        }
    }
}

}  // namespace

std::optional<Replay> ReplayFile::Decode(std::string_view bytes, const std::string& fileName, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = fileName + ": " + why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxBytes) return refuse("larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
    // The sizes are checked before the bytes are touched: 10 for the magic and version, then 14
    // with the checksum, so taking 4 off the size below cannot wrap.
    if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("not a dirtline replay (no \"DLREPLAY\" at the start)");
    if (bytes.size() < sizeof kMagic + 2 + 4) return refuse("the file ends early");
    // The checksum first: a damaged file is named as damaged, not by whichever field it hit.
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 4, 4);
    // The reader gets only what the checksum covers, so no field can run into the checksum itself.
    const std::string_view body = bytes.substr(0, bytes.size() - 4);

    std::string fault;
    Reader rd(body, fault);
    char magic[8];
    for (char& c : magic) rd.Get("magic", c);
    uint16_t version = 0;
    rd.Get("format version", version);
    // Checked ahead of the checksum, so a file of an unsupported format is refused for its version
    // and not called damaged.
    if (rd.ok() && (version < kOldestFormatVersion || version > kFormatVersion))
        return refuse("format version " + std::to_string(version) + " (this game reads versions " +
                      std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion) + ")");
    if (Fnv1a32(body) != stored) return refuse("damaged (its checksum does not match its contents)");

    Replay r;
    rd.Text("game version", r.gameVersion, false);
    rd.Text("level", r.levelScene, false);
    if (rd.ok())
        for (char c : r.levelScene)
            if (!SceneNameChar(c)) rd.Fail("level", "\"" + r.levelScene + "\" is not a level scene name");
    rd.Get("level hash", r.levelHash);
    uint8_t bits = 0;
    // An unknown bit is refused, not dropped, because the run would otherwise be played without a
    // setting it was recorded with.
    if (rd.Get("options", bits) && (bits & ~kSettingBits)) rd.Fail("options", "unknown option bits");
    r.settings = {bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), bool(bits & 16), bool(bits & 32)};
    if (rd.Get("start time", r.startTime)) rd.Number("start time", r.startTime, 0.0, 1.0e9);
    if (rd.Get("start real time", r.startRealtime)) rd.Number("start real time", r.startRealtime, 0.0, 1.0e9);
    if (rd.Get("start frame", r.startFrameCount)) rd.Number("start frame", r.startFrameCount, 0.0, 2.0e9);
    if (rd.Get("start time scale", r.startTimeScale)) rd.Number("start time scale", r.startTimeScale, 0.0, 100.0);
    uint8_t finished = 0;
    if (rd.Get("finished", finished) && finished > 1) rd.Fail("finished", "neither 0 nor 1");
    r.result.finished = finished == 1;
    if (rd.Get("finish time", r.result.time)) rd.Number("finish time", r.result.time, 0.0, 86400.0);
    if (rd.ok() && !r.result.finished && r.result.time != 0.0) rd.Fail("finish time", "set for a run that did not finish");
    if (rd.Get("score", r.result.score)) rd.Number("score", r.result.score, 0.0, 2.0e9);
    if (rd.Get("crashes", r.result.crashes)) rd.Number("crashes", r.result.crashes, 0.0, 1.0e6);
    if (rd.Get("end x", r.result.endX)) rd.Number("end x", r.result.endX, -1.0e6, 1.0e6);
    uint32_t attempt = 0;
    rd.Get("attempt start", attempt);
    if (rd.Get("recorded at", r.recordedAt)) rd.Number("recorded at", static_cast<double>(r.recordedAt), 0.0, 1.0e11);
    uint32_t count = 0;
    if (rd.Get("frame count", count) && count > static_cast<uint32_t>(kMaxFrames))
        rd.Fail("frame count", std::to_string(count) + " is more than " + std::to_string(kMaxFrames));
    // An attempt may start right at the end: with 600 frames, 600 is accepted and 601 refused.
    if (rd.ok() && attempt > count) rd.Fail("attempt start", "after the last frame");
    r.attemptStartFrame = static_cast<int>(attempt);
    // Past this point count is at most kMaxFrames, so a bad header cannot make the reserve below
    // ask for a huge block.
    if (!rd.ok()) return refuse(fault);

    r.frames.reserve(count);
    double seconds = -1.0;
    // Ends on the number of frames, not chunks, since one idle chunk can fill many. Each turn uses
    // up at least a tag byte, so a short file ends the loop too.
    while (rd.ok() && r.frames.size() < count) {
        const std::string where = "frame " + std::to_string(r.frames.size() + 1);
        uint8_t tag = 0;
        if (!rd.Get(where.c_str(), tag)) break;
        if (tag == kTagSeconds) {
            if (rd.Get(where.c_str(), seconds)) rd.Number((where + " length").c_str(), seconds, 0.0, kMaxFrameSeconds);
            continue;
        }
        // Still -1 until a length chunk has been read, so a file whose frames come first is
        // refused.
        if (seconds < 0.0) {
            rd.Fail(where, "no frame length before it");
            break;
        }
        uint64_t n = 0;
        if (!rd.Varint(where.c_str(), n)) break;
        if (tag == kTagIdle) {
            // The loop condition keeps the frames below count, so the subtraction cannot wrap.
            // With 10 frames announced and 7 read, a run of 3 fits and 4 is refused before the
            // resize.
            if (n == 0 || n > count - r.frames.size()) {
                rd.Fail(where, "a run of " + std::to_string(n) + " idle frames does not fit the frame count");
                break;
            }
            r.frames.resize(r.frames.size() + n, ReplayFrame{seconds, {}});
            continue;
        }
        if (tag != kTagEvents) {
            rd.Fail(where, "unknown chunk " + std::to_string(tag));
            break;
        }
        if (n == 0 || n > static_cast<uint64_t>(kMaxEventsPerFrame)) {
            rd.Fail(where, std::to_string(n) + " events (1 to " + std::to_string(kMaxEventsPerFrame) + " allowed)");
            break;
        }
        ReplayFrame frame{seconds, {}};
        for (uint64_t k = 0; k < n && rd.ok(); ++k) {
            const std::string field = where + " event " + std::to_string(k + 1);
            std::string words, why;
            if (!rd.Text(field.c_str(), words, false)) break;
            auto e = ParseEvent(words, why);
            if (!e) {
                rd.Fail(field, "\"" + words + "\": " + why);
                break;
            }
            frame.events.push_back(std::move(*e));
        }
        // A frame broken off by a bad event is added as well, but the reader has failed by then
        // and the whole replay is refused below.
        r.frames.push_back(std::move(frame));
    }
    // For version 1 the path stays empty, and the frames must then reach the end of the body by
    // themselves.
    if (rd.ok() && version >= 2) ReadPath(rd, r.path);
    if (rd.ok() && rd.offset() != body.size()) rd.Fail("end", "bytes after the last frame");
    if (!rd.ok()) return refuse(fault);
    return r;
}

std::string ReplayFile::Reseal(std::string bytes) {
    // Too short to hold a checksum, so it comes back unchanged.
    if (bytes.size() < 4) return bytes;
    bytes.resize(bytes.size() - 4);
    Writer w;
    w.out = std::move(bytes);
    w.Put<uint32_t>(Fnv1a32(w.out));
    return std::move(w.out);
}

std::optional<Replay> ReplayFile::Load(const std::string& path, std::string& error) {
    std::string why;
    // The limit applies while reading as well; Decode repeats it for callers that bring their own
    // bytes.
    auto bytes = engine::FileIO::ReadWholeFile(path, kMaxBytes, &why);
    if (!bytes) {
        error = why.empty() ? path + ": cannot be read" : why;
        return std::nullopt;
    }
    return Decode(*bytes, path, error);
}

bool ReplayFile::Save(const std::string& path, const Replay& replay, std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so nothing is made and ec stays clear. A folder that
    // already exists is not an error either.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    return engine::FileIO::WriteWholeFileAtomic(path, Encode(replay), &error);
}

}  // namespace dirtline
