// The level files shipped in content/levels: every one reads and passes the checks, every
// catalogue level has its file, and each file carries what its level's target lines ride on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/FileIO.h"
#include "game/dressing/PropBuilder.h"
#include "game/progression/LevelCatalogue.h"
#include "game/scenes/LevelFile.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

json CatalogueLevels() {
    auto text = engine::FileIO::ReadWholeFile(LevelCatalogue::DefaultPath());
    if (!text) return json::object();
    return json::parse(*text).at("levels");
}

// Whether any segment of the level's target lines asks for one of these tricks.
bool AsksFor(const json& level, const std::set<int>& tricks) {
    for (const char* key : {"targetTrick1", "targetTrick2", "targetTrick3"})
        for (const json& segment : level.value(key, json::array()))
            for (const json& id : segment.value("tricks", json::array()))
                if (tricks.count(id.get<int>())) return true;
    return false;
}

TEST(LevelContent, EveryLevelFileReadsAndPassesItsChecks) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(LevelFolder())) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::string error;
        auto level = LoadLevelFile(entry.path().string(), error);
        ASSERT_TRUE(level) << error;
        EXPECT_LT(level->start.x, level->sign.position.x) << entry.path();
        EXPECT_LT(level->sign.position.x, level->finish.position.x) << entry.path();
    }
    EXPECT_GT(files, 1) << "only the test track in " << LevelFolder();
}

TEST(LevelContent, EveryCatalogueLevelHasItsFileWithItsSkyAndFeatures) {
    const json levels = CatalogueLevels();
    ASSERT_EQ(levels.size(), LevelCatalogue::Levels().size());
    for (const auto& [identifier, record] : levels.items()) {
        SCOPED_TRACE(identifier);
        const std::string path = LevelFilePath(record.at("levelFileName").get<std::string>());
        ASSERT_TRUE(fs::exists(path)) << path;
        std::string error;
        auto level = LoadLevelFile(path, error);
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(level->skyType, record.at("levelWorld").get<int>());
        EXPECT_EQ(level->name, record.at("levelName").get<std::string>());
        EXPECT_TRUE(!AsksFor(record, {4, 5, 6, 7, 8}) || !level->rails.empty()) << "a grind with nothing to grind";
        EXPECT_TRUE(!AsksFor(record, {9, 10}) || !level->manualPads.empty()) << "a manual with no manual pad";
    }
}

// Every level says what it is about, its props are kinds the game can build, and its start and
// finish gates stand on the ground where the ride starts and ends (not floating above it).
TEST(LevelContent, EveryCatalogueLevelHasAnIdeaKnownPropsAndGatesOnTheGround) {
    const json levels = CatalogueLevels();
    for (const auto& [identifier, record] : levels.items()) {
        SCOPED_TRACE(identifier);
        std::string error;
        auto level = LoadLevelFile(LevelFilePath(record.at("levelFileName").get<std::string>()), error);
        ASSERT_TRUE(level) << error;
        EXPECT_GT(level->idea.size(), 20u) << "a level's idea is a sentence";
        // The ridden top of the ground: its points from the first while x rises.
        const auto& pts = level->terrain[0].Points;
        auto groundAt = [&](float x) {
            for (size_t i = 1; i < pts.size() && pts[i].x > pts[i - 1].x; ++i)
                if (pts[i].x >= x) {
                    const float t = (x - pts[i - 1].x) / (pts[i].x - pts[i - 1].x);
                    return pts[i - 1].y + t * (pts[i].y - pts[i - 1].y);
                }
            return pts.front().y;
        };
        std::set<std::string> gates;
        for (const LevelDecoration& d : level->decoration) {
            if (d.kind.empty()) continue;
            EXPECT_TRUE(PropBuilder::IsKind(d.kind)) << d.name << ": " << d.kind;
            EXPECT_NEAR(d.position.y, groundAt(d.position.x), 0.3f) << d.name << " does not stand on the ground";
            if (d.kind == "gate") gates.insert(d.name);
        }
        EXPECT_EQ(gates, (std::set<std::string>{"Start Gate", "Finish Gate"}));
        EXPECT_FALSE(level->backdrop.empty()) << "no backdrop behind the track";
    }
}

}  // namespace
}  // namespace dirtline
