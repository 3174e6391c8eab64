/*
 * Turns a painted atlas into one checksummed byte string and back, and carries it to and from
 * disk. Key hashes what the painting depends on; Write encodes an entry under that key and queues
 * it, while Read loads the file and hands it to Decode, which refuses it unless key, sizes and
 * checksum agree. Encode and Decode must keep the same field order: magic, format, key, name,
 * scale, width, height, sprite count, sprites, texel length, texels, checksum.
 */
#include "engine/ui/AtlasCache.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/UIFont.h"

namespace engine {

namespace {

// Raise this whenever the file layout or the way sprites are painted changes (the shapes in
// UIAtlas, UISpriteCanvas, the font's baking), so that atlases painted before are painted again.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'D', 'L', 'A', 'T', 'L', 'A', 'S', '\n'};
constexpr int kMaxSide = 8192;
constexpr uint32_t kMaxName = 1024;
// Checked before the sprite list is resized, so a damaged count cannot ask for a huge allocation.
constexpr uint32_t kMaxSprites = 1u << 16;
// The largest file a valid atlas makes: every texel of the largest texture plus its layout.
constexpr std::size_t kMaxFileBytes = std::size_t{kMaxSide} * kMaxSide * 4 + (std::size_t{32} << 20);

// Folds bytes into a running hash eight at a time, then the tail singly, then the length: 20 bytes
// make two words and four tail bytes. Mixing in the length makes the boundaries between chained
// calls count. Both keys and checksums come from here, so any change to it makes the files already
// kept unusable.
uint64_t Mix(uint64_t h, std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // Copied rather than read through a cast pointer, because the bytes may not be aligned for
        // a 64-bit load.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    h = (h ^ n) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}

uint64_t MixNumber(uint64_t h, uint64_t v) {
    char b[8];
    std::memcpy(b, &v, 8);
    return Mix(h, {b, 8});
}

// Appends numbers lowest byte first whatever the machine's own order: 258 becomes the bytes 2, 1,
// 0, 0. Texts carry their length in front and no terminator.
class Writer {
public:
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void F32(float f) {
        uint32_t v;
        // The bits are kept as they are, so a border reads back exactly, with no rounding through
        // text.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        out += s;
    }
    std::string out;
};

// A cursor over bytes it does not own, which must outlive it and any part it hands out. Reads
// return false when too little is left; a longer read may have moved the cursor by then, so
// callers stop at the first failure.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}
    bool Take(std::size_t n, std::string_view& part) {
        // Compares with what is left instead of adding n to the position, so a huge n cannot wrap
        // round; at_ never passes the end, which keeps the subtraction valid.
        if (in_.size() - at_ < n) return false;
        part = in_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool U32(uint32_t& v) {
        std::string_view p;
        if (!Take(4, p)) return false;
        v = 0;
        // Without the unsigned char cast, a byte of 0x80 or more could be sign-extended and
        // overwrite the higher bits.
        for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t lo, hi;
        if (!U32(lo) || !U32(hi)) return false;
        v = uint64_t(lo) | (uint64_t(hi) << 32);
        return true;
    }
    bool I32(int& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<int>(static_cast<int32_t>(u));
        return true;
    }
    bool F32(float& f) {
        uint32_t v;
        if (!U32(v)) return false;
        std::memcpy(&f, &v, 4);
        return true;
    }
    bool Text(std::string& s) {
        uint32_t n;
        std::string_view p;
        if (!U32(n) || n > kMaxName || !Take(n, p)) return false;
        s.assign(p);
        return true;
    }
    std::size_t at() const { return at_; }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

std::optional<AtlasCache::Entry> Refuse(std::string* why, const std::string& what) {
    if (why) *why = what;
    return std::nullopt;
}

}  // namespace

std::string AtlasCache::DefaultFolder() {
    if (Application::persistentDataPath.empty()) return {};
    return (std::filesystem::path(Application::persistentDataPath) / "cache").string();
}

std::string AtlasCache::PathFor(const std::string& folder, int scale) {
    return (std::filesystem::path(folder) / ("atlas@" + std::to_string(scale) + "x.bin")).string();
}

uint64_t AtlasCache::Key(std::string_view description, int scale, const UIFont* font) {
    // Starting from the format number means that raising kFormat changes the keys as well as the
    // header.
    uint64_t h = MixNumber(0x6A09E667F3BCC908ull, kFormat);
    h = MixNumber(h, static_cast<uint64_t>(scale));
    h = Mix(h, description);
    if (font) {
        const auto& file = font->fileBytes();
        h = Mix(h, {reinterpret_cast<const char*>(file.data()), file.size()});
        float bake = font->bakeSize();
        uint32_t bits;
        // The size is hashed by its bits, so even a fractional change of the baked size gives
        // another input to the key.
        std::memcpy(&bits, &bake, 4);
        h = MixNumber(h, bits);
    } else {
        h = MixNumber(h, 0x4E4F464F4E54ull);  // no font: text layers were refused
    }
    return h;
}

std::string AtlasCache::Encode(uint64_t key, const Entry& e) {
    Writer w;
    // A sprite takes 36 bytes besides its name (a length, four integers and four floats), so 48
    // leaves 12 for the name. Longer names only make the string grow.
    w.out.reserve(e.rgba.size() + 64 + e.sprites.size() * 48);
    w.out.append(kMagic, sizeof kMagic);
    w.U32(kFormat);
    w.U64(key);
    w.Text(e.name);
    w.U32(static_cast<uint32_t>(e.scale));
    w.U32(static_cast<uint32_t>(e.width));
    w.U32(static_cast<uint32_t>(e.height));
    w.U32(static_cast<uint32_t>(e.sprites.size()));
    for (const auto& s : e.sprites) {
        w.Text(s.name);
        for (int v : {s.x, s.y, s.width, s.height}) w.U32(static_cast<uint32_t>(v));
        for (int i = 0; i < 4; ++i) w.F32(s.border[i]);
    }
    w.U64(e.rgba.size());
    w.out.append(reinterpret_cast<const char*>(e.rgba.data()), e.rgba.size());
    // The sum is worked out before U64 appends it, so it covers everything from the magic to the
    // last texel but not itself.
    w.U64(Mix(0, w.out));
    // A member is not moved out by a plain return; without the move all the texels would be
    // copied.
    return std::move(w.out);
}

// Each size is checked before it is used to allocate or read, because the checksum can only be
// compared once the end of the texels has been found. The first mismatch ends the decoding with
// its reason.
std::optional<AtlasCache::Entry> AtlasCache::Decode(std::string_view bytes, uint64_t key, std::string* why) {
    // Twenty bytes at least: eight of magic, four of format and eight of key.
    if (bytes.size() < sizeof kMagic + 12 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Refuse(why, "not an atlas cache file");
    Reader r(bytes.substr(sizeof kMagic));
    uint32_t format = 0, scale = 0, width = 0, height = 0, count = 0;
    uint64_t storedKey = 0, pixelBytes = 0, sum = 0;
    Entry e;
    if (!r.U32(format) || format != kFormat) return Refuse(why, "another format");
    if (!r.U64(storedKey) || storedKey != key) return Refuse(why, "made from another description, scale or font");
    if (!r.Text(e.name)) return Refuse(why, "the atlas name is cut short or too long");
    if (!r.U32(scale) || scale < 1 || scale > 4) return Refuse(why, "bad scale");
    if (!r.U32(width) || !r.U32(height) || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return Refuse(why, "bad texture size");
    if (!r.U32(count) || count > kMaxSprites) return Refuse(why, "bad sprite count");
    e.scale = static_cast<int>(scale);
    e.width = static_cast<int>(width);
    e.height = static_cast<int>(height);
    e.sprites.resize(count);
    for (auto& s : e.sprites) {
        if (!r.Text(s.name) || !r.I32(s.x) || !r.I32(s.y) || !r.I32(s.width) || !r.I32(s.height))
            return Refuse(why, "a sprite is cut short");
        for (int i = 0; i < 4; ++i)
            if (!r.F32(s.border[i]) || !std::isfinite(s.border[i])) return Refuse(why, "bad sprite border");
        // The width is subtracted from the texture's side instead of added to x, which could
        // overflow. In a texture 256 wide, a sprite 32 wide may start at 224 at the latest.
        if (s.name.empty() || s.x < 0 || s.y < 0 || s.width < 1 || s.height < 1 || s.x > e.width - s.width ||
            s.y > e.height - s.height)
            return Refuse(why, "a sprite lies outside the texture");
    }
    // The stored length must match the texture size exactly: 1024 by 512 needs 2,097,152 bytes.
    if (!r.U64(pixelBytes) || pixelBytes != uint64_t(width) * height * 4) return Refuse(why, "bad texel count");
    std::string_view texels;
    if (!r.Take(static_cast<std::size_t>(pixelBytes), texels)) return Refuse(why, "the texels are cut short");
    // The reader started after the magic, so the magic's size is added to turn its position into
    // an offset in the whole file.
    const std::size_t summed = sizeof kMagic + r.at();
    // After the checksum the cursor must stand exactly at the end, so extra bytes are refused too.
    if (!r.U64(sum) || sizeof kMagic + r.at() != bytes.size()) return Refuse(why, "wrong length");
    if (sum != Mix(0, bytes.substr(0, summed))) return Refuse(why, "damaged (checksum)");
    e.rgba.assign(reinterpret_cast<const uint8_t*>(texels.data()),
                  reinterpret_cast<const uint8_t*>(texels.data()) + texels.size());
    return e;
}

// Skips the magic and the format without checking them, so the result is only what the bytes
// claim; Decode does the checking.
uint64_t AtlasCache::KeyIn(std::string_view bytes) {
    if (bytes.size() < sizeof kMagic + 12) return 0;
    Reader r(bytes.substr(sizeof kMagic + 4));
    uint64_t key = 0;
    r.U64(key);
    return key;
}

std::string AtlasCache::Reseal(std::string bytes) {
    if (bytes.size() < 8) return bytes;
    Writer w;
    // Uses the same zero seed as Encode and leaves out the last eight bytes, where the sum itself
    // goes.
    w.U64(Mix(0, std::string_view(bytes).substr(0, bytes.size() - 8)));
    bytes.replace(bytes.size() - 8, 8, w.out);
    return bytes;
}

std::optional<AtlasCache::Entry> AtlasCache::Read(const std::string& path, uint64_t key, std::string* why) {
    // A folder, a pipe or a link to nothing where the copy belongs would stop it from ever being
    // kept: it goes aside whole, as the other files of the data folder do, and the atlas is
    // painted and kept anew.
    if (FileIO::HoldsNoFile(path)) {
        std::string error;
        if (auto aside = FileIO::MoveAside(path, "unusable", &error)) {
            Log::Warning("UI", path + ": is not a plain file; it is kept as " + *aside + " and the atlas is painted anew");
            return Refuse(why, "not a plain file (moved aside)");
        }
        Log::Warning("UI", path + ": is not a plain file and cannot be moved aside (" + error +
                               "); the atlas is painted on every start");
        return Refuse(why, "not a plain file");
    }
    if (!FileIO::Exists(path)) return Refuse(why, "no cache file");
    auto bytes = FileIO::ReadWholeFile(path, kMaxFileBytes, why);
    if (!bytes) return std::nullopt;
    return Decode(*bytes, key, why);
}

bool AtlasCache::Write(const std::string& path, uint64_t key, const Entry& entry, std::string* error) {
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that is already there
    // counts as success.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot make the folder for " + path + ": " + ec.message();
        return false;
    }
    // Eight megabytes at scale 2: written by the game's writer, off the main loop when it runs
    // one, and read back from its queue until it has landed.
    BackgroundWriter::Main().Write(path, Encode(key, entry), [path](bool ok, const std::string& why) {
        if (!ok) Log::Warning("UI", "the painted atlas could not be kept in " + path + " (it is painted again next time): " + why);
    });
    return true;
}

}  // namespace engine
