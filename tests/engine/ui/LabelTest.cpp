// Labels: real font metrics, word wrapping to the label's width, the line limit, font replacement.
#include "UITestSupport.h"

using namespace engine;
using uitest::UIFixture;

namespace {
struct LabelFixture : UIFixture {
    std::shared_ptr<UIFont> font;
    UILabel* label = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        font = rt.Service<UISystem>().defaultFont();
        ASSERT_TRUE(font) << "the interface font is missing from content/ui/fonts";
        label = Child("trickList1")->AddComponent<UILabel>();
        label->fontSize = 24;
    }
    float W(const std::string& s) const { return font->MeasureWidth(DecodeUtf8(s), 24); }
};
}  // namespace

TEST_F(LabelFixture, FontMetricsAreDejaVuSans) {
    // DejaVu Sans: 'M' advances 1767 of 2048 units; ascent 1901 and descent 483 make the size.
    EXPECT_NEAR(font->MeasureWidth(U"M", 48), 1767.0f * 48.0f / (1901.0f + 483.0f), 0.5f);
    EXPECT_NEAR(W("MM"), 2 * W("M"), 0.01f);
    EXPECT_GT(W("WWW"), W("iii") * 2);
}

TEST_F(LabelFixture, WrapsAtTheLastSpaceThatFits) {
    label->text = "360 barspin to backflip to tailwhip to table";
    label->width = W("360 barspin to") + 1.0f;  // "backflip" would not fit after "to"
    EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"360 barspin to", "backflip to", "tailwhip to", "table"}));
    // Every line fits, and no line could have taken the next line's first word.
    auto lines = label->WrappedLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(W(lines[i]), label->width);
        if (i + 1 < lines.size()) {
            EXPECT_GT(W(lines[i] + " " + lines[i + 1].substr(0, lines[i + 1].find(' '))), label->width);
        }
    }
    label->wordWrap = false;
    EXPECT_EQ(label->lineCount(), 1);
}

TEST_F(LabelFixture, LongWordsBreakInsideAndNewlinesAreKept) {
    label->text = "aaaaaaaaaaaaaaaaaaaa\nbb";
    label->width = W("aaaaaaa") + 0.5f;
    EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"aaaaaaa", "aaaaaaa", "aaaaaa", "bb"}));
    label->text = "";
    EXPECT_EQ(label->lineCount(), 0);
}

TEST_F(LabelFixture, LineLimitKeepsTheFirstLinesAndWidthChangesRewrap) {
    label->text = "one two three four five six";
    label->width = W("one two") + 1.0f;
    EXPECT_EQ(label->lineCount(), 4);  // "one two", "three", "four five", "six"
    label->maxLineCount = 2;
    EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"one two", "three"}));
    label->maxLineCount = 0;
    label->width = 10000;
    EXPECT_EQ(label->lineCount(), 1);
    EXPECT_NEAR(label->printedSize().x, W(label->text), 0.01f);
}

TEST_F(LabelFixture, AReplacementFontIsUsedForMeasuringAndDrawing) {
    auto reference = UIFont::Load(rt.Service<UISystem>().contentFolder + "/ui/fonts/DejaVuSans.ttf", 32, "reference");
    auto hd = UIFont::Load(rt.Service<UISystem>().contentFolder + "/ui/fonts/DejaVuSans.ttf", 64, "hd");
    ASSERT_TRUE(reference && hd);
    label->font = reference;
    label->text = "swap";
    UIGeometry before;
    label->Fill(before);
    EXPECT_EQ(before.texture, reference->texture());
    reference->replacement = hd;
    UIGeometry after;
    label->Fill(after);
    EXPECT_EQ(after.texture, hd->texture());
    EXPECT_EQ(label->resolvedFont(), hd.get());
}

TEST(UIFontLoading, AMissingFileIsAClearError) {
    LogCapture log;
    Log::SetEchoToStderr(false);
    EXPECT_EQ(UIFont::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/font.ttf"));
    Runtime rt;
    auto& ui = rt.Service<UISystem>();
    ui.contentFolder = "/nonexistent";
    EXPECT_FALSE(ui.CheckContent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "interface font is missing"));
    Log::SetEchoToStderr(true);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x80\xA6"), (std::u32string{U'a', U'\u00E9', U'\u2026'}));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{U'\uFFFD'});
    EXPECT_EQ(DecodeUtf8("\x80x"), (std::u32string{U'\uFFFD', U'x'}));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("caf\xC3\xA9 \xE2\x80\x94")), "caf\xC3\xA9 \xE2\x80\x94");
}
