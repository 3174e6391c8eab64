// Labels: real font metrics, word wrapping to the label's width, the line limit, font replacement;
// font files that cannot be used.
#include <unistd.h>

#include <filesystem>

#include "UITestSupport.h"
#include "engine/platform/FileIO.h"

using namespace engine;
using uitest::UIFixture;

namespace {
// A label of size 24 in the interface's default font. If the font is missing, the fatal check in
// SetUp keeps the test body from running with a null label.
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
    // Measures at 24, the size given to the label in SetUp; the two must change together. The
    // tests take their widths from here, so the expected breaks follow the font's real advances.
    float W(const std::string& s) const { return font->MeasureWidth(DecodeUtf8(s), 24); }
};
}  // namespace

// The size covers ascent plus descent, 2384 units, and not the 2048 of the em. At 48 an M is
// therefore 1767 * 48 / 2384, about 35.6 wide; scaled by the em it would be about 41.4.
TEST_F(LabelFixture, FontMetricsAreDejaVuSans) {
    // DejaVu Sans: 'M' advances 1767 of 2048 units; ascent 1901 and descent 483 make the size.
    EXPECT_NEAR(font->MeasureWidth(U"M", 48), 1767.0f * 48.0f / (1901.0f + 483.0f), 0.5f);
    EXPECT_NEAR(W("MM"), 2 * W("M"), 0.01f);
    EXPECT_GT(W("WWW"), W("iii") * 2);
}

TEST_F(LabelFixture, WrapsAtTheLastSpaceThatFits) {
    label->text = "360 barspin to backflip to tailwhip to table";
    // The extra unit keeps rounding from pushing the last word that should fit onto the next line.
    label->width = W("360 barspin to") + 1.0f;  // "backflip" would not fit after "to"
    EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"360 barspin to", "backflip to", "tailwhip to", "table"}));
    // Every line fits, and no line could have taken the next line's first word.
    auto lines = label->WrappedLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(W(lines[i]), label->width);
        if (i + 1 < lines.size()) {
            // Adds the first word of the next line and expects it to be too wide. For a line of
            // one word, such as "table", find gives npos and substr takes the whole line.
            EXPECT_GT(W(lines[i] + " " + lines[i + 1].substr(0, lines[i + 1].find(' '))), label->width);
        }
    }
    // Without wrapping the text stays on one line, even though it is wider than the label.
    label->wordWrap = false;
    EXPECT_EQ(label->lineCount(), 1);
}

TEST_F(LabelFixture, LongWordsBreakInsideAndNewlinesAreKept) {
    label->text = "aaaaaaaaaaaaaaaaaaaa\nbb";
    label->width = W("aaaaaaa") + 0.5f;
    // Twenty letters at seven to a line give 7 + 7 + 6. The newline then ends the third line
    // although it has room for one more letter.
    EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"aaaaaaa", "aaaaaaa", "aaaaaa", "bb"}));
    label->text = "";
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(label->lineCount(), 0);
}

TEST_F(LabelFixture, LineLimitKeepsTheFirstLinesAndWidthChangesRewrap) {
    label->text = "one two three four five six";
    label->width = W("one two") + 1.0f;
    EXPECT_EQ(label->lineCount(), 4);  // "one two", "three", "four five", "six"
    label->maxLineCount = 2;
    // The limit drops the lines after the second and leaves those before as they were wrapped.
    EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"one two", "three"}));
    // Zero stands for no limit. The next count comes out right with no refresh call after these
    // plain field writes.
    label->maxLineCount = 0;
    label->width = 10000;
    EXPECT_EQ(label->lineCount(), 1);
    // The printed size is that of the text and not the 10000 the label was given.
    EXPECT_NEAR(label->printedSize().x, W(label->text), 0.01f);
}

TEST_F(LabelFixture, AReplacementFontIsUsedForMeasuringAndDrawing) {
    // The same file is loaded at two sizes, so the two fonts differ in their textures, and the
    // texture shows which one the label drew with.
    auto reference = UIFont::Load(rt.Service<UISystem>().contentFolder + "/ui/fonts/DejaVuSans.ttf", 32, "reference");
    auto hd = UIFont::Load(rt.Service<UISystem>().contentFolder + "/ui/fonts/DejaVuSans.ttf", 64, "hd");
    ASSERT_TRUE(reference && hd);
    label->font = reference;
    label->text = "swap";
    UIGeometry before;
    label->Fill(before);
    EXPECT_EQ(before.texture, reference->texture());
    // The label still points at the reference font. The replacement is looked up through it when
    // the label is filled, so changing one font changes the labels that use it.
    reference->replacement = hd;
    UIGeometry after;
    label->Fill(after);
    EXPECT_EQ(after.texture, hd->texture());
    EXPECT_EQ(label->resolvedFont(), hd.get());
}

