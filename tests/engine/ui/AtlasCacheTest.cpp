// The painted atlas kept in the data folder: read back exactly as painted, painted again when
// the kept copy is missing, stale or damaged, and never needed when there is no data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"

namespace {

namespace fs = std::filesystem;
using engine::AtlasCache;
using engine::UIAtlas;

// Every kind of layer, a pressed variant, a sliced border and text in the game's font.
constexpr const char* kDescription = R"({"name":"kit","width":128,"padding":2,"sprites":[
  {"name":"panel","size":[40,24],"border":[6,6,6,6],"layers":[
     {"shape":"gradient","radius":6,"top":"#336699","bottom":"#112233"},
     {"shape":"ring","center":[20,12],"radius":9,"width":2,"color":"#ffffffc0"}]},
  {"names":["go","stop"],"size":[32,32],"pressed":true,"layers":[
     {"shape":"circle","color":"#e04010"},
     {"shape":"text","text":"{name}","size":12,"color":"#ffffff"}]},
  {"name":"marks","size":[30,20],"layers":[
     {"shape":"roundrect","rect":[1,1,28,18],"radius":4,"color":[0.2,0.8,0.3]},
     {"shape":"polygon","points":[[3,3],[12,3],[7,15]],"color":"#000000"},
     {"shape":"line","points":[[14,4],[27,16]],"width":3,"color":"#ffee00"},
     {"shape":"star","center":[22,7],"radius":5,"points":6,"color":"#ffffff"}]}]})";

// Binary mode and truncation make the file hold exactly these bytes, which the damaged-copy cases
// rely on when they write raw cache contents back. The stream closes on return, so a load right
// after this sees the whole text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be read comes back as an empty string, not as a failure. Comparisons against
// a known good copy still catch that, since a good copy is not empty.
std::string ReadText(const fs::path& path) { return engine::FileIO::ReadWholeFile(path.string()).value_or(""); }

// Each test works in its own folder, named after the process and the test, so runs side by side do
// not see each other's copies. Fresh gives the reference painting and Cached the one that goes
// through the cache; the tests compare the two.
struct AtlasCacheTest : ::testing::Test {
    fs::path dir, description, cache;
    std::shared_ptr<engine::UIFont> font;
    std::string savedDataPath;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // Saved before anything can change it: the data path is global to the process, and one
        // test clears and redirects it. TearDown puts it back for the tests that follow.
        savedDataPath = engine::Application::persistentDataPath;
        dir = fs::temp_directory_path() / ("dirtline-atlascache-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        description = dir / "atlas.json";
        // Just a path: the folder is not made here, so the first load that keeps a copy has to
        // create it.
        cache = dir / "cache";
        WriteText(description, kDescription);
        font = engine::UIFont::Load(engine::ContentFolder::Root() + "/ui/fonts/DejaVuSans.ttf", 48.0f, "DejaVuSans");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null font; TearDown still runs.
        ASSERT_TRUE(font) << "the game's font is part of its content";
    }
    void TearDown() override {
        engine::Application::persistentDataPath = savedDataPath;
        fs::remove_all(dir);
        engine::Log::SetEchoToStderr(true);
    }

    // Paints straight from the text with no cache folder involved, so the result cannot come from
    // a kept copy. A test that rewrites the description file must pass the same text here, or the
    // two atlases describe different things.
    std::shared_ptr<UIAtlas> Fresh(int scale = 1, const std::string& text = kDescription) {
        std::string error;
        auto atlas = UIAtlas::FromDescription(text, font.get(), &error, scale);
        EXPECT_TRUE(atlas) << error;
        return atlas;
    }
    // Reads the description from disk and uses whatever font the fixture holds at the time of the
    // call, so a test changes either one and simply calls this again. The result does not say
    // whether it was painted or read; tests tell by pixelsMade() or by the file left behind.
    std::shared_ptr<UIAtlas> Cached(int scale = 1, bool defer = false) {
        UIAtlas::LoadOptions options;
        options.scale = scale;
        options.cacheFolder = cache.string();
        options.deferPainting = defer;
        return UIAtlas::Load(description.string(), font, options);
    }
    fs::path CacheFile(int scale = 1) const { return AtlasCache::PathFor(cache.string(), scale); }
};

