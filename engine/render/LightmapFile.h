#pragma once
// A scene's baked light as it is kept on disk: an RGBA PNG (the two maps of LightmapPlacement)
// with one text chunk, "dirtline-lightmap", that says where the maps lie in the world and
// which source file they were baked from. The file is untrusted: its size, its dimensions and
// every field are checked before the pixels are decoded, and a bad file is refused with a
// message naming the file, the field and the fault.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderSettings.h"

namespace engine {

struct LightmapFile {
    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxRows = 1024;
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    static constexpr const char* kTextKey = "dirtline-lightmap";

    // What the text chunk says.
    struct Info {
        LightmapPlacement placement;
        std::string source;  // the hash of the file it was baked from ("fnv1a64:<16 hex digits>")
    };

    // The PNG bytes of the maps (rgba: width x (planeRows + topRows) pixels, rows from the top).
    static std::string Encode(const Info& info, const std::vector<uint8_t>& rgba);
    // The text chunk of PNG bytes, checked; none with error set when it is missing or bad.
    static std::optional<Info> ReadInfo(const std::string& png, std::string& error);
    // Reads, checks and decodes a lightmap file; none with error "<path>: <field>: <fault>".
    static std::optional<LightmapData> Load(const std::string& path, Info* info, std::string& error);
    static std::optional<LightmapData> Decode(const std::string& png, const std::string& name, Info* info,
                                              std::string& error);

    // The source file's FNV-1a (engine::Fnv1a64), written as the text chunk's source field spells it.
    static std::string SourceHash(std::string_view bytes);
    static std::string SourceHashText(uint64_t hash);
};

}  // namespace engine
