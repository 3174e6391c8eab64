/*
 * Turns a JSON description of simple shapes into one texture and a table of named sprites. PlanOf
 * reads the layers and packs the rectangles, Paint fills one RGBA buffer from that plan, and
 * Assemble joins texture and sprites into an atlas. Load puts a file cache in front of these steps
 * and can postpone the painting; FromDescription and FromDocument paint at once and hand errors to
 * the caller instead of the log. Planning needs no texels, so the atlas size and the sprite places
 * are known even while the texture is still deferred.
 */
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISpriteCanvas.h"

namespace engine {

UIAtlas::UIAtlas(std::string name, std::shared_ptr<Texture> texture, std::vector<Sprite> sprites)
    : name_(std::move(name)), texture_(std::move(texture)) {
    // When a name comes twice, the later sprite overwrites the earlier one in the map.
    for (auto& s : sprites) sprites_[s.name] = s;
}

// Looks in this atlas only; to honour a replacement, call it on Resolved(). The pointer leads into
// the map, so it must not outlive the atlas.
const UIAtlas::Sprite* UIAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : &it->second;
}

// The names come out sorted, as the map keeps them, not in the description's order.
std::vector<std::string> UIAtlas::spriteNames() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

const UIAtlas& UIAtlas::Resolved() const {
    const UIAtlas* a = this;
    // At most 16 links are followed, so a loop of replacements ends too: with two atlases that
    // replace each other, the sixteenth step lands on the one it started from.
    for (int guard = 0; a->replacement && guard < 16; ++guard) a = a->replacement.get();
    return *a;
}

namespace {

using nlohmann::json;

constexpr int kMaxAtlasSide = 8192;  // texels; a description asking for more is refused

// Takes a hex string or a list of 3 or 4 numbers; alpha is 1 when left out. "#ff8000" gives 1,
// 0.502, 0, 1: the pairs start at 1, 3 and 5, after the leading sign. List numbers are used as
// they are, not divided by 255.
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

// Null means the value was left out and gives the fallback. Any other mistake throws, and the
// catch in PlanOf turns it into the error text.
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
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // pattern is not expanded again. The pattern must not be empty: an empty one is found at every
    // place and the loop would not end.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
}

// One layer of a sprite, read from its description: what to paint and where, in canvas pixels.
// Reading every layer first finds every fault in a description before anything is painted.
struct Shape {
    // The kind decides which of the fields below PaintShape reads: a ring uses center, radius,
    // width and color, a gradient rect, radius, top and bottom. The others are ignored for that
    // kind.
    enum class Kind { RoundRect, Gradient, Circle, Ring, Polygon, Line, Star, Text } kind = Kind::RoundRect;
    glm::vec4 color{1.0f}, top{1.0f}, bottom{1.0f}, rect{0.0f};
    glm::vec2 center{0.0f};
    float radius = 0.0f, width = 4.0f, inner = 0.0f, size = 20.0f;
    int points = 5;
    std::vector<glm::vec2> path;
    std::u32string text;
};