// Same texels, size, texture name, scale and sprites (names, rectangles, borders).
void ExpectSameAtlas(const UIAtlas& got, const UIAtlas& want) {
    // Reading pixels() makes a deferred atlas paint itself, so check pixelsMade() before calling
    // this. The ASSERTs leave this function but not the test that called it.
    EXPECT_EQ(got.name(), want.name());
    EXPECT_EQ(got.pixelSize, want.pixelSize);
    ASSERT_TRUE(got.texture() && want.texture());
    EXPECT_EQ(got.texture()->name(), want.texture()->name());
    EXPECT_EQ(got.texture()->width(), want.texture()->width());
    EXPECT_EQ(got.texture()->height(), want.texture()->height());
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not the whole
    // texel buffer.
    EXPECT_TRUE(got.texture()->pixels() == want.texture()->pixels()) << "the texels differ";
    // Fatal, because the loop below dereferences the sprite found under each name in both atlases.
    ASSERT_EQ(got.spriteNames(), want.spriteNames());
    for (const std::string& n : want.spriteNames()) {
        const UIAtlas::Sprite *g = got.GetSprite(n), *w = want.GetSprite(n);
        EXPECT_EQ(std::tie(g->x, g->y, g->width, g->height), std::tie(w->x, w->y, w->width, w->height)) << n;
        EXPECT_EQ(g->border, w->border) << n;
    }
}

TEST_F(AtlasCacheTest, AKeptAtlasReadsBackExactlyAsPainted) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        auto fresh = Fresh(scale);
        // The folder holds no copy for this scale yet, so this load paints and writes one; the
        // next load finds it.
        auto first = Cached(scale);
        ASSERT_TRUE(first);
        ExpectSameAtlas(*first, *fresh);
        ASSERT_TRUE(fs::exists(CacheFile(scale)));
        // Asked to defer painting, an atlas read from the cache has its texels at once: it was not painted.
        auto second = Cached(scale, true);
        ASSERT_TRUE(second);
        // Has to come before the comparison, which asks for the texels and would make this true
        // even for an atlas that had deferred its painting.
        EXPECT_TRUE(second->texture()->pixelsMade());
        ExpectSameAtlas(*second, *fresh);
    }
    // Both scales have been kept by now, each under its own path. Equal contents would mean that
    // one scale could be served the other's painting.
    EXPECT_NE(ReadText(CacheFile(1)), ReadText(CacheFile(2)));
}

TEST_F(AtlasCacheTest, DeferredPaintingLaysOutNowAndPaintsOnFirstUse) {
    auto fresh = Fresh();
    // No copy exists yet, so there is nothing to read and the deferral really takes effect. Until
    // the full comparison below, the test asks just for sizes and positions, which are known from
    // the layout alone.
    auto atlas = Cached(1, true);
    ASSERT_TRUE(atlas);
    EXPECT_FALSE(atlas->texture()->pixelsMade());
    EXPECT_EQ(atlas->texture()->width(), fresh->texture()->width());
    EXPECT_EQ(atlas->GetSprite("stop_pressed")->x, fresh->GetSprite("stop_pressed")->x);
    EXPECT_FALSE(fs::exists(CacheFile())) << "nothing is kept before it is painted";
    ExpectSameAtlas(*atlas, *fresh);  // asks for the texels
    EXPECT_TRUE(fs::exists(CacheFile()));
    ExpectSameAtlas(*Cached(1, true), *fresh);
}

