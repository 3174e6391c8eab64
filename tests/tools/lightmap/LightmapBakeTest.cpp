// The baker on a small level of its own: a flat slab of ground with a ledge over it and a
// crate on its top, baked through the game's own level building; and the level scene's use
// of the baked file (quality, damage, staleness).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/LightmapFile.h"
#include "engine/render/RenderSettings.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/scenes/LevelLightmap.h"
#include "game/scenes/LevelScene.h"
#include "tools/lightmap/LightmapBaker.h"

using namespace dirtline;
using namespace dirtline::lightmap;

namespace {

// Ground from x = -10 to 60, its top at y = 0, its depth from z = -1 to 5. The ledge runs over
// x 20 to 30 with its top 1.2 m above the ground; the crate stands at x = 40 on the top, 2 m
// back from the riding plane.
const char* kLevel = R"({
  "skyType": 1,
  "start": [0, 0.3],
  "terrain": [{"name": "Ground", "Points": [[-10, 0], [60, 0], [60, -5], [-10, -5]],
               "PolygonMesh": {"Extrude": 6, "Elevation": 1}}],
  "rails": [{"name": "Ledge", "from": [20, 1.2], "to": [30, 1.2], "thickness": 0.3, "depth": 1.6}],
  "decoration": [{"name": "Crate", "kind": "crate", "position": [40, 0, 2], "size": [1.5, 1.5, 1.5]}],
  "sign": {"position": [50, 0.6], "size": [0.1, 1.2], "depth": 0.6},
  "finish": {"position": [55, 2], "size": [2, 4]}
})";

struct FixtureFolder {
    std::filesystem::path dir;
    std::string level;
    // Each fixture folder of the program its own, so one never clears another's.
    FixtureFolder() {
        static int made = 0;
        dir = std::filesystem::temp_directory_path() /
              ("dirtline-lightmap-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        level = (dir / "ledge_and_crate.json").string();
        std::ofstream(level) << kLevel;
    }
    ~FixtureFolder() { std::filesystem::remove_all(dir); }
};

// One bake of the fixture for the whole program: the baker's rays are its slow part.
const BakedLightmap& Baked() {
    static const BakedLightmap baked = [] {
        FixtureFolder folder;
        std::string error;
        auto geometry = LevelGeometry::FromLevelFile(folder.level, error);
        EXPECT_TRUE(geometry) << error;
        return geometry ? Bake(*geometry, BakeSettings{}) : BakedLightmap{};
    }();
    return baked;
}

}  // namespace

TEST(LightmapBake, TheLevelSceneGivesTheGroundTheLedgeAndThePropButNotTheSign) {
    FixtureFolder folder;
    std::string error;
    auto geometry = LevelGeometry::FromLevelFile(folder.level, error);
    ASSERT_TRUE(geometry) << error;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Triangle& t : geometry->ground)
        for (const glm::vec3& p : {t.a, t.b, t.c}) lo = glm::min(lo, p), hi = glm::max(hi, p);
    EXPECT_NEAR(lo.x, -10.0f, 1e-3f);
    EXPECT_NEAR(hi.x, 60.0f, 1e-3f);
    EXPECT_NEAR(hi.y, 0.0f, 1e-3f);
    EXPECT_NEAR(lo.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hi.z, 5.0f, 1e-3f);
    auto anyIn = [&](glm::vec3 a, glm::vec3 b) {
        for (const Triangle& t : geometry->occluders) {
            const glm::vec3 c = (t.a + t.b + t.c) / 3.0f;
            if (glm::all(glm::greaterThanEqual(c, a)) && glm::all(glm::lessThanEqual(c, b))) return true;
        }
        return false;
    };
    EXPECT_TRUE(anyIn({20, 0.8f, -1}, {30, 1.3f, 1}));    // the ledge
    EXPECT_TRUE(anyIn({38.5f, 0, 1}, {41.5f, 3, 3}));     // the crate
    EXPECT_FALSE(anyIn({49.8f, 0.1f, -1}, {50.2f, 1.3f, 1}));  // the sign falls over: it shades nothing
}