// Expects a layer already passed through ScaledLayer, and w and h as the scaled sprite size, so
// the defaults worked out from them need no further scaling.
Shape ShapeOf(const json& layer, float w, float h, const std::string& spriteName, float tint, bool haveFont) {
    // A missing key reads as null, so leaving a key out and writing null both select the default
    // in the helpers above.
    auto get = [&](const char* key) { return layer.contains(key) ? layer[key] : json(); };
    // The tint darkens red, green and blue but leaves alpha alone, so a pressed variant is exactly
    // as see-through as the normal sprite.
    auto shade = [&](glm::vec4 c) { return glm::vec4(glm::vec3(c) * tint, c.w); };
    Shape s;
    s.color = shade(ColorOf(get("color"), glm::vec4(1.0f)));
    s.rect = Vec4Of(get("rect"), {0, 0, w, h});
    s.center = Vec2Of(get("center"), {w * 0.5f, h * 0.5f});
    // Half the shorter side, the largest circle that fits: a sprite of 100 by 60 gets radius 30.
    float radius = get("radius").is_null() ? std::min(w, h) * 0.5f : get("radius").get<float>();
    s.radius = radius;
    std::string shape = layer.at("shape").get<std::string>();
    if (shape == "roundrect" || shape == "gradient") {
        s.kind = shape == "roundrect" ? Shape::Kind::RoundRect : Shape::Kind::Gradient;
        // For rectangles a missing radius means square corners, not the half side used for round
        // shapes.
        s.radius = get("radius").is_null() ? 0.0f : radius;
        if (s.kind == Shape::Kind::Gradient) {
            s.top = shade(ColorOf(get("top"), glm::vec4(1.0f)));
            s.bottom = shade(ColorOf(get("bottom"), glm::vec4(1.0f)));
        }
    } else if (shape == "circle") {
        s.kind = Shape::Kind::Circle;
    } else if (shape == "ring") {
        s.kind = Shape::Kind::Ring;
        s.width = layer.value("width", 4.0f);
    } else if (shape == "polygon") {
        s.kind = Shape::Kind::Polygon;
        s.path = PointsOf(layer.at("points"));
    } else if (shape == "line") {
        s.kind = Shape::Kind::Line;
        s.path = PointsOf(layer.at("points"));
        s.width = layer.value("width", 4.0f);
    } else if (shape == "star") {
        s.kind = Shape::Kind::Star;
        // The default follows the radius, which is scaled already; that is why ScaledLayer fills
        // in no inner value. Radius 20 gives 9.
        s.inner = layer.value("inner", radius * 0.45f);
        s.points = layer.value("points", 5);
    } else if (shape == "text") {
        s.kind = Shape::Kind::Text;
        // Refused while planning, so a text layer without a font fails with a message rather than
        // being skipped silently by PaintShape.
        if (!haveFont) throw std::runtime_error("text layer needs a font");
        std::string text = layer.at("text").get<std::string>();
        Replace(text, "{name}", spriteName);
        s.text = DecodeUtf8(text);
        s.size = layer.value("size", 20.0f);
    } else {
        throw std::runtime_error("unknown shape \"" + shape + "\"");
    }
    return s;
}

void PaintShape(UISpriteCanvas& canvas, const Shape& s, const UIFont* font) {
    switch (s.kind) {
        case Shape::Kind::RoundRect: canvas.RoundRect(s.rect, s.radius, s.color); break;
        case Shape::Kind::Gradient: canvas.Gradient(s.rect, s.radius, s.top, s.bottom); break;
        case Shape::Kind::Circle: canvas.Circle(s.center, s.radius, s.color); break;
        case Shape::Kind::Ring: canvas.Ring(s.center, s.radius, s.width, s.color); break;
        case Shape::Kind::Polygon: canvas.Polygon(s.path, s.color); break;
        case Shape::Kind::Line: canvas.Line(s.path, s.width, s.color); break;
        case Shape::Kind::Star: canvas.Star(s.center, s.radius, s.inner, s.points, s.color); break;
        case Shape::Kind::Text:
            if (font) canvas.Text(*font, s.text, s.size, s.center, s.color);
            break;
    }
}

// A layer with every length in it multiplied by k: the same shape on a larger canvas.
json ScaledLayer(const json& layer, float k) {
    // At scale 1 the layer stays as written and its numbers are not passed through float.
    if (k == 1.0f) return layer;
    json out = layer;
    // Reaches a number, a list of numbers and a list of lists, which covers radius, rect and
    // polygon points. With k = 2, [[1, 2], [3, 4]] becomes [[2, 4], [6, 8]].
    auto scaleNumbers = [k](json& j) {
        if (j.is_number()) j = j.get<float>() * k;
        else if (j.is_array())
            for (json& v : j) {
                if (v.is_number()) v = v.get<float>() * k;
                else if (v.is_array())
                    for (json& w : v)
                        if (w.is_number()) w = w.get<float>() * k;
            }
    };
    // Lengths a layer leaves to their defaults are scaled as well.
    const std::string shape = out.value("shape", "");
    // These defaults repeat the 4 and 20 that ShapeOf falls back to and must change together with
    // them; otherwise a ring without a width would come out thinner in proportion at scale 2 than
    // at scale 1.
    if ((shape == "ring" || shape == "line") && !out.contains("width")) out["width"] = 4.0f;
    if (shape == "text" && !out.contains("size")) out["size"] = 20.0f;
    // In a star "points" is a count, not coordinates, so it is left alone: a star with five points
    // keeps five at scale 2. In a polygon or line the same key holds lengths and is scaled.
    for (const char* key : {"rect", "center", "radius", "width", "points", "inner", "size"})
        if (out.contains(key) && !(std::string(key) == "points" && shape == "star")) scaleNumbers(out[key]);
    return out;
}