TEST_F(AtlasCacheTest, AStaleOrDamagedCopyIsPaintedAgainAndReplaced) {
    ASSERT_TRUE(Cached());
    const std::string good = ReadText(CacheFile());
    // Guards the offsets below: with more than 1000 bytes, positions 8, 14 and 60 and the one 100
    // from the end all lie inside the file, and half of it is a real cut.
    ASSERT_GT(good.size(), 1000u);
    // Toggles one bit in a copy of the good bytes. XOR with a nonzero value cannot leave the byte
    // as it was, so the result is sure to differ from the good file.
    auto flip = [&](size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x10);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a cache file", "hello"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"a byte more", good + "x"},
        {"a texel changed", flip(good.size() - 100)},
        {"the key changed", flip(14)},
        {"the format changed", flip(8)},
        {"a sprite rectangle changed", flip(60)},
    };
    auto fresh = Fresh();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the whole file, so no case builds on the damage of the one before.
        WriteText(CacheFile(), c.bytes);
        auto atlas = Cached();
        ASSERT_TRUE(atlas);
        ExpectSameAtlas(*atlas, *fresh);
        // Equality with the first copy also requires the encoding to be repeatable: the same
        // description, font and scale must give the same bytes each time.
        EXPECT_EQ(ReadText(CacheFile()), good) << "the copy is written anew";
    }
}

// What stands where the copy belongs and is no file goes aside whole, so the copy is kept again.
TEST_F(AtlasCacheTest, ANonFileWhereTheCopyBelongsIsMovedAsideAndTheCopyKeptAgain) {
    ASSERT_TRUE(Cached());
    const std::string good = ReadText(CacheFile());
    const fs::path path = CacheFile();
    // Opening a pipe for reading waits until someone writes to it, so a loader that opened the
    // path without looking at its type first would hang on that case.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(path / "inside"); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to nothing", [&] { fs::create_symlink(dir / "gone", path); }},
        {"a link to a folder", [&] { fs::create_directories(dir / "elsewhere"); fs::create_symlink(dir / "elsewhere", path); }},
    };
    auto fresh = Fresh();
    int copies = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round left a regular file here, and creating a folder, pipe or link fails
        // on a name already taken.
        fs::remove(path);
        c.make();
        auto atlas = Cached();
        ASSERT_TRUE(atlas);
        ExpectSameAtlas(*atlas, *fresh);
        // symlink_status does not follow links. Had the copy been written through the dangling
        // link, the path would still be a link to a regular file, and plain status() would accept
        // it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "the copy stands there again";
        EXPECT_EQ(ReadText(path), good);
        ++copies;
        // Earlier rounds leave their set-aside items in place, so the number climbs: the folder
        // gets .unusable-1, the pipe .unusable-2 and so on.
        const fs::path aside = path.string() + ".unusable-" + std::to_string(copies);
        EXPECT_TRUE(fs::symlink_status(aside).type() != fs::file_type::not_found) << aside << " keeps what stood there";
    }
    EXPECT_TRUE(fs::is_directory(dir / "elsewhere")) << "a linked folder is left where it is";
}

TEST_F(AtlasCacheTest, AChangedDescriptionOrFontIsNotServedTheOldPainting) {
    ASSERT_TRUE(Cached());
    std::string changed = kDescription;
    // Seven characters replace seven, so the length of the description stays the same and a check
    // on size alone would miss the change.
    changed.replace(changed.find("#e04010"), 7, "#10e040");
    WriteText(description, changed);
    auto fresh = Fresh(1, changed);
    ExpectSameAtlas(*Cached(), *fresh);
    ExpectSameAtlas(*Cached(1, true), *fresh);  // and kept
    EXPECT_TRUE(Cached(1, true)->texture()->pixelsMade());

    // The font baked at another size paints text differently.
    font = engine::UIFont::Load(engine::ContentFolder::Root() + "/ui/fonts/DejaVuSans.ttf", 96.0f, "DejaVuSans");
    // Same file and same name as before, with just the baked size going from 48 to 96, so the name
    // is not enough to tell the fonts apart.
    ASSERT_TRUE(font);
    auto bigger = Fresh(1, changed);
    // Makes the next check meaningful: if both fonts painted the same texels, an old copy served
    // by mistake would pass unnoticed.
    EXPECT_FALSE(bigger->texture()->pixels() == fresh->texture()->pixels());
    ExpectSameAtlas(*Cached(), *bigger);
}

