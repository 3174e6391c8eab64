#include "engine/ui/UIAtlas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISpriteCanvas.h"

namespace engine {

UIAtlas::UIAtlas(std::string name, std::shared_ptr<Texture> texture, std::vector<Sprite> sprites)
    : name_(std::move(name)), texture_(std::move(texture)) {
    for (auto& s : sprites) sprites_[s.name] = s;
}

const UIAtlas::Sprite* UIAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> UIAtlas::spriteNames() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

const UIAtlas& UIAtlas::Resolved() const {
    const UIAtlas* a = this;
    for (int guard = 0; a->replacement && guard < 16; ++guard) a = a->replacement.get();
    return *a;
}

namespace {

using nlohmann::json;

constexpr int kMaxAtlasSide = 8192;  // texels; a description asking for more is refused

glm::vec4 ColorOf(const json& j, const glm::vec4& fallback) {
    if (j.is_null()) return fallback;
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) throw std::runtime_error("colour \"" + s + "\" is not #rrggbb or #rrggbbaa");
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    auto v = j.get<std::vector<float>>();
    if (v.size() != 3 && v.size() != 4) throw std::runtime_error("a colour needs 3 or 4 numbers");
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

glm::vec2 Vec2Of(const json& j, glm::vec2 fallback) {
    if (j.is_null()) return fallback;
    auto v = j.get<std::vector<float>>();
    if (v.size() != 2) throw std::runtime_error("a point needs 2 numbers");
    return {v[0], v[1]};
}

glm::vec4 Vec4Of(const json& j, glm::vec4 fallback) {
    if (j.is_null()) return fallback;
    auto v = j.get<std::vector<float>>();
    if (v.size() != 4) throw std::runtime_error("a rectangle or border needs 4 numbers");
    return {v[0], v[1], v[2], v[3]};
}

std::vector<glm::vec2> PointsOf(const json& j) {
    std::vector<glm::vec2> out;
    for (auto& p : j) out.push_back(Vec2Of(p, {}));
    return out;
}

void Replace(std::string& s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
}

void PaintLayer(UISpriteCanvas& canvas, const json& layer, const std::string& spriteName, float tint, const UIFont* font) {
    auto get = [&](const char* key) { return layer.contains(key) ? layer[key] : json(); };
    float w = float(canvas.width()), h = float(canvas.height());
    auto shade = [&](glm::vec4 c) { return glm::vec4(glm::vec3(c) * tint, c.w); };
    glm::vec4 color = shade(ColorOf(get("color"), glm::vec4(1.0f)));
    glm::vec4 rect = Vec4Of(get("rect"), {0, 0, w, h});
    glm::vec2 center = Vec2Of(get("center"), {w * 0.5f, h * 0.5f});
    float radius = get("radius").is_null() ? std::min(w, h) * 0.5f : get("radius").get<float>();
    std::string shape = layer.at("shape").get<std::string>();
    if (shape == "roundrect") {
        canvas.RoundRect(rect, get("radius").is_null() ? 0.0f : radius, color);
    } else if (shape == "gradient") {
        canvas.Gradient(rect, get("radius").is_null() ? 0.0f : radius, shade(ColorOf(get("top"), glm::vec4(1.0f))),
                        shade(ColorOf(get("bottom"), glm::vec4(1.0f))));
    } else if (shape == "circle") {
        canvas.Circle(center, radius, color);
    } else if (shape == "ring") {
        canvas.Ring(center, radius, layer.value("width", 4.0f), color);
    } else if (shape == "polygon") {
        canvas.Polygon(PointsOf(layer.at("points")), color);
    } else if (shape == "line") {
        canvas.Line(PointsOf(layer.at("points")), layer.value("width", 4.0f), color);
    } else if (shape == "star") {
        canvas.Star(center, radius, layer.value("inner", radius * 0.45f), layer.value("points", 5), color);
    } else if (shape == "text") {
        if (!font) throw std::runtime_error("text layer needs a font");
        std::string text = layer.at("text").get<std::string>();
        Replace(text, "{name}", spriteName);
        canvas.Text(*font, DecodeUtf8(text), layer.value("size", 20.0f), center, color);
    } else {
        throw std::runtime_error("unknown shape \"" + shape + "\"");
    }
}

struct Made {
    UIAtlas::Sprite sprite;
    std::vector<uint8_t> rgba;
};

}  // namespace

std::shared_ptr<UIAtlas> UIAtlas::LoadDescription(const std::string& path, const UIFont* font) {
    std::string error;
    // Read through the bounded reader first; the description is then parsed from its text.
    JsonReader::Result read = JsonReader::ReadFile(path, ContentFileLimits);
    if (!read) {
        Log::Error("UI", "atlas description unusable: " + read.error);
        return nullptr;
    }
    auto atlas = FromDocument(read.document, font, &error);
    if (!atlas) Log::Error("UI", "atlas description " + path + ": " + error);
    return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::FromDescription(std::string_view text, const UIFont* font, std::string* error) {
    JsonReader::Result read = JsonReader::Parse(text, "atlas description", ContentFileLimits);
    if (!read) {
        if (error) *error = read.error;
        return nullptr;
    }
    return FromDocument(read.document, font, error);
}

std::shared_ptr<UIAtlas> UIAtlas::FromDocument(const nlohmann::json& doc, const UIFont* font, std::string* error) {
    std::vector<Made> made;
    std::string atlasName;
    int atlasWidth = 1024, padding = 2;
    std::string current;
    try {
        atlasName = doc.value("name", std::string("atlas"));
        atlasWidth = doc.contains("width") ? JsonReader::Int(doc["width"]).value_or(0) : 1024;
        padding = doc.contains("padding") ? JsonReader::Int(doc["padding"]).value_or(-1) : 2;
        if (atlasWidth < 1 || atlasWidth > kMaxAtlasSide) throw std::runtime_error("width must be 1 to 8192");
        if (padding < 0 || padding > 64) throw std::runtime_error("padding must be 0 to 64");
        for (const json& entry : doc.at("sprites")) {
            std::vector<std::string> names;
            if (entry.contains("names")) names = entry["names"].get<std::vector<std::string>>();
            else names.push_back(entry.at("name").get<std::string>());
            auto size = entry.at("size").get<std::vector<int>>();
            if (size.size() != 2 || size[0] <= 0 || size[1] <= 0 || size[0] > atlasWidth || size[1] > kMaxAtlasSide)
                throw std::runtime_error("bad size");
            glm::vec4 border = Vec4Of(entry.contains("border") ? entry["border"] : json(), glm::vec4(0.0f));
            // A "pressed" entry also makes "<name>_pressed", the same shapes a shade darker.
            std::vector<std::pair<std::string, float>> variants;
            for (auto& n : names) {
                variants.push_back({n, 1.0f});
                if (entry.value("pressed", false)) variants.push_back({n + "_pressed", entry.value("pressedShade", 0.72f)});
            }
            for (auto& [name, tint] : variants) {
                current = name;
                UISpriteCanvas canvas(size[0], size[1]);
                for (const json& layer : entry.at("layers")) PaintLayer(canvas, layer, name, tint, font);
                Sprite s;
                s.name = name;
                s.width = size[0];
                s.height = size[1];
                s.border = border;
                made.push_back({s, canvas.ToRgba()});
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = (current.empty() ? "" : "sprite \"" + JsonReader::Quote(current) + "\": ") + JsonReader::Describe(e);
        return nullptr;
    }
    // Shelf packing, tallest first.
    std::vector<size_t> order(made.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return made[a].sprite.height > made[b].sprite.height; });
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        Sprite& s = made[i].sprite;
        if (x + s.width + padding > atlasWidth) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        s.x = x;
        s.y = y;
        x += s.width + padding;
        shelf = std::max(shelf, s.height);
    }
    if (y + shelf + padding > kMaxAtlasSide) {
        if (error) *error = "the sprites do not fit an atlas of 8192 texels";
        return nullptr;
    }
    int height = 1;
    while (height < y + shelf + padding) height *= 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(atlasWidth * height * 4), 0);
    std::vector<Sprite> sprites;
    for (auto& m : made) {
        const Sprite& s = m.sprite;
        for (int row = 0; row < s.height; ++row)
            std::copy_n(m.rgba.begin() + row * s.width * 4, s.width * 4,
                        pixels.begin() + ((s.y + row) * atlasWidth + s.x) * 4);
        sprites.push_back(s);
    }
    auto texture = Texture::FromPixels(atlasWidth, height, std::move(pixels), "atlas:" + atlasName);
    return std::make_shared<UIAtlas>(atlasName, std::move(texture), std::move(sprites));
}

}  // namespace engine