TEST(LightmapBake, UnderTheLedgeAndBesideTheCrateIsDarkerThanOpenGround) {
    const BakedLightmap& baked = Baked();
    ASSERT_FALSE(baked.rgba.empty());
    const float open = baked.PlaneAt(10.0f, 0.3f).x;
    const float under = baked.PlaneAt(25.0f, 0.3f).x;
    EXPECT_GT(open, 0.95f);
    EXPECT_LT(under, open - 0.3f) << "the sky under a ledge 1.2 m overhead";
    // The ledge throws the sun's shadow on the ground under it; the open ground is in the sun.
    EXPECT_GT(baked.PlaneAt(10.0f, 0.3f).y, 0.95f);
    EXPECT_LT(baked.PlaneAt(25.0f, 0.3f).y, 0.2f);
    // On the ground's top, beside the crate, against the same depth far from it.
    const float topOpen = baked.TopAt(10.0f, 2.0f).x;
    EXPECT_GT(topOpen, 0.95f);
    EXPECT_LT(baked.TopAt(39.0f, 2.0f).x, topOpen - 0.1f);
    EXPECT_LT(baked.TopAt(41.0f, 2.0f).x, topOpen - 0.1f);
    // The crate's sun shadow falls down the sun's way: along +x and +z from it.
    const glm::vec3 travel = SunTravelFor(1);
    EXPECT_GT(travel.x, 0.0f);
    EXPECT_GT(travel.z, 0.0f);
    EXPECT_LT(baked.TopAt(41.2f, 3.4f).y, 0.5f);
    EXPECT_GT(baked.TopAt(38.0f, 0.5f).y, 0.95f);
}

TEST(LightmapBake, TheTopMapKnowsTheGroundsHeightAndTheFaceIsOpen) {
    const BakedLightmap& baked = Baked();
    float h = -100.0f;
    ASSERT_TRUE(baked.TopHeightAt(10.0f, 2.0f, h));
    EXPECT_NEAR(h, 0.0f, 0.01f);
    // Deep in the slab the plane map holds the front face, which nothing stands before.
    EXPECT_GT(baked.PlaneAt(10.0f, -3.0f).x, 0.95f);
    EXPECT_GT(baked.PlaneAt(10.0f, -3.0f).y, 0.95f);
}

TEST(LightmapBake, SameLevelGivesTheSameBytesWhateverTheThreads) {
    FixtureFolder folder;
    std::string error;
    auto geometry = LevelGeometry::FromLevelFile(folder.level, error);
    ASSERT_TRUE(geometry) << error;
    BakeSettings one;
    one.threads = 1;
    one.skyRays = 9;
    one.sunRays = 4;
    BakeSettings many = one;
    many.threads = 5;
    const BakedLightmap a = Bake(*geometry, one), b = Bake(*geometry, many);
    EXPECT_EQ(engine::LightmapFile::Encode(a.info, a.rgba), engine::LightmapFile::Encode(b.info, b.rgba));
    EXPECT_EQ(a.info.source, engine::LightmapFile::SourceHash(kLevel));
}

// The level scene and its lightmap file.
class LevelWithLightmap : public ::testing::Test {
protected:
    void SetUp() override {
        savedData_ = engine::Application::persistentDataPath;
        engine::Application::persistentDataPath = (folder_.dir / "data").string();
        GameData::Main() = GameData{};
        engine::PlayerPrefs::DeleteAll();
        const BakedLightmap& baked = Baked();
        ASSERT_FALSE(baked.rgba.empty());
        png_ = engine::LightmapFile::Encode(baked.info, baked.rgba);
        ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic(LevelLightmap::PathFor(folder_.level), png_));
    }
    void TearDown() override {
        engine::LightmapSettings::lightmaps.clear();
        engine::PlayerPrefs::DeleteAll();
        engine::Application::persistentDataPath = savedData_;
    }
    // Opens the fixture level at a graphics quality; whether its scene was built.
    bool Open(int quality) {
        engine::PlayerPrefs::SetInt(StorageKeys::graphicsQuality, quality);
        runtime_ = std::make_unique<engine::Runtime>();
        std::string error;
        const std::string scene = RegisterLevelFile(*runtime_, folder_.level, error);
        EXPECT_FALSE(scene.empty()) << error;
        const bool built = runtime_->LoadSceneNow(scene) && engine::GameObject::Find("2. Player") != nullptr &&
                           engine::GameObject::Find("Level") != nullptr;
        return built;
    }
    void TearDownRuntime() {
        if (runtime_) runtime_->Shutdown();
        runtime_.reset();
    }
    ~LevelWithLightmap() override { TearDownRuntime(); }

    FixtureFolder folder_;
    std::string png_;
    std::string savedData_;
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(LevelWithLightmap, MediumAndHighQualityUseTheBakeAndLowAndHeadlessUseNone) {
    for (int quality : {2, 3}) {
        ASSERT_TRUE(Open(quality));
        ASSERT_EQ(engine::LightmapSettings::lightmaps.size(), 1u) << "quality " << quality;
        const auto& lm = engine::LightmapSettings::lightmaps.front();
        EXPECT_EQ(lm.placement.width, Baked().info.placement.width);
        EXPECT_EQ(lm.lightmapFar->height(), Baked().info.placement.planeRows + Baked().info.placement.topRows);
        TearDownRuntime();
    }
    ASSERT_TRUE(Open(1));
    EXPECT_TRUE(engine::LightmapSettings::lightmaps.empty());
    TearDownRuntime();
    // A headless run draws nothing, so it neither reads nor decodes the map.
    engine::Application::isHeadless = true;
    const bool opened = Open(3);
    engine::Application::isHeadless = false;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(engine::LightmapSettings::lightmaps.empty());
}

