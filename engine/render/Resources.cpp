/*
 * Turns the entries of a JSON list into materials and textures on demand and caches them by path.
 * A lookup first makes sure the list has been read, then tries the cache, then builds the asset
 * from its description, and logs a warning if that fails too. Building a material may build the
 * texture it names, which lands in the same texture cache. Registered assets go straight into the
 * caches, so they win over a description of the same name.
 */
#include "engine/render/Resources.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"

namespace engine {

// Worked out on every call, but the list is read only once: changing contentRoot after the first
// lookup affects only image files loaded later.
std::string Resources::ContentRoot() { return contentRoot.empty() ? ContentFolder::Root() : contentRoot; }

namespace {

using json = nlohmann::json;

// Components that are absent or not numbers stay 1, so [0.2, 0.4, 0.6] is opaque. Fewer than three
// components, or no array, gives the fallback.
glm::vec4 ReadColor(const json& j, glm::vec4 fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < j.size() && i < 4; ++i)
        if (j[i].is_number()) c[static_cast<int>(i)] = j[i].get<float>();
    return c;
}

// Clamps before scaling, so values outside 0 to 1 can't wrap round in the byte; 0.5 gives 127.5,
// which rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }

// A texture made in code: "checker" (two colours in square cells) or "noise" (a grain of
// the two colours, repeatable from its seed).
std::shared_ptr<Texture> Generate(const std::string& name, const json& j) {
    std::string kind = j.value("generate", "");
    // The upper bound also keeps size * size * 4 within an int: 1024 gives 4194304 bytes.
    int size = std::max(2, std::min(1024, j.value("size", 64)));
    glm::vec4 a = ReadColor(j.value("color", json()), glm::vec4(1.0f));
    glm::vec4 b = ReadColor(j.value("color2", json()), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    int cells = std::max(1, j.value("cells", 8));
    // Spreads neighbouring seeds far apart, with unsigned wraparound. The added one turns seed 0
    // into state 1; from a zero state the shifts below would give nothing but zeros.
    uint32_t state = j.value("seed", 1u) * 2654435761u + 1u;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float t;
            if (kind == "checker") {
                // Integer division finds the cell: with size 64 and 8 cells, pixel (9, 0) gives 72
                // / 64 = 1 and 0, an odd sum, so it takes the second colour.
                t = ((x * cells / size + y * cells / size) % 2) ? 1.0f : 0.0f;
            } else if (kind == "noise") {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                // The low 16 bits become a blend factor from 0 to 1. The state runs on from pixel
                // to pixel, so the loop order is part of what makes a seed repeatable.
                t = static_cast<float>(state & 0xffff) / 65535.0f;
            } else {
                Log::Warning("Resources", "texture \"" + name + "\" has an unknown recipe \"" + kind + "\"");
                return nullptr;
            }
            glm::vec4 c = a + (b - a) * t;
            size_t o = static_cast<size_t>((y * size + x) * 4);
            for (int k = 0; k < 4; ++k) px[o + static_cast<size_t>(k)] = Byte(c[k]);
        }
    auto tex = Texture::FromPixels(size, size, std::move(px), name);
    tex->wrap = Texture::Wrap::Repeat;
    tex->filter = j.value("filter", "linear") == "nearest" ? Texture::Filter::Nearest : Texture::Filter::Linear;
    tex->mipmaps = true;
    return tex;
}

// An unknown shader name falls back to Lit without a warning.
Material::Shader ShaderOf(const std::string& s) {
    if (s == "unlit") return Material::Shader::Unlit;
    if (s == "sky") return Material::Shader::Sky;
    return Material::Shader::Lit;
}

}  // namespace

// Both start as empty objects, so lookups still work when the list is missing or unreadable.
struct Resources::Description {
    json textures = json::object();
    json materials = json::object();
};

void Resources::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a missing or broken list is reported once and not read again on each
    // lookup.
    loaded_ = true;
    auto description = std::make_shared<Description>();
    // The member points to const; the local pointer fills in the same object below.
    description_ = description;
    std::string file = ContentRoot() + "/" + materialsFile;
    JsonReader::Result read = JsonReader::ReadFile(file, ContentFileLimits);
    if (read.fault == JsonReader::Fault::Missing) {
        Log::Warning("Resources", "no material list at " + file);
        return;
    }
    if (!read || !read.document.is_object()) {
        Log::Error("Resources", (read ? file + ": $: expected an object, found " + JsonReader::Describe(read.document)
                                      : read.error) +
                                    "; no materials loaded from it");
        return;
    }
    json& doc = read.document;
    // A section of the wrong type is passed over and leaves its empty object in place.
    if (doc.contains("textures") && doc["textures"].is_object()) description->textures = std::move(doc["textures"]);
    if (doc.contains("materials") && doc["materials"].is_object()) description->materials = std::move(doc["materials"]);
}

std::shared_ptr<Texture> Resources::MakeDescribedTexture(const std::string& name) {
    // A field of the wrong type in the description costs that texture only.
    try {
        return MakeTextureFromDescription(name);
    } catch (const std::exception& e) {
        Log::Error("Resources", materialsFile + ": $.textures[\"" + JsonReader::Quote(name) + "\"]: " + JsonReader::Describe(e));
        return nullptr;
    }
}

