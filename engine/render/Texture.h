#pragma once
// A texture's pixels on the CPU side (RGBA, 8 bits a channel, rows from the top). The GL
// renderer uploads them on first use and again whenever version() changes.
#include <cstdint>
#include <functional>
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
    // A texture whose size is known now and whose pixels are made the first time they are
    // asked for: a painted atlas that a game without a window never draws is never painted.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::function<std::vector<uint8_t>()> make,
                                             std::string name = {});
    // A PNG (or any format stb_image reads); none when the file is missing or unreadable (logged).
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    static std::shared_ptr<Texture> White();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const {
        if (make_) MakePixels();
        return pixels_;
    }
    // False only for a deferred texture whose pixels nobody has asked for yet.
    bool pixelsMade() const { return !make_; }
    uint64_t version() const { return version_; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;

    // Opaque slot for the renderer's GPU object; engine code outside the renderer leaves it alone.
    std::shared_ptr<void> gpu;
    uint64_t gpuVersion = 0;

private:
    void MakePixels() const;
    std::string name_;
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<std::vector<uint8_t>()> make_;
    uint64_t version_ = 1;
};

}  // namespace engine
