// The authored level catalogue: what the game ships, and how a bad file is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/FileIO.h"
#include "game/progression/LevelCatalogue.h"
#include "game/savedata/PlayerPrefsKeys.h"
#include "game/savedata/StorageKeys.h"
#include "game/trick-catalogue/TrickCatalogue.h"

namespace dirtline::testing {
namespace {

const LevelCatalogue& Shipped() {
    static const LevelCatalogue catalogue = LevelCatalogue::Load(LevelCatalogue::DefaultPath());
    return catalogue;
}

std::vector<std::shared_ptr<LevelChallenge>> LevelsOfWorld(int world) {
    std::vector<std::shared_ptr<LevelChallenge>> out;
    for (const auto& [id, record] : Shipped().challengeDictionary)
        if (record->levelDifficulty == world) out.push_back(record);
    return out;
}

TEST(ShippedCatalogue, HoldsTheFiftyLevelsInOrderWithTheirScenes) {
    const auto& dict = Shipped().challengeDictionary;
    ASSERT_EQ(dict.size(), 50u);
    size_t i = 0;
    std::set<std::string> names, boards;
    for (const auto& [id, record] : dict) {
        const auto& level = LevelCatalogue::Levels()[i++];
        EXPECT_EQ(id, level.identifier);
        EXPECT_EQ(record->levelFileName, level.sceneName) << id;
        EXPECT_EQ(record->levelDifficulty, LevelCatalogue::WorldOf(id)) << id;
        EXPECT_GE(record->levelWorld, 1);
        EXPECT_LE(record->levelWorld, 4);
        EXPECT_FALSE(record->levelName.empty()) << id;
        names.insert(record->levelName);
        boards.insert(record->leaderboardId);
    }
    EXPECT_EQ(names.size(), 50u) << "every level has its own name";
    EXPECT_EQ(boards.size(), 50u) << "every level has its own leaderboard";
    EXPECT_FALSE(Shipped().advancedGrindsUnlocked) << "feebles and smiths stay behind the option";
    EXPECT_TRUE(Shipped().spinUnlocked && Shipped().tricks1Unlocked && Shipped().tricks2Unlocked);
}

TEST(ShippedCatalogue, EveryEnvironmentAppearsInSeveralWorlds) {
    for (int environment = 1; environment <= 4; ++environment) {
        std::set<int> worlds;
        for (const auto& [id, record] : Shipped().challengeDictionary)
            if (record->levelWorld == environment) worlds.insert(record->levelDifficulty);
        EXPECT_GE(worlds.size(), 3u) << "environment " << environment;
    }
}

// The middle value of a world's thresholds at one tier (the upper middle for an even count).
int MedianOf(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Within a level each tier asks more than the one before: the next tier opens only when the
// last is done, and must be a step up. Across worlds the targets follow what the level itself
// lets a rider score, so a short level late in a world may ask less than a long one early in the
// world before; what a player feels is that a world asks more than the last as a whole, so at
// every tier the median of each world rises over the median of the world before.
TEST(ShippedCatalogue, ThresholdsRiseWithTierAndWorld) {
    for (const auto& [id, r] : Shipped().challengeDictionary) {
        EXPECT_LT(r->trickScore1, r->trickScore2) << id;
        EXPECT_LT(r->trickScore2, r->trickScore3) << id;
        EXPECT_LT(r->levelScore1, r->levelScore2) << id;
        EXPECT_LT(r->levelScore2, r->levelScore3) << id;
        EXPECT_GT(r->trickScore1, 0) << id;
    }
    for (int tier = 1; tier <= 3; ++tier) {
        int lastTrick = 0, lastLevel = 0;
        for (int world = 1; world <= 5; ++world) {
            std::vector<int> trick, level;
            for (auto& r : LevelsOfWorld(world)) {
                trick.push_back(r->TrickScore(tier));
                level.push_back(r->LevelScore(tier));
            }
            ASSERT_FALSE(trick.empty()) << "world " << world;
            EXPECT_GT(MedianOf(trick), lastTrick) << "trick score, world " << world << " tier " << tier;
            EXPECT_GT(MedianOf(level), lastLevel) << "level score, world " << world << " tier " << tier;
            lastTrick = MedianOf(trick);
            lastLevel = MedianOf(level);
        }
    }
}

// How many different things a line asks for: each named trick, each flip direction, spinning.
int Elements(const TrickLine& line) {
    int n = 0;
    for (const auto& s : line)
        n += static_cast<int>(s.tricks.size()) + (s.numBackflips > 0) + (s.numFrontflips > 0) + (s.numSpins > 0);
    return n;
}

// A target must be a line the score controller can build: flips and spins are counted, never
// listed; a segment holds one family; the family changes from one segment to the next; and
// only tricks the controls produce without the advanced-grinds option.
TEST(ShippedCatalogue, TargetLinesAreLinesThePlayerCanLand) {
    const std::set<int> notPerformable = {1, 2, 3, 7, 8, 17};
    for (const auto& [id, r] : Shipped().challengeDictionary)
        for (int tier = 1; tier <= 3; ++tier) {
            SCOPED_TRACE(id + " tier " + std::to_string(tier));
            const TrickLine& line = r->TargetTrick(tier);
            ASSERT_FALSE(line.empty());
            EXPECT_FALSE(r->TargetTrickName(tier).empty());
            int previousFamily = -1;
            for (const auto& s : line) {
                EXPECT_TRUE(s.isPopulated);
                std::set<bool> families;
                if (s.numBackflips || s.numFrontflips || s.numSpins) families.insert(true);
                for (const Trick& t : s.tricks) {
                    EXPECT_FALSE(notPerformable.count(t.id)) << t.trickName;
                    families.insert(t.trickType == TrickType::Air);
                }
                ASSERT_EQ(families.size(), 1u) << "one family per segment";
                int family = *families.begin() ? 0 : 1;
                EXPECT_NE(family, previousFamily) << "a new segment starts only when the family changes";
                previousFamily = family;
            }
        }
}

TEST(ShippedCatalogue, TargetsGrowFromOneTrickToACombination) {
    for (const auto& [id, r] : Shipped().challengeDictionary) {
        EXPECT_EQ(Elements(r->targetTrick1), 1) << id << ": " << r->targetTrickName1;
        EXPECT_GE(Elements(r->targetTrick2), 2) << id << ": " << r->targetTrickName2;
        EXPECT_GT(Elements(r->targetTrick3), Elements(r->targetTrick2)) << id << ": " << r->targetTrickName3;
    }
}

TEST(ShippedCatalogue, AgreesWithTheKeysOlderVersionsKept) {
    std::set<std::string> ids, scenes;
    for (const auto& level : LevelCatalogue::Levels()) {
        ids.insert(level.identifier);
        scenes.insert(level.sceneName);
    }
    const auto& keys = PlayerPrefsKeys::PrefsData();
    std::set<std::string> all(keys.begin(), keys.end());
    for (const auto& id : ids)
        for (int d = 1; d <= 3; ++d) EXPECT_TRUE(all.count(StorageKeys::TargetTrick(id, d))) << id;
    for (const auto& scene : scenes) EXPECT_TRUE(all.count(StorageKeys::FinishedWithoutCrashing(scene))) << scene;
}

// A broken catalogue file is refused at start-up with the file, the level and the field named.
TEST(CatalogueFile, RefusesBrokenFilesNamingWhere) {
    const std::string shipped = *engine::FileIO::ReadWholeFile(LevelCatalogue::DefaultPath());
    using json = nlohmann::json;
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"a missing level", [](json& d) { d["levels"].erase("apex_4"); }, {"\"apex_4\"", "missing"}},
        {"an unknown level", [](json& d) { d["levels"]["bonus_6"] = d["levels"]["apex_4"]; }, {"\"bonus_6\""}},
        {"a missing field", [](json& d) { d["levels"]["dune_1"].erase("levelScore2"); },
         {"\"dune_1\"", "\"levelScore2\"", "missing"}},
        {"a text for a number", [](json& d) { d["levels"]["dune_1"]["trickScore1"] = "3000"; },
         {"\"dune_1\"", "\"trickScore1\""}},
        {"a number for a text", [](json& d) { d["levels"]["sparks_2"]["levelName"] = 4; },
         {"\"sparks_2\"", "\"levelName\""}},
        {"a fraction", [](json& d) { d["levels"]["sparks_2"]["levelScore3"] = 1.5; }, {"\"levelScore3\""}},
        {"an unknown trick id",
         [](json& d) { d["levels"]["the_cave_5"]["targetTrick2"] = json::parse(R"([{"tricks": [29, 44]}])"); },
         {"\"the_cave_5\"", "targetTrick2[0].tricks[1]", "unknown trick id 44"}},
        {"trick id 0", [](json& d) { d["levels"]["the_cave_5"]["targetTrick1"] = json::parse(R"([{"tricks": [0]}])"); },
         {"targetTrick1[0].tricks[0]"}},
        {"a line that is not a list", [](json& d) { d["levels"]["basics_2"]["targetTrick3"] = 29; },
         {"\"basics_2\"", "\"targetTrick3\""}},
        {"a misspelt segment field",
         [](json& d) { d["levels"]["basics_2"]["targetTrick1"] = json::parse(R"([{"numBackflip": 1}])"); },
         {"targetTrick1[0].numBackflip"}},
        {"a world out of range", [](json& d) { d["levels"]["tipped_1"]["levelWorld"] = 5; },
         {"\"tipped_1\"", "\"levelWorld\""}},
        {"a difficulty that is not the level's world", [](json& d) { d["levels"]["tipped_1"]["levelDifficulty"] = 2; },
         {"\"tipped_1\"", "\"levelDifficulty\""}},
        {"a flag of the wrong type", [](json& d) { d["spinUnlocked"] = 1; }, {"\"spinUnlocked\""}},
        {"not JSON", [](json& d) { d = "{"; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = json::parse(shipped);
        c.edit(doc);
        std::string text = doc.is_string() ? doc.get<std::string>() : doc.dump();
        try {
            LevelCatalogue::Parse(text, "broken-catalogue.json");
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("broken-catalogue.json"), std::string::npos) << message;
            for (const auto& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
        }
    }
}

// Texts that once took the game down at start-up: a number past double range, one past 32 bits,
// and a value nested so deep that printing it in the message overflowed the stack.
TEST(CatalogueFile, RefusesHostileNumbersAndNestingWithAShortMessage) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string text;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {R"({"levels": {"dune_1": {"trickScore1": 1e999}}})", {"out of range"}},
        {R"({"levels": {"dune_1": {"trickScore1": )" + std::string(400, '9') + "}}}", {"out of range"}},
        {R"({"levels": {"dune_1": {"levelName": )" + deep + "}}}", {"nested deeper than"}},
        {R"({"spinUnlocked": )" + deep + "}", {"nested deeper than"}},
    };
    for (const Case& c : cases) {
        try {
            LevelCatalogue::Parse(c.text, "hostile-catalogue.json");
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("hostile-catalogue.json", 0), 0u) << message;
            for (const auto& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
            EXPECT_LT(message.size(), 300u);
        }
    }
    // Within the reader's limits, a value of the wrong kind is described, never printed.
    std::string shipped = *engine::FileIO::ReadWholeFile(LevelCatalogue::DefaultPath());
    auto doc = nlohmann::json::parse(shipped);
    doc["levels"]["dune_1"]["trickScore1"] = nlohmann::json::array({std::string(100000, 'z')});
    doc["levels"]["dune_1"]["trickScore2"] = 4294967296LL;
    try {
        LevelCatalogue::Parse(doc.dump(), "big-value.json");
        ADD_FAILURE() << "accepted";
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find("found an array"), std::string::npos) << e.what();
        EXPECT_LT(std::string(e.what()).size(), 300u);
    }
    doc["levels"]["dune_1"]["trickScore1"] = 5;
    try {
        LevelCatalogue::Parse(doc.dump(), "big-value.json");
        ADD_FAILURE() << "accepted";
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find("32-bit"), std::string::npos) << e.what();
    }
}