// A description read and laid out: the sprites' rectangles and what to paint in each.
struct Plan {
    // sprites and shapes run in parallel: shapes[i] is painted into sprites[i], so neither list
    // may be reordered alone. All sizes here are in texels, with the scale already multiplied in.
    std::string name;
    int scale = 1, width = 0, height = 0;
    std::vector<UIAtlas::Sprite> sprites;     // in the description's order
    std::vector<std::vector<Shape>> shapes;   // one list per sprite
};

// Gives nothing on a fault, with the reason in error when that is not null. It only reads and
// packs, and paints nothing.
std::optional<Plan> PlanOf(const json& doc, bool haveFont, int scale, std::string* error) {
    if (scale < 1 || scale > 4) {
        if (error) *error = "the scale must be 1 to 4, not " + std::to_string(scale);
        return std::nullopt;
    }
    const float k = static_cast<float>(scale);
    Plan plan;
    plan.scale = scale;
    int atlasWidth = 1024, padding = 2;
    std::string current;
    try {
        plan.name = doc.value("name", std::string("atlas"));
        // A value JsonReader::Int cannot deliver becomes 0 here and -1 for the padding, both
        // outside the allowed ranges, so the checks below refuse it.
        atlasWidth = doc.contains("width") ? JsonReader::Int(doc["width"]).value_or(0) : 1024;
        padding = doc.contains("padding") ? JsonReader::Int(doc["padding"]).value_or(-1) : 2;
        if (atlasWidth < 1 || atlasWidth > kMaxAtlasSide) throw std::runtime_error("width must be 1 to 8192");
        // The unscaled width is checked first, so this product is at most 8192 * 4 and cannot
        // overflow. At scale 2 the widest description allowed is 4096.
        if (atlasWidth * scale > kMaxAtlasSide) throw std::runtime_error("width times the scale must be at most 8192");
        atlasWidth *= scale;
        padding *= scale;
        if (padding < 0 || padding > 64) throw std::runtime_error("padding must be 0 to 64");
        for (const json& entry : doc.at("sprites")) {
            std::vector<std::string> names;
            // An entry with "names" gives every name its own sprite and rectangle, all made from
            // the same layers.
            if (entry.contains("names")) names = entry["names"].get<std::vector<std::string>>();
            else names.push_back(entry.at("name").get<std::string>());
            auto size = entry.at("size").get<std::vector<int>>();
            if (size.size() != 2 || size[0] <= 0 || size[1] <= 0 || size[0] * scale > atlasWidth ||
                size[1] * scale > kMaxAtlasSide)
                throw std::runtime_error("bad size");
            size[0] *= scale;
            size[1] *= scale;
            // The border grows with the sprite so that the frame keeps its size on screen: 8 units
            // at scale 2 become 16 texels, and a pixelSize of 0.5 brings them back to 8.
            glm::vec4 border = Vec4Of(entry.contains("border") ? entry["border"] : json(), glm::vec4(0.0f)) * k;
            // A "pressed" entry also makes "<name>_pressed", the same shapes a shade darker.
            std::vector<std::pair<std::string, float>> variants;
            for (auto& n : names) {
                variants.push_back({n, 1.0f});
                if (entry.value("pressed", false)) variants.push_back({n + "_pressed", entry.value("pressedShade", 0.72f)});
            }
            for (auto& [name, tint] : variants) {
                current = name;
                std::vector<Shape> shapes;
                for (const json& layer : entry.at("layers"))
                    shapes.push_back(ShapeOf(ScaledLayer(layer, k), float(size[0]), float(size[1]), name, tint, haveFont));
                // x and y stay 0 until the packing below gives the sprite its place.
                UIAtlas::Sprite s;
                s.name = name;
                s.width = size[0];
                s.height = size[1];
                s.border = border;
                plan.sprites.push_back(s);
                plan.shapes.push_back(std::move(shapes));
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = (current.empty() ? "" : "sprite \"" + JsonReader::Quote(current) + "\": ") + JsonReader::Describe(e);
        return std::nullopt;
    }
    // Shelf packing, tallest first.
    std::vector<size_t> order(plan.sprites.size());
    // Indices are sorted instead of the sprites, which keeps sprites and shapes matched.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sprites of equal height stay in the description's order, so the layout follows from the
    // description alone.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return plan.sprites[a].height > plan.sprites[b].height; });
    // x and y are where the next sprite goes, shelf the height of the current row. With width 64,
    // padding 2 and sprites of 28x20, 28x20 and 28x10, the first two land at (2, 2) and (32, 2).
    // The third would need 62 + 28 + 2 = 92, so it opens a new shelf at y = 2 + 20 + 2 = 24.
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        UIAtlas::Sprite& s = plan.sprites[i];
        if (x + s.width + padding > atlasWidth) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        s.x = x;
        s.y = y;
        x += s.width + padding;
        // With the tallest first, the first sprite on a shelf sets its height and the later ones
        // fit under it.
        shelf = std::max(shelf, s.height);
    }
    if (y + shelf + padding > kMaxAtlasSide) {
        if (error) *error = "the sprites do not fit an atlas of 8192 texels";
        return std::nullopt;
    }
    // Rounded up to a power of two: 24 + 10 + 2 = 36 in the example above gives 64. The limit
    // checked before is itself a power of two, so doubling cannot pass 8192.
    int height = 1;
    while (height < y + shelf + padding) height *= 2;
    plan.width = atlasWidth;
    plan.height = height;
    return plan;
}

// Each sprite is painted on a canvas of its own size and then copied into place, so a shape
// reaching past its sprite does not spill into a neighbour.
std::vector<uint8_t> Paint(const Plan& plan, const UIFont* font) {
    // Filled with zeros, so the padding between sprites stays fully transparent.
    std::vector<uint8_t> pixels(static_cast<size_t>(plan.width) * static_cast<size_t>(plan.height) * 4, 0);
    for (size_t i = 0; i < plan.sprites.size(); ++i) {
        const UIAtlas::Sprite& s = plan.sprites[i];
        UISpriteCanvas canvas(s.width, s.height);
        for (const Shape& shape : plan.shapes[i]) PaintShape(canvas, shape, font);
        std::vector<uint8_t> rgba = canvas.ToRgba();
        // Copied row by row because the atlas rows are longer than the sprite's. In an atlas 64
        // wide, row 1 of a sprite at (2, 24) starts at byte ((24 + 1) * 64 + 2) * 4 = 6408.
        for (int row = 0; row < s.height; ++row)
            std::copy_n(rgba.begin() + row * s.width * 4, s.width * 4,
                        pixels.begin() + (static_cast<size_t>(s.y + row) * plan.width + s.x) * 4);
    }
    return pixels;
}

// The scale is part of the name, so one description painted at two scales gives two names:
// "atlas:hud" and "atlas:hud@2x".
std::string TextureName(const std::string& atlasName, int scale) {
    return "atlas:" + atlasName + (scale == 1 ? "" : "@" + std::to_string(scale) + "x");
}

// The constructor leaves pixelSize at 1, so an atlas painted at another scale must be built
// through here. A sprite of 100 units at scale 2 holds 200 texels, and 200 * 0.5 is 100 again.
std::shared_ptr<UIAtlas> Assemble(std::string name, int scale, std::shared_ptr<Texture> texture,
                                  std::vector<UIAtlas::Sprite> sprites) {
    auto atlas = std::make_shared<UIAtlas>(std::move(name), std::move(texture), std::move(sprites));
    atlas->pixelSize = 1.0f / static_cast<float>(scale);
    return atlas;
}

AtlasCache::Entry EntryOf(const Plan& plan, std::vector<uint8_t> rgba) {
    AtlasCache::Entry e;
    e.name = plan.name;
    e.scale = plan.scale;
    e.width = plan.width;
    e.height = plan.height;
    e.sprites = plan.sprites;
    e.rgba = std::move(rgba);
    return e;
}

// A failed write is only a warning, since the atlas in memory is complete without the cache.
void Store(const std::string& path, uint64_t key, const AtlasCache::Entry& entry) {
    std::string error;
    if (!AtlasCache::Write(path, key, entry, &error))
        Log::Warning("UI", "the painted atlas could not be kept (it is painted again next time): " + error);
}

}  // namespace

