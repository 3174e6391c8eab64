/*
 * Breaks a label's text into lines and turns them into textured quads. Layout does the breaking
 * and keeps its result, and WrappedLines, printedSize and Fill all work from those same lines.
 * Fill then places the block in the label's rectangle by pivot and alignment, drawing any shadow
 * or outline before the text.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISystem.h"

namespace engine {

const UIFont* UILabel::resolvedFont() const {
    std::shared_ptr<UIFont> f = font ? font : runtime().Service<UISystem>().defaultFont();
    return f ? &f->Resolved() : nullptr;
}

const std::vector<UILabel::Line>& UILabel::Layout() const {
    const UIFont* f = resolvedFont();
    // Everything that changes the line breaks or widths has to be in this comparison, or stale
    // lines would be returned. spacingY and alignment are absent because they matter only when the
    // lines are placed.
    glm::vec4 shape(fontSize, width, wordWrap ? 1.0f : 0.0f, float(maxLineCount));
    if (cached_ && cachedText_ == text && cachedFont_ == f && cachedShape_ == shape) return lines_;
    cached_ = true;
    cachedText_ = text;
    cachedFont_ = f;
    cachedShape_ = shape;
    lines_.clear();
    std::u32string all = DecodeUtf8(text);
    float limit = wordWrap ? width : std::numeric_limits<float>::infinity();
    auto measure = [&](std::u32string_view s) { return f ? f->MeasureWidth(s, fontSize) : 0.0f; };
    auto push = [&](std::u32string s) {
        float w = measure(s);
        lines_.push_back({std::move(s), w});
    };
    // Empty text starts past the end and gives no lines, while "a\n" gives "a" and an empty line.
    size_t start = all.empty() ? 1 : 0;
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string_view para(all.data() + start, end - start);
        // Greedy wrapping: a line grows until its next visible character would pass the limit;
        // it then breaks at its last space (the spaces there are dropped), or, in a word longer
        // than a line, before that character.
        size_t lineStart = 0;
        size_t lastSpace = std::u32string::npos;
        for (size_t i = 0; i < para.size(); ++i) {
            if (para[i] == U' ') {
                lastSpace = i;
                continue;
            }
            // A line's first character is accepted however wide it is; breaking before it would
            // leave lineStart where it was and repeat for ever.
            if (i == lineStart || measure(para.substr(lineStart, i + 1 - lineStart)) <= limit) continue;
            size_t cut = i, next = i;
            // With room for four equally wide characters, "aa bb" fails at i = 4 with lastSpace =
            // 2: "aa" is pushed and the next line starts at 3. A space at the very start of a line
            // is no break point, as it would leave an empty line.
            if (lastSpace != std::u32string::npos && lastSpace > lineStart) {
                cut = lastSpace;
                while (cut > lineStart && para[cut - 1] == U' ') --cut;
                next = lastSpace + 1;
            }
            push(std::u32string(para.substr(lineStart, cut - lineStart)));
            lineStart = next;
            lastSpace = std::u32string::npos;
            i = next - 1;  // the loop's ++i revisits the first character of the new line
        }
        push(std::u32string(para.substr(lineStart)));
        start = end + 1;
    }
    if (maxLineCount > 0 && static_cast<int>(lines_.size()) > maxLineCount) lines_.resize(static_cast<size_t>(maxLineCount));
    return lines_;
}

std::vector<std::string> UILabel::WrappedLines() const {
    std::vector<std::string> out;
    for (auto& l : Layout()) out.push_back(EncodeUtf8(l.text));
    return out;
}

glm::vec2 UILabel::printedSize() const {
    const UIFont* f = resolvedFont();
    const auto& lines = Layout();
    if (!f || lines.empty()) return {0.0f, 0.0f};
    float w = 0.0f;
    for (auto& l : lines) w = std::max(w, l.width);
    float lineHeight = f->LineHeight(fontSize) + spacingY;
    // Spacing goes between lines but not after the last: three lines of 20 with a spacing of 4
    // make 3 * 24 - 4 = 68.
    return {w, lineHeight * float(lines.size()) - spacingY};
}

void UILabel::Fill(UIGeometry& out) {
    const UIFont* f = resolvedFont();
    if (!f || text.empty()) return;
    const auto& lines = Layout();
    out.texture = f->texture();
    glm::vec4 rect = localRect();
    glm::vec2 pivotAt = pivotOffset();
    float lineHeight = f->LineHeight(fontSize) + spacingY;
    float blockHeight = printedSize().y;
    // For a rectangle from y 0 to 100 and a block 40 high, the block's top is at 100 for a top
    // pivot, 40 for a bottom pivot and 70 for one between.
    float top = pivotAt.y >= 1.0f ? rect.w : pivotAt.y <= 0.0f ? rect.y + blockHeight : (rect.y + rect.w) * 0.5f + blockHeight * 0.5f;
    Alignment align = alignment;
    if (align == Alignment::Automatic) align = pivotAt.x <= 0.0f ? Alignment::Left : pivotAt.x >= 1.0f ? Alignment::Right : Alignment::Center;
    float scale = fontSize / f->bakeSize();

    auto emit = [&](glm::vec2 shift, const glm::vec4& tint) {
        for (size_t k = 0; k < lines.size(); ++k) {
            const Line& line = lines[k];
            float baseline = top - float(k) * lineHeight - f->Ascent(fontSize);
            float pen = align == Alignment::Left ? rect.x : align == Alignment::Right ? rect.z - line.width : (rect.x + rect.z) * 0.5f - line.width * 0.5f;
            for (size_t i = 0; i < line.text.size(); ++i) {
                const UIFont::Glyph* g = f->FindGlyph(line.text[i]);
                if (g && line.text[i] != U' ') {
                    // Glyph offsets grow downwards but the label's y grows upwards, so offsetMax
                    // gives the bottom edge, and the v coordinates are swapped to match.
                    glm::vec2 bl(pen + g->offsetMin.x * scale, baseline - g->offsetMax.y * scale);
                    glm::vec2 tr(pen + g->offsetMax.x * scale, baseline - g->offsetMin.y * scale);
                    out.AddQuad(bl + shift, tr + shift, {g->uvMin.x, g->uvMax.y}, {g->uvMax.x, g->uvMin.y}, tint);
                }
                if (g) pen += g->advance * scale;
                if (i + 1 < line.text.size()) pen += f->Kerning(line.text[i], line.text[i + 1]) * scale;
            }
        }
    };
    // Multiplying by the label's alpha makes the effect fade along with the text.
    glm::vec4 effect(glm::vec3(effectColor), effectColor.w * color.w);
    glm::vec2 d = effectDistance;
    if (effectStyle == Effect::Shadow) emit({d.x, -d.y}, effect);
    if (effectStyle == Effect::Outline)
        for (glm::vec2 o : {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, -d.y)}) emit(o, effect);
    emit({0.0f, 0.0f}, color);
}

}  // namespace engine
