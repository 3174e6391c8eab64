/*
 * Holds RGBA pixels, four bytes each, from memory, an image file or a function run later. Deferred
 * records the size at once but leaves the pixels empty until MakePixels runs the function. Both
 * ways in fit the buffer to the stated size.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    // Pads with 255 or cuts: a 2 by 2 texture given 12 bytes grows to 16. A negative size counts
    // as zero.
    pixels_.resize(static_cast<size_t>(width_ > 0 ? width_ : 0) * static_cast<size_t>(height_ > 0 ? height_ : 0) * 4, 255);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<std::vector<uint8_t>()> make,
                                          std::string name) {
    auto texture = std::make_shared<Texture>(0, 0, std::vector<uint8_t>{}, std::move(name));
    texture->width_ = width;
    texture->height_ = height;
    texture->make_ = std::move(make);
    return texture;
}

void Texture::MakePixels() const {
    // Moved out and cleared first, so the function runs once and what it captured is freed on
    // return.
    auto make = std::move(make_);
    make_ = nullptr;
    pixels_ = make();
    pixels_.resize(static_cast<size_t>(width_ > 0 ? width_ : 0) * static_cast<size_t>(height_ > 0 ? height_ : 0) * 4, 255);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds; n only reports the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("Texture", "cannot load " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(px), path);
}

std::shared_ptr<Texture> Texture::White() {
    // One texture shared by all callers, so a change to its settings reaches each of them.
    static std::shared_ptr<Texture> white = FromPixels(1, 1, {255, 255, 255, 255}, "white");
    return white;
}

}  // namespace engine