TEST(UIFontLoading, AMissingFileIsAClearError) {
    LogCapture log;
    // The echo setting is shared by the whole program. It is off while errors are expected and has
    // to be switched on again at the end.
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

// A font file cut short or damaged where the reader follows it (its table directory, its glyph
// index) is refused with the file named, never read past its end.
TEST(UIFontLoading, ACutOrDamagedFontFileIsRefused) {
    const std::string path = std::string(DIRTLINE_SOURCE_DIR) + "/content/ui/fonts/DejaVuSans.ttf";
    // A file that cannot be read becomes an empty string, which the size check below turns into a
    // plain failure before any byte is indexed.
    const std::string whole = FileIO::ReadWholeFile(path).value_or("");
    ASSERT_GT(whole.size(), 100000u);
    auto bytesOf = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    // The whole file must load by the same route first; otherwise the refusals below would prove
    // nothing.
    ASSERT_NE(UIFont::FromBytes(bytesOf(whole), 32, "whole"), nullptr);
    // Where the glyph index of the shipped font lies, to damage one entry of it.
    auto be32 = [&](size_t at) {
        // Font files store numbers with the high byte first. The cast to uint8_t comes before
        // widening, because a signed char above 0x7f would fill the upper bits with ones.
        return (uint32_t(uint8_t(whole[at])) << 24) | (uint32_t(uint8_t(whole[at + 1])) << 16) |
               (uint32_t(uint8_t(whole[at + 2])) << 8) | uint32_t(uint8_t(whole[at + 3]));
    };
    size_t loca = 0;
    // The table count is the 16 bits at offset 4. Records of 16 bytes follow from offset 12, with
    // the tag first and the table's file offset 8 bytes in. If no tag matches, loca stays 0 and
    // the check after the loop stops the test.
    const size_t tables = (size_t(uint8_t(whole[4])) << 8) | uint8_t(whole[5]);
    for (size_t i = 0; i < tables; ++i)
        if (whole.compare(12 + i * 16, 4, "loca") == 0) loca = be32(12 + i * 16 + 8);
    ASSERT_NE(loca, 0u);
    std::string badIndex = whole;
    // With four-byte entries this is entry 10, whose offset becomes 4294967295, far past the end
    // of the file.
    for (size_t i = 0; i < 4; ++i) badIndex[loca + 40 + i] = '\xff';

    LogCapture log;
    Log::SetEchoToStderr(false);
    // The cuts end in different places: 12 bytes is the header with no table records after it, and
    // 5 bytes stops in the middle of the table count.
    const std::pair<const char*, std::string> refused[] = {
        {"half", whole.substr(0, whole.size() / 2)}, {"a tenth", whole.substr(0, whole.size() / 10)},
        {"the header alone", whole.substr(0, 12)},    {"a few bytes", whole.substr(0, 5)},
        {"garbage", std::string(4096, '\x5a')},       {"a damaged glyph index", badIndex}};
    for (const auto& [what, bytes] : refused) EXPECT_EQ(UIFont::FromBytes(bytesOf(bytes), 32, what), nullptr) << what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "runs past the end of the file")) << "the cut is not said";

    // From a file, the file is named.
    const std::string cut = (std::filesystem::temp_directory_path() / ("dirtline-cut-font-" + std::to_string(::getpid()) + ".ttf")).string();
    // The process id in the name keeps test runs going on at the same time from sharing the file.
    ASSERT_TRUE(FileIO::WriteWholeFileAtomic(cut, whole.substr(0, whole.size() / 2)));
    EXPECT_EQ(UIFont::Load(cut, 32), nullptr);
    // The log still holds the errors of the cases above, but those carry names like "half", so the
    // path can come from this load alone.
    EXPECT_TRUE(log.Contains(LogLevel::Error, cut));
    std::filesystem::remove(cut);
    Log::SetEchoToStderr(true);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    // C3 A9 joins 3 and 0x29 into 0xE9; the three bytes after it make U+2026.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x80\xA6"), (std::u32string{U'a', U'\u00E9', U'\u2026'}));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{U'\uFFFD'});
    // A stray continuation byte costs one replacement character, and decoding goes on with the
    // very next byte.
    EXPECT_EQ(DecodeUtf8("\x80x"), (std::u32string{U'\uFFFD', U'x'}));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("caf\xC3\xA9 \xE2\x80\x94")), "caf\xC3\xA9 \xE2\x80\x94");
}
