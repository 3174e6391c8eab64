#pragma once
// A sprite atlas: one texture and the named rectangles in it. The game's atlas is generated
// when it is loaded, from a description of simple shapes (rounded rectangles, circles, rings,
// polygons, lines, stars, gradients and text), so every sprite exists without shipped art.
// An atlas can be given a replacement: sprites that name it then draw from the replacement.
// The same description can be painted at a higher resolution (scale 2 for large screens): the
// sprites then hold more texels each, and pixelSize says how many interface units one texel
// covers, so a sprite keeps its size and its frame on screen.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Texture.h"

namespace engine {

class UIFont;

class UIAtlas {
public:
    struct Sprite {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;  // pixels in the texture, y from the top
        glm::vec4 border{0.0f};                   // left, bottom, right, top: the parts a sliced sprite keeps unstretched
    };

    UIAtlas(std::string name, std::shared_ptr<Texture> texture, std::vector<Sprite> sprites);
    // Generates an atlas from a JSON description; text layers need a font. None (with a log
    // error naming the problem) when the description is unreadable or wrong.
    // A scale of 1 to 4 paints every sprite that many times larger (pixelSize 1 / scale).
    // The painted atlas is kept in the data folder's cache and read back on the next start.
    static std::shared_ptr<UIAtlas> LoadDescription(const std::string& path, const UIFont* font, int scale = 1);
    struct LoadOptions {
        int scale = 1;
        std::string cacheFolder;     // where painted atlases are kept; empty: always painted
        bool deferPainting = false;  // lay the sprites out now, paint when the texels are first needed
    };
    static std::shared_ptr<UIAtlas> Load(const std::string& path, std::shared_ptr<const UIFont> font,
                                         const LoadOptions& options);
    static std::shared_ptr<UIAtlas> FromDescription(std::string_view json, const UIFont* font, std::string* error,
                                                    int scale = 1);
    static std::shared_ptr<UIAtlas> FromDocument(const nlohmann::json& description, const UIFont* font,
                                                 std::string* error, int scale = 1);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Sprite* GetSprite(std::string_view spriteName) const;
    std::vector<std::string> spriteNames() const;

    // Sprites drawn from this atlas use the replacement (followed to the end of the chain) once set.
    std::shared_ptr<UIAtlas> replacement;
    const UIAtlas& Resolved() const;

    // Interface units per texel: 1 for an atlas painted at its description's size, 0.5 at scale 2.
    float pixelSize = 1.0f;

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
