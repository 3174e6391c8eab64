#pragma once
// Swaps the interface's atlas and font for ones painted at twice the resolution when the
// window is large enough in pixels to show the difference (and back when it shrinks), so the
// interface is sharp on a 1080-line screen and cheap on a small one. One lives for the run:
// the first made wins; a later one sets the same replacements and then removes itself.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class UIAtlas;
class UIFont;
}  // namespace engine

namespace dirtline {

class atlasSwitcher : public engine::Component {
public:
    static inline atlasSwitcher* Instance = nullptr;

    std::shared_ptr<engine::UIAtlas> ReferenceAtlas;  // none: the interface's default atlas
    std::shared_ptr<engine::UIFont> ReferenceFont;    // none: the interface's default font
    // The sets by name: the standard one is the reference itself, the high one its painting at scale 2.
    std::string SDAtlasName = "ui", HDAtlasName = "ui@2x";
    std::string SDFontName = "DejaVuSans", HDFontName = "DejaVuSans@2x";
    bool disableInEditor = false;
    std::shared_ptr<engine::UIAtlas> ReplacementAtlas;  // set while the high-resolution set is in use
    std::shared_ptr<engine::UIFont> ReplacementFont;

    // The high-resolution set is for windows of 1000 or more pixel rows, or 1800 or more columns.
    static bool WantsHighResolution(int pixelWidth, int pixelHeight);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Apply(bool high);
    bool high_ = false;
    bool applied_ = false;
    std::shared_ptr<engine::UIAtlas> hdAtlas_;
    std::shared_ptr<engine::UIFont> hdFont_;
};

}  // namespace dirtline