TEST(TrickCatalogueData, TableValuesAndIds) {
    const auto& all = TrickCatalogue::All();
    ASSERT_EQ(all.size(), 43u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].id, static_cast<int>(i) + 1);
    const Trick& kickout = *TrickCatalogue::Find(12);
    EXPECT_EQ(kickout.trickName, "Kickout");
    EXPECT_EQ(kickout.animName, "motowhip");
    EXPECT_EQ(kickout.trickScore, 2400);
    EXPECT_FLOAT_EQ(kickout.animSpeed, 1.0f);
    EXPECT_FLOAT_EQ(kickout.endAnimSpeed, 1.4f);
    EXPECT_FALSE(kickout.isLoopable);
    const Trick& tailwhip = *TrickCatalogue::Find(29);
    EXPECT_FLOAT_EQ(tailwhip.middleAnimSpeed, 1.8f);
    EXPECT_TRUE(tailwhip.isLoopable && tailwhip.isRepeatable);
    EXPECT_EQ(TrickCatalogue::Find(6)->trickName, "50-50");
    EXPECT_EQ(TrickCatalogue::Find(6)->trickType, TrickType::Grind);
    EXPECT_EQ(TrickCatalogue::Find(10)->trickType, TrickType::Manual);
    EXPECT_EQ(TrickCatalogue::Find(41)->trickScore, TrickCatalogue::Find(42)->trickScore);
    EXPECT_EQ(TrickCatalogue::Find(1)->trickScore, 0);
    EXPECT_EQ(TrickCatalogue::Find(0), nullptr);
    EXPECT_EQ(TrickCatalogue::Find(44), nullptr);
    EXPECT_EQ(TrickCatalogue::Empty().id, 0);
    EXPECT_EQ(TrickCatalogue::Empty().trickType, TrickType::Air);
}

}  // namespace
}  // namespace dirtline::testing