TEST_F(LevelWithLightmap, ABadOrStaleLightmapIsRefusedAndTheLevelStillOpens) {
    const std::string path = LevelLightmap::PathFor(folder_.level);
    std::string damaged = png_;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"damaged pixels", damaged},
        {"cut short", png_.substr(0, png_.size() / 3)},
        {"not a PNG", "hello"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic(path, c.bytes));
        EXPECT_TRUE(Open(3)) << c.what;
        EXPECT_TRUE(engine::LightmapSettings::lightmaps.empty()) << c.what;
        TearDownRuntime();
    }
    // Baked from the level as it was: an edit since makes it stale.
    ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic(path, png_));
    std::ofstream(folder_.level, std::ios::app) << "\n";
    EXPECT_TRUE(Open(3));
    EXPECT_TRUE(engine::LightmapSettings::lightmaps.empty());
    TearDownRuntime();
    std::filesystem::remove(path);
    EXPECT_TRUE(Open(3)) << "no lightmap at all";
    EXPECT_TRUE(engine::LightmapSettings::lightmaps.empty());
}

// Every level the game ships has its lightmap beside it, baked from the level file as it is now.
// The level is compared as its loader read it for the scene: a file changed or gone after that
// read changes nothing, and a level whose bytes differ from the bake is said to be stale.
TEST_F(LevelWithLightmap, TheLevelIsComparedAsItWasReadForTheScene) {
    std::string error;
    const auto level = LoadLevelFile(folder_.level, error);
    ASSERT_TRUE(level) << error;
    std::ofstream(folder_.level, std::ios::app) << "\n";
    EXPECT_TRUE(LevelLightmap::Load(*level, 3)) << "edited after it was read";
    std::filesystem::remove(folder_.level);
    EXPECT_TRUE(LevelLightmap::Load(*level, 3)) << "gone after it was read";
    EXPECT_EQ(engine::LightmapSettings::lightmaps.size(), 1u);

    const auto edited = ParseLevel(std::string(kLevel) + "\n", folder_.level, error);
    ASSERT_TRUE(edited) << error;
    engine::LogCapture log;
    engine::Log::SetEchoToStderr(false);
    EXPECT_FALSE(LevelLightmap::Load(*edited, 3));
    engine::Log::SetEchoToStderr(true);
    EXPECT_TRUE(engine::LightmapSettings::lightmaps.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "baked from another version of " + folder_.level));
}

TEST(ShippedLightmaps, EveryLevelFileHasALightmapBakedFromItsCurrentBytes) {
    const std::filesystem::path levels = std::filesystem::path(DIRTLINE_SOURCE_DIR) / "content" / "levels";
    int count = 0;
    std::string stale;
    for (const auto& entry : std::filesystem::directory_iterator(levels)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        const std::string level = entry.path().string();
        std::string error;
        auto source = engine::FileIO::ReadWholeFile(level, &error);
        ASSERT_TRUE(source) << error;
        engine::LightmapFile::Info info;
        auto lightmap = engine::LightmapFile::Load(LightmapPathFor(level), &info, error);
        if (!lightmap)
            stale += "\n  " + error;
        else if (info.source != engine::LightmapFile::SourceHash(*source))
            stale += "\n  " + LightmapPathFor(level) + ": baked from another version of the level file";
        // The scene compares what its loader read, which must be the same bytes.
        auto loaded = LoadLevelFile(level, error);
        ASSERT_TRUE(loaded) << error;
        EXPECT_EQ(engine::LightmapFile::SourceHashText(loaded->sourceHash), engine::LightmapFile::SourceHash(*source)) << level;
    }
    EXPECT_GT(count, 0);
    EXPECT_TRUE(stale.empty()) << "re-bake with scripts/bake-lightmaps:" << stale;
}
