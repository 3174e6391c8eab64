#include "engine/ui/UISystem.h"

#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"

namespace engine {

namespace {
constexpr const char* kFontFile = "/ui/fonts/DejaVuSans.ttf";
constexpr const char* kAtlasFile = "/ui/atlas.json";
}  // namespace

UISystem::UISystem(Runtime&) {
    contentFolder = ContentFolder::Root();
}

UISystem::~UISystem() = default;

bool UISystem::PlaySound(const std::string& clip, float volume) {
    float v = volume * soundVolume;
    if (!soundPlayer || clip.empty() || v <= 0.01f) return false;
    soundPlayer(clip, v);
    return true;
}

std::shared_ptr<UIFont> UISystem::defaultFont() {
    if (!fontTried_) {
        fontTried_ = true;
        std::string path = contentFolder + kFontFile;
        if (!FileIO::Exists(path))
            Log::Error("UI", "the interface font is missing: " + path + " (install fonts-dejavu-core and copy DejaVuSans.ttf there); labels will show no text");
        else
            font_ = UIFont::Load(path, 48.0f, "DejaVuSans");
    }
    return font_;
}

std::shared_ptr<UIAtlas> UISystem::defaultAtlas() {
    if (!atlasTried_) {
        atlasTried_ = true;
        // Painted once and kept in the data folder; and painted only when its texels are first
        // needed, which a game without a window never does (sprite sizes come from the layout).
        UIAtlas::LoadOptions options;
        options.cacheFolder = AtlasCache::DefaultFolder();
        options.deferPainting = true;
        atlas_ = UIAtlas::Load(contentFolder + kAtlasFile, defaultFont(), options);
    }
    return atlas_;
}

bool UISystem::CheckContent() { return defaultFont() != nullptr && defaultAtlas() != nullptr; }

std::shared_ptr<Texture> UISystem::LoadTexture(const std::string& resourcePath) {
    auto it = textures_.find(resourcePath);
    if (it != textures_.end()) return it->second;
    std::shared_ptr<Texture> texture;
    for (const std::string& candidate : {contentFolder + "/" + resourcePath, contentFolder + "/" + resourcePath + ".png"})
        if (FileIO::Exists(candidate) && (texture = Texture::LoadFile(candidate))) break;
    if (!texture) Log::Warning("UI", "no picture at resource path " + resourcePath);
    textures_[resourcePath] = texture;  // remembered either way, so the warning shows once
    return texture;
}

void UISystem::RegisterTexture(const std::string& resourcePath, std::shared_ptr<Texture> texture) {
    textures_[resourcePath] = std::move(texture);
    registered_.insert(resourcePath);
}

void UISystem::ReleaseUnused() {
    // A missing picture's empty entry stays, so its warning is not given again.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second && it->second.use_count() == 1 && !registered_.count(it->first)) it = textures_.erase(it);
        else ++it;
    }
}

}  // namespace engine
