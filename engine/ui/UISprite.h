#pragma once
// A named sprite from an atlas, stretched over the widget (Simple) or drawn with its borders
// kept at their size and only the middle stretched (Sliced). The atlas and the sprite name can
// be changed at any time; an atlas with a replacement draws from the replacement.
#include <memory>
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class UIAtlas;

class UISprite : public UIWidget {
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<UIAtlas> atlas;  // none: the interface's default atlas
    std::string spriteName;
    Type type = Type::Simple;
    bool fillCenter = true;

    // The atlas actually drawn from (default and replacements followed).
    const UIAtlas* resolvedAtlas() const;
    bool hasSprite() const;
    // Sets the size to the sprite's size in pixels.
    void MakePixelPerfect();

    void Fill(UIGeometry& out) override;

private:
    std::string warnedFor_;
};

}  // namespace engine