std::shared_ptr<Texture> Resources::MakeTextureFromDescription(const std::string& name) {
    if (!description_ || !description_->textures.contains(name)) return nullptr;
    // The description is const here, and operator[] on a const json must not be given an absent
    // key, hence the contains check first.
    const json& t = description_->textures[name];
    if (!t.is_object()) return nullptr;
    std::shared_ptr<Texture> tex;
    if (t.contains("file")) {
        tex = Texture::LoadFile(ContentRoot() + "/" + t.value("file", ""));
        if (tex) {
            tex->wrap = t.value("wrap", "repeat") == "clamp" ? Texture::Wrap::Clamp : Texture::Wrap::Repeat;
            tex->mipmaps = true;
        }
    } else {
        tex = Generate(name, t);
    }
    // Only a success is cached, so a texture that failed is tried again at the next request.
    if (tex) textures_[name] = tex;
    return tex;
}

std::shared_ptr<Material> Resources::MakeDescribedMaterial(const std::string& name) {
    // A field of the wrong type in the description costs that material only.
    try {
        return MakeMaterialFromDescription(name);
    } catch (const std::exception& e) {
        Log::Error("Resources", materialsFile + ": $.materials[\"" + JsonReader::Quote(name) + "\"]: " + JsonReader::Describe(e));
        return nullptr;
    }
}

std::shared_ptr<Material> Resources::MakeMaterialFromDescription(const std::string& name) {
    if (!description_ || !description_->materials.contains(name)) return nullptr;
    const json& m = description_->materials[name];
    if (!m.is_object()) return nullptr;
    auto mat = std::make_shared<Material>(name, ShaderOf(m.value("shader", "lit")));
    // Keys with a leading underscore are taken as colours; one that can't be read as a colour
    // becomes opaque white.
    for (auto& [key, value] : m.items())
        if (!key.empty() && key[0] == '_') mat->SetColor(key, ReadColor(value, glm::vec4(1.0f)));
    mat->transparent = m.value("transparent", false);
    mat->doubleSided = m.value("doubleSided", false);
    mat->renderQueue = m.value("renderQueue", 0);
    if (m.contains("textureScale")) {
        // ReadColor refuses fewer than three components, so a pair is padded: [4, 2] becomes [4,
        // 2, 0] and gives a scale of (4, 2). Anything else gives (1, 1).
        auto sc = ReadColor(m["textureScale"].is_array() && m["textureScale"].size() == 2
                                ? json::array({m["textureScale"][0], m["textureScale"][1], 0})
                                : json(),
                            glm::vec4(1.0f));
        mat->mainTextureScale = {sc.x, sc.y};
    }
    if (m.contains("texture") && m["texture"].is_string()) {
        std::string tname = m["texture"].get<std::string>();
        auto it = textures_.find(tname);
        // Skips LoadTexture so that the warning below can name the material as well.
        std::shared_ptr<Texture> tex = it != textures_.end() ? it->second : MakeDescribedTexture(tname);
        if (tex)
            mat->mainTexture = tex;
        else
            Log::Warning("Resources", "material \"" + name + "\" names a missing texture \"" + tname + "\"");
    }
    // Kept even if its texture was missing; the material is then used without one.
    materials_[name] = mat;
    return mat;
}

void Resources::Missing(const std::string& kind, const std::string& path) {
    std::string key = kind + ":" + path;
    // operator[] adds a false entry for a new key, so the first request passes and later ones stop
    // here. The kind in the key keeps a material and a texture of the same path apart.
    if (warned_[key]) return;
    warned_[key] = true;
    Log::Warning("Resources", "there is no " + kind + " at \"" + path + "\"");
}

std::shared_ptr<Material> Resources::LoadMaterial(const std::string& path) {
    EnsureLoaded();
    auto it = materials_.find(path);
    if (it != materials_.end()) return it->second;
    if (auto made = MakeDescribedMaterial(path)) return made;
    Missing("material", path);
    return nullptr;
}

bool Resources::HasMaterial(const std::string& path) {
    EnsureLoaded();
    if (materials_.count(path) != 0) return true;
    // Answers from the description without making the material or logging anything, so true does
    // not promise that LoadMaterial will succeed.
    return description_ && description_->materials.contains(path) && description_->materials[path].is_object();
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& path) {
    EnsureLoaded();
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    if (auto made = MakeDescribedTexture(path)) return made;
    Missing("texture", path);
    return nullptr;
}

void Resources::ReleaseUnused() {
    // Materials first: a material let go of lets go of its texture too.
    auto release = [](auto& cache, const std::set<std::string>& registered) {
        size_t released = 0;
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of one means that only the cache holds the asset. A texture used by a cached
            // material counts at least two until that material is erased.
            if (it->second.use_count() == 1 && !registered.count(it->first)) {
                it = cache.erase(it);
                ++released;
            } else {
                ++it;
            }
        }
        return released;
    };
    size_t released = release(materials_, registeredMaterials_);
    released += release(textures_, registeredTextures_);
    if (released > 0) Log::Info("Resources", "released " + std::to_string(released) + " unused assets");
}

void Resources::RegisterMaterial(const std::string& path, std::shared_ptr<Material> material) {
    EnsureLoaded();
    // Replaces any cached material of this path; objects that already hold the old one keep it.
    materials_[path] = std::move(material);
    registeredMaterials_.insert(path);
}
void Resources::RegisterTexture(const std::string& path, std::shared_ptr<Texture> texture) {
    EnsureLoaded();
    textures_[path] = std::move(texture);
    registeredTextures_.insert(path);
}
template <> std::shared_ptr<Material> Resources::Load<Material>(const std::string& path) {
    // Needs a current runtime, and each runtime has its own caches.
    return Runtime::Current().Service<Resources>().LoadMaterial(path);
}
template <> std::shared_ptr<Texture> Resources::Load<Texture>(const std::string& path) {
    return Runtime::Current().Service<Resources>().LoadTexture(path);
}
}  // namespace engine