// The shared pointer made below owns nothing. Setting deferPainting here would therefore let the
// painting run later with a font that might be gone.
std::shared_ptr<UIAtlas> UIAtlas::LoadDescription(const std::string& path, const UIFont* font, int scale) {
    LoadOptions options;
    options.scale = scale;
    options.cacheFolder = AtlasCache::DefaultFolder();
    // The caller keeps the font; painting happens now, while it surely lives.
    return Load(path, std::shared_ptr<const UIFont>(std::shared_ptr<const UIFont>(), font), options);
}

std::shared_ptr<UIAtlas> UIAtlas::Load(const std::string& path, std::shared_ptr<const UIFont> font,
                                       const LoadOptions& options) {
    std::string error;
    // Read through the bounded reader first; the description is then parsed from its text.
    std::optional<std::string> text = FileIO::ReadWholeFile(path, ContentFileLimits.maxBytes, &error);
    if (!text) {
        Log::Error("UI", "atlas description unusable: " + error);
        return nullptr;
    }
    // An empty folder leaves the path empty, which switches off both the reading here and the
    // writing after painting.
    const std::string cachePath = options.cacheFolder.empty() ? std::string() : AtlasCache::PathFor(options.cacheFolder, options.scale);
    // The key comes from the description's raw text, the scale and the font, so it is known before
    // parsing. Read and Store must be given the same one.
    const uint64_t key = cachePath.empty() ? 0 : AtlasCache::Key(*text, options.scale, font.get());
    if (!cachePath.empty()) {
        std::string why;
        // A hit skips parsing, planning and painting altogether. The scale is compared as well
        // because Assemble derives pixelSize from the entry.
        if (auto entry = AtlasCache::Read(cachePath, key, &why); entry && entry->scale == options.scale) {
            auto texture = Texture::FromPixels(entry->width, entry->height, std::move(entry->rgba),
                                               TextureName(entry->name, entry->scale));
            return Assemble(std::move(entry->name), entry->scale, std::move(texture), std::move(entry->sprites));
        } else if (FileIO::Exists(cachePath)) {
            Log::Info("UI", "painting the atlas again: the kept copy " + cachePath + " is " + why);
        }
    }
    JsonReader::Result read = JsonReader::Parse(*text, path, ContentFileLimits);
    if (!read) {
        Log::Error("UI", "atlas description unusable: " + read.error);
        return nullptr;
    }
    auto plan = PlanOf(read.document, font != nullptr, options.scale, &error);
    if (!plan) {
        Log::Error("UI", "atlas description " + path + ": " + error);
        return nullptr;
    }
    // Shared, because deferred painting may need the plan after this function has returned.
    auto shared = std::make_shared<const Plan>(std::move(*plan));
    // Captures by value for the same reason: the closure keeps the plan and its share of the font
    // itself. When painting is deferred, the cache file is also written only once the closure
    // runs.
    auto paint = [shared, font, cachePath, key] {
        std::vector<uint8_t> pixels = Paint(*shared, font.get());
        // EntryOf gets a copy of the pixels; moving them would leave nothing to return for the
        // texture.
        if (!cachePath.empty()) Store(cachePath, key, EntryOf(*shared, pixels));
        return pixels;
    };
    const std::string textureName = TextureName(shared->name, shared->scale);
    auto texture = options.deferPainting ? Texture::Deferred(shared->width, shared->height, paint, textureName)
                                         : Texture::FromPixels(shared->width, shared->height, paint(), textureName);
    // The sprites are copied, not moved, since a deferred closure still reads them from the plan.
    return Assemble(shared->name, shared->scale, std::move(texture), shared->sprites);
}

std::shared_ptr<UIAtlas> UIAtlas::FromDescription(std::string_view text, const UIFont* font, std::string* error,
                                                   int scale) {
    JsonReader::Result read = JsonReader::Parse(text, "atlas description", ContentFileLimits);
    if (!read) {
        if (error) *error = read.error;
        return nullptr;
    }
    return FromDocument(read.document, font, error, scale);
}

// Paints before it returns and uses no cache, so the font only has to live for the duration of the
// call.
std::shared_ptr<UIAtlas> UIAtlas::FromDocument(const nlohmann::json& doc, const UIFont* font, std::string* error,
                                               int scale) {
    auto plan = PlanOf(doc, font != nullptr, scale, error);
    if (!plan) return nullptr;
    auto texture = Texture::FromPixels(plan->width, plan->height, Paint(*plan, font), TextureName(plan->name, scale));
    // The sprites may be moved out only now, after Paint has read their places.
    return Assemble(plan->name, scale, std::move(texture), std::move(plan->sprites));
}

}  // namespace engine
