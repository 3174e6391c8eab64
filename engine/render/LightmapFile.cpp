/*
 * Writes and reads a baked lightmap as a PNG whose text chunk says where the map lies in the
 * level. Encode has stb write the image and splices the chunk in; Load reads a file and hands it
 * to Decode, which has ReadInfo check the chunks and the placement before stb decodes any pixels.
 * Failures on the reading side return nullopt with a message in error, and Encode returns an empty
 * string. TextOf and ReadInfo share the field names and ranges, so a field added to one must be
 * added to the other.
 */
#include "engine/render/LightmapFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/platform/FileIO.h"
#include "engine/platform/Fnv1a.h"

namespace engine {

namespace {

constexpr const char* kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kSignatureSize = 8;
// Bounds the chunk walk, since a file could otherwise be made of very many empty chunks.
constexpr std::size_t kMaxChunks = 4096;
constexpr std::size_t kMaxTextBytes = 1024;
constexpr float kMaxCoordinate = 1.0e5f;  // metres: far beyond any level

// The CRC-32 that PNG chunks use, low bit first. The value is inverted on entry and on return, so
// passing an earlier result as crc carries on over the next bytes as if they were one block.
uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
    // Built on the first call and kept: entry n is the remainder of the single byte n, which lets
    // the loop below take a byte per step instead of a bit.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// The caller must make sure four bytes exist from at. Reading them as unsigned keeps a byte of
// 0x80 or more from spreading its sign into the higher bits.
uint32_t ReadBE32(const std::string& s, std::size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void AppendBE32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

// Nine significant digits are enough for any float to read back as exactly the same value.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

// Fields are split at spaces when read back, so info.source must not contain one; SourceHashText's
// form has none.
std::string TextOf(const LightmapFile::Info& info) {
    const LightmapPlacement& p = info.placement;
    return "version=1 source=" + info.source + " x=" + Number(p.origin.x) + " y=" + Number(p.origin.y) +
           " z=" + Number(p.origin.z) + " texel=" + Number(p.texel) + " width=" + std::to_string(p.width) +
           " plane=" + std::to_string(p.planeRows) + " top=" + std::to_string(p.topRows) +
           " heightBase=" + Number(p.heightBase) + " heightRange=" + Number(p.heightRange) +
           " planeNear=" + Number(p.planeDepth.x) + " planeFar=" + Number(p.planeDepth.y);
}

// The whole text must be the number: "1.5m" stops at the m and is refused, as is an empty value.
// from_chars accepts "inf" and "nan", hence the isfinite test.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string LightmapFile::SourceHash(std::string_view bytes) { return SourceHashText(Fnv1a64(bytes)); }

// Zero-padded to 16 digits, so the same hash always gives the same text and sources can be
// compared as strings.
std::string LightmapFile::SourceHashText(uint64_t hash) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

// rgba holds four bytes a texel, the plane map's rows and then the top map's: width 4 with 2 plane
// rows and 1 top row needs 48 bytes. Any other size returns an empty string.
std::string LightmapFile::Encode(const Info& info, const std::vector<uint8_t>& rgba) {
    const LightmapPlacement& p = info.placement;
    const int rows = p.planeRows + p.topRows;
    std::string png;
    // stb hands over its output through this callback, and the context pointer is the string being
    // filled.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (p.width <= 0 || rows <= 0 || rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(rows) * 4 ||
        !stbi_write_png_to_func(append, &png, p.width, rows, 4, rgba.data(), p.width * 4))
        return {};
    // The text chunk goes straight after the header chunk (signature 8 bytes, IHDR 25).
    const std::string text = std::string(kTextKey) + '\0' + TextOf(info);
    std::string chunk;
    // The length counts the text alone, while the checksum below covers the type and the text;
    // hence the 4 bytes skipped there.
    AppendBE32(chunk, static_cast<uint32_t>(text.size()));
    chunk += "tEXt" + text;
    AppendBE32(chunk, Crc32(reinterpret_cast<const uint8_t*>(chunk.data() + 4), chunk.size() - 4));
    // Byte 33 is the first after IHDR, which PNG requires to be the first chunk.
    png.insert(kSignatureSize + 25, chunk);
    return png;
}

// Reads only the chunks and the text, never the pixels, so the placement is known without decoding
// the image. The result is returned only when every field has passed its range.
std::optional<LightmapFile::Info> LightmapFile::ReadInfo(const std::string& png, std::string& error) {
    if (png.size() < kSignatureSize || std::memcmp(png.data(), kSignature, kSignatureSize) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    std::string text;
    bool found = false;
    std::size_t at = kSignatureSize;
    // Every chunk's checksum is checked up to the end chunk, so damage anywhere is caught.
    for (std::size_t count = 0;; ++count) {
        if (count == kMaxChunks) {
            error = "more than " + std::to_string(kMaxChunks) + " chunks";
            return std::nullopt;
        }
        // 12 bytes is the smallest chunk: length, type and checksum of 4 each with no body. at
        // never passes the end, because the length check below holds each step inside the file, so
        // the subtraction cannot wrap.
        if (png.size() - at < 12) {
            error = "cut short: no end chunk";
            return std::nullopt;
        }
        const uint32_t length = ReadBE32(png, at);
        const std::string type = png.substr(at + 4, 4);
        // Compared by subtraction because length comes from the file, and adding 12 to a huge one
        // could overflow where size_t is 32 bits.
        if (length > png.size() - at - 12) {
            error = "chunk " + type + ": runs past the end of the file";
            return std::nullopt;
        }
        const auto* body = reinterpret_cast<const uint8_t*>(png.data() + at + 4);
        // body starts at the type, so length + 4 bytes are summed and the stored checksum follows
        // at at + 8 + length.
        if (Crc32(body, length + 4) != ReadBE32(png, at + 8 + length)) {
            error = "chunk " + type + ": damaged (checksum)";
            return std::nullopt;
        }
        // The walk ends here with the text in hand or fails; bytes after the end chunk are not
        // looked at.
        if (type == "IEND") {
            if (found) break;
            error = "no \"" + std::string(kTextKey) + "\" text chunk";
            return std::nullopt;
        }
        // Only the first text chunk with our key counts. Others, such as one an image editor adds,
        // are passed over once their checksum holds.
        if (type == "tEXt" && !found) {
            const std::string data = png.substr(at + 8, length);
            const std::size_t nul = data.find('\0');
            if (nul != std::string::npos && data.substr(0, nul) == kTextKey) {
                text = data.substr(nul + 1);
                found = true;
            }
        }
        at += 12 + length;
    }
    if (text.size() > kMaxTextBytes) {
        error = "text chunk: longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return std::nullopt;
    }
    std::map<std::string, std::string> fields;
    std::size_t pos = 0;
    // Splits at single spaces. Two in a row make an empty item, which is refused, while one at the
    // very end is harmless because pos then equals the size.
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(pos, end - pos);
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "text chunk: \"" + item + "\" is not a field=value pair";
            return std::nullopt;
        }
        // Only the first = divides, so a value may hold more of them. A repeated name keeps its
        // last value, and names not asked for below are ignored.
        fields[item.substr(0, eq)] = item.substr(eq + 1);
        pos = end + 1;
    }
    auto field = [&](const char* name, std::string& value) {
        auto it = fields.find(name);
        if (it == fields.end()) {
            error = std::string(name) + ": missing";
            return false;
        }
        value = it->second;
        return true;
    };
    Info info;
    LightmapPlacement& p = info.placement;
    std::string value;
    // Checked before the other fields, so a file of another version is reported as that and not as
    // missing some field.
    if (!field("version", value)) return std::nullopt;
    if (value != "1") {
        error = "version: " + value + " is not a version this game reads";
        return std::nullopt;
    }
    if (!field("source", info.source)) return std::nullopt;
    struct FloatField {
        const char* name;
        float* out;
        float least, most;
    };
    // Limits are inclusive. texel and heightRange start above zero because the shader divides by
    // the texel size and scales heights by the range.
    const FloatField floats[] = {
        {"x", &p.origin.x, -kMaxCoordinate, kMaxCoordinate},
        {"y", &p.origin.y, -kMaxCoordinate, kMaxCoordinate},
        {"z", &p.origin.z, -kMaxCoordinate, kMaxCoordinate},
        {"texel", &p.texel, 0.01f, 100.0f},
        {"heightBase", &p.heightBase, -kMaxCoordinate, kMaxCoordinate},
        {"heightRange", &p.heightRange, 0.01f, kMaxCoordinate},
        {"planeNear", &p.planeDepth.x, -kMaxCoordinate, kMaxCoordinate},
        {"planeFar", &p.planeDepth.y, -kMaxCoordinate, kMaxCoordinate},
    };
    for (const FloatField& f : floats) {
        if (!field(f.name, value)) return std::nullopt;
        if (!ParseFloat(value, *f.out) || *f.out < f.least || *f.out > f.most) {
            error = std::string(f.name) + ": \"" + value + "\" is not a number from " + Number(f.least) + " to " +
                    Number(f.most);
            return std::nullopt;
        }
    }
    struct IntField {
        const char* name;
        int* out;
        int least, most;
    };
    // top may be 0, a map without ground-top rows, but there is always at least one plane row.
    const IntField ints[] = {
        {"width", &p.width, 1, kMaxWidth}, {"plane", &p.planeRows, 1, kMaxRows}, {"top", &p.topRows, 0, kMaxRows}};
    for (const IntField& f : ints) {
        if (!field(f.name, value)) return std::nullopt;
        if (!ParseInt(value, *f.out) || *f.out < f.least || *f.out > f.most) {
            error = std::string(f.name) + ": \"" + value + "\" is not a whole number from " + std::to_string(f.least) +
                    " to " + std::to_string(f.most);
            return std::nullopt;
        }
    }
    // Each count passed alone, yet both maps share one image, so their sum has to fit its height
    // limit too.
    if (p.planeRows + p.topRows > kMaxRows) {
        error = "plane, top: more than " + std::to_string(kMaxRows) + " rows together";
        return std::nullopt;
    }
    // Equal depths are refused as well: the band between them must have some thickness.
    if (p.planeDepth.x >= p.planeDepth.y) {
        error = "planeNear: not nearer than planeFar";
        return std::nullopt;
    }
    return info;
}

// name leads each error message and names the texture. infoOut may be null and is written only on
// success.
std::optional<LightmapData> LightmapFile::Decode(const std::string& png, const std::string& name, Info* infoOut,
                                                 std::string& error) {
    auto fail = [&](const std::string& fault) {
        error = name + ": " + fault;
        return std::nullopt;
    };
    if (png.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    std::string fault;
    auto info = ReadInfo(png, fault);
    if (!info) return fail(fault);
    const LightmapPlacement& p = info->placement;
    const int rows = p.planeRows + p.topRows;
    // The header's size is checked before any pixel is decoded.
    int w = 0, h = 0, n = 0;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(png.data());
    const int size = static_cast<int>(png.size());
    // Reads just the image header, so an oversized picture is turned away before memory for its
    // pixels is taken.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &n))
        return fail(std::string("image: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable"));
    if (w > kMaxWidth || h > kMaxRows)
        return fail("image: " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                    std::to_string(kMaxWidth) + " x " + std::to_string(kMaxRows));
    // The text and the image must agree, or the row where the plane map ends and the top map
    // begins would be wrong: plane=100 and top=20 need an image 120 high.
    if (w != p.width || h != rows)
        return fail("image: " + std::to_string(w) + " x " + std::to_string(h) + " is not the " + std::to_string(p.width) +
                    " x " + std::to_string(rows) + " its text chunk says");
    // The 4 asks for RGBA whatever the file stores, which is what the copy's size below counts on.
    unsigned char* data = stbi_load_from_memory(bytes, size, &w, &h, &n, 4);
    if (!data) return fail(std::string("image: ") + (stbi_failure_reason() ? stbi_failure_reason() : "undecodable"));
    // Copied so that stb's buffer can be freed at once; the vector then moves into the texture.
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    LightmapData out;
    out.lightmapFar = Texture::FromPixels(w, h, std::move(px), name);
    // Linear blends neighbouring texels into soft shadow edges, and Clamp keeps the left and right
    // edges from blending with each other.
    out.lightmapFar->filter = Texture::Filter::Linear;
    out.lightmapFar->wrap = Texture::Wrap::Clamp;
    out.placement = p;
    if (infoOut) *infoOut = *info;
    return out;
}

// The size limit goes to the reader too, so an oversized file is refused there. The path serves as
// the name in Decode's messages; info is left alone on failure.
std::optional<LightmapData> LightmapFile::Load(const std::string& path, Info* info, std::string& error) {
    std::string fault;
    auto bytes = FileIO::ReadWholeFile(path, kMaxBytes, &fault);
    if (!bytes) {
        error = fault.empty() ? path + ": cannot be read" : fault;
        return std::nullopt;
    }
    return Decode(*bytes, path, info, error);
}

}  // namespace engine
