#pragma once
// A painted atlas kept in the data folder, so the game paints its sprites once and not on
// every start. A cache file holds the atlas's name, scale, texture size, sprite rectangles and
// RGBA texels, under a key made from what the painting depends on: the description's bytes,
// the scale and the font (its file and baked size). A file with another key, a damaged one or
// one of another format is not used; the atlas is then painted and the file written anew.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIAtlas.h"

namespace engine {

class UIFont;

class AtlasCache {
public:
    struct Entry {
        std::string name;
        int scale = 1;
        int width = 0, height = 0;
        std::vector<UIAtlas::Sprite> sprites;
        std::vector<uint8_t> rgba;
    };

    // "<data folder>/cache"; empty when there is no data folder (nothing is cached then).
    static std::string DefaultFolder();
    // The file one scale of an atlas is kept in.
    static std::string PathFor(const std::string& folder, int scale);
    static uint64_t Key(std::string_view description, int scale, const UIFont* font);

    static std::string Encode(uint64_t key, const Entry& entry);
    // None, with the reason in why, unless the bytes are a whole, undamaged file for this key.
    static std::optional<Entry> Decode(std::string_view bytes, uint64_t key, std::string* why = nullptr);
    // The key a file says it was made under (0 when it is too short to say).
    static uint64_t KeyIn(std::string_view bytes);
    // The bytes with their closing checksum made to match, so that a test or a fuzzer can
    // reach the fields behind it; bytes too short to hold a checksum come back unchanged.
    static std::string Reseal(std::string bytes);

    // Something other than a file at path (a folder, a pipe, a link to nothing) is moved aside
    // to "<path>.unusable-<n>" so that the copy can be written again.
    static std::optional<Entry> Read(const std::string& path, uint64_t key, std::string* why = nullptr);
    // Creates the folder if need be (false, with the reason, when it cannot) and hands the file
    // to the game's writer (BackgroundWriter::Main), which replaces it atomically, off the main
    // loop when a background writer runs; a write that fails there is logged when it lands.
    static bool Write(const std::string& path, uint64_t key, const Entry& entry, std::string* error = nullptr);
};

}  // namespace engine