TEST_F(AtlasCacheTest, DecodeChecksEveryFieldNotOnlyTheChecksum) {
    auto fresh = Fresh();
    AtlasCache::Entry good;
    good.name = fresh->name();
    good.width = fresh->texture()->width();
    good.height = fresh->texture()->height();
    good.rgba = fresh->texture()->pixels();
    for (const auto& n : fresh->spriteNames()) good.sprites.push_back(*fresh->GetSprite(n));
    ASSERT_TRUE(AtlasCache::Decode(AtlasCache::Encode(7, good), 7));
    // The bytes are intact; asking for key 8 when they carry key 7 is reason enough to refuse
    // them.
    EXPECT_FALSE(AtlasCache::Decode(AtlasCache::Encode(7, good), 8));
    EXPECT_EQ(AtlasCache::KeyIn(AtlasCache::Encode(7, good)), 7u);

    // A changed texel fails the checksum; resealed, the same bytes read with that texel.
    std::string spoilt = AtlasCache::Encode(7, good);
    // The ninth byte from the end is the last texel byte, as the comparison with rgba.back() below
    // confirms.
    spoilt[spoilt.size() - 9] ^= 0x5A;
    EXPECT_FALSE(AtlasCache::Decode(spoilt, 7));
    const auto resealed = AtlasCache::Decode(AtlasCache::Reseal(spoilt), 7);
    ASSERT_TRUE(resealed);
    EXPECT_EQ(resealed->rgba.back(), good.rgba.back() ^ 0x5A);

    const struct {
        const char* what;
        void (*spoil)(AtlasCache::Entry&);
    } cases[] = {
        {"sprite past the right edge", [](AtlasCache::Entry& e) { e.sprites[0].x = e.width - e.sprites[0].width + 1; }},
        {"sprite above the top", [](AtlasCache::Entry& e) { e.sprites[0].y = -1; }},
        {"empty sprite", [](AtlasCache::Entry& e) { e.sprites[1].height = 0; }},
        {"unnamed sprite", [](AtlasCache::Entry& e) { e.sprites[1].name.clear(); }},
        {"border not a number", [](AtlasCache::Entry& e) { e.sprites[0].border.x = std::nanf(""); }},
        {"texels missing", [](AtlasCache::Entry& e) { e.rgba.resize(e.rgba.size() - 4); }},
        {"no texture", [](AtlasCache::Entry& e) { e.width = 0; }},
        {"texture too large", [](AtlasCache::Entry& e) { e.height = 16384; }},
        {"scale out of range", [](AtlasCache::Entry& e) { e.scale = 5; }},
        {"name too long", [](AtlasCache::Entry& e) { e.name.assign(5000, 'n'); }},
    };
    for (const auto& c : cases) {
        // The entry is spoilt before it is encoded, so its checksum matches the bad contents and
        // the refusal has to come from the check on the field itself. With a 128 wide texture and
        // a 40 wide sprite, for example, x becomes 89 and the right edge 129, one texel too far.
        AtlasCache::Entry e = good;
        c.spoil(e);
        std::string why;
        EXPECT_FALSE(AtlasCache::Decode(AtlasCache::Encode(7, e), 7, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST_F(AtlasCacheTest, WithoutADataFolderTheAtlasIsPaintedAndNothingKept) {
    engine::Application::persistentDataPath.clear();
    EXPECT_EQ(AtlasCache::DefaultFolder(), "");
    // Takes no cache folder: it follows from the data path, which is why the test sets that global
    // instead of an option.
    auto atlas = UIAtlas::LoadDescription(description.string(), font.get(), 2);
    ASSERT_TRUE(atlas);
    ExpectSameAtlas(*atlas, *Fresh(2));

    // With one, the painting is kept under it and read back.
    engine::Application::persistentDataPath = dir.string();
    ASSERT_TRUE(UIAtlas::LoadDescription(description.string(), font.get(), 2));
    EXPECT_TRUE(fs::exists(AtlasCache::PathFor((dir / "cache").string(), 2)));
    ExpectSameAtlas(*UIAtlas::LoadDescription(description.string(), font.get(), 2), *Fresh(2));
}

}  // namespace
