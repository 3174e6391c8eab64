#pragma once
// Text in the interface, drawn with a baked TrueType font. With wordWrap the text is broken
// into lines no wider than the widget (at spaces, or inside a word too long for a line);
// maxLineCount keeps only that many lines. WrappedLines() tells exactly what is shown.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UIWidget.h"

namespace engine {

class UIFont;

class UILabel : public UIWidget {
public:
    enum class Alignment { Automatic, Left, Center, Right };  // Automatic follows the pivot
    enum class Effect { None, Shadow, Outline };

    std::string text;
    std::shared_ptr<UIFont> font;  // none: the interface's default font
    float fontSize = 24.0f;        // the height of a line of glyphs, in virtual units
    Alignment alignment = Alignment::Automatic;
    bool wordWrap = true;
    int maxLineCount = 0;          // 0: no limit
    float spacingY = 0.0f;         // extra space between lines
    Effect effectStyle = Effect::None;
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 effectDistance{1.0f, 1.0f};

    // The lines the label shows, after its own wrapping and line limit.
    std::vector<std::string> WrappedLines() const;
    int lineCount() const { return static_cast<int>(Layout().size()); }
    // The size of the printed text block in virtual units.
    glm::vec2 printedSize() const;
    // The font that is actually drawn with (the default one, and replacements, followed).
    const UIFont* resolvedFont() const;

    void Fill(UIGeometry& out) override;

private:
    struct Line {
        std::u32string text;
        float width = 0.0f;
    };
    const std::vector<Line>& Layout() const;
    mutable std::vector<Line> lines_;
    mutable std::string cachedText_;
    mutable const UIFont* cachedFont_ = nullptr;
    mutable glm::vec4 cachedShape_{-1.0f};  // fontSize, width, wordWrap, maxLineCount
    mutable bool cached_ = false;
};

}  // namespace engine
