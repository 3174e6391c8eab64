#pragma once
// A texture's pixels on the CPU side (RGBA, 8 bits a channel, rows from the top). The GL
// renderer uploads them on first use and again whenever version() changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Clamp, Repeat };

    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    // A PNG (or any format stb_image reads); none when the file is missing or unreadable (logged).
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    static std::shared_ptr<Texture> White();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Replaces the pixels (same or new size).
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t version() const { return version_; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;

    // Opaque slot for the renderer's GPU object; engine code outside the renderer leaves it alone.
    std::shared_ptr<void> gpu;
    uint64_t gpuVersion = 0;

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
