// Reading and checking level files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/FileIO.h"
#include "game/scenes/LevelFile.h"

namespace dirtline {
namespace {

using json = nlohmann::json;

// A valid level that the tests below extend or spoil. Each call parses a fresh document, so a
// change made by one case cannot reach the next. The bad-file cases index into terrain[0] and
// rails[0], so both entries must stay.
json SmallLevel() {
    return json::parse(R"({
      "start": [0, 0.3],
      "terrain": [{"Points": [[-5, 0], [20, 0], [20, -2], [-5, -2]]}],
      "rails": [{"from": [5, 0.5], "to": [8, 0.5]}],
      "sign": {"position": [10, 0.6], "size": [0.1, 1.2]},
      "finish": {"position": [18, 1], "size": [1, 3]}
    })");
}

// The counts are pinned to the shipped track: adding a second rail or manual pad to that file
// means changing this test too.
TEST(LevelFile, TheTestTrackReadsWithEveryFeature) {
    std::string error;
    auto level = LoadLevelFile(LevelFilePath("test_track"), error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->name, "Test Track");
    // This has to stop the test on failure, because the lines after it index terrain[0].
    ASSERT_EQ(level->terrain.size(), 1u);
    EXPECT_GT(level->terrain[0].Points.size(), 100u);
    EXPECT_FALSE(level->terrain[0].PolygonCollider.GenerateFront);
    EXPECT_FLOAT_EQ(level->terrain[0].PolygonMesh.Extrude, 2.0f);
    EXPECT_EQ(level->manualPads.size(), 1u);
    EXPECT_EQ(level->rails.size(), 1u);
    EXPECT_EQ(level->crashObjects.size(), 1u);
    EXPECT_EQ(level->slowMotionZones.size(), 1u);
    // The ride runs towards rising x, so the finish has to lie beyond the sign.
    EXPECT_GT(level->finish.position.x, level->sign.position.x);
}

// ParseLevel takes text, so the document is dumped back to a string before it is read.
TEST(LevelFile, DefaultsFillWhatASmallLevelLeavesOut) {
    std::string error;
    auto level = ParseLevel(SmallLevel().dump(), "small.json", error);
    ASSERT_TRUE(level) << error;
    // None of the values checked from here on appear in SmallLevel, so a default changed in the
    // reader has to be changed here as well.
    EXPECT_EQ(level->skyType, 1);
    EXPECT_FLOAT_EQ(level->forceAdjustment, 0.85f);
    EXPECT_FLOAT_EQ(level->maxManualRotationSpeed, 1.8f);
    const LevelPolygon& p = level->terrain[0];
    EXPECT_FLOAT_EQ(p.SmoothAngle, 35.0f);
    EXPECT_EQ(p.FrontUVScale, glm::vec2(0.25f));
    EXPECT_FLOAT_EQ(p.PolygonCollider.Elevation, 0.5f);
    EXPECT_TRUE(p.PolygonMesh.GenerateSides);
    EXPECT_FLOAT_EQ(level->rails[0].thickness, 0.1f);
    // SmallLevel gives the sign a position and a size but no name. The crash and fault tests look
    // up the sign object by this same name.
    EXPECT_EQ(level->sign.name, "Sign");
}

// Each bad file is refused with the file's name, the place in the document and the fault.
TEST(LevelFile, SceneryFieldsAreReadWhereGivenAndEmptyWhereNot) {
    json doc = SmallLevel();
    std::string error;
    // The same document is read twice, first as it stands and then with the scenery added, which
    // shows that these fields are optional.
    auto plain = ParseLevel(doc.dump(), "plain.json", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->idea.empty());
    EXPECT_TRUE(plain->backdrop.empty());
    EXPECT_TRUE(plain->terrain[0].surfaceMaterial.empty());

    doc["idea"] = "One rail, ridden fast.";
    doc["terrain"][0]["surfaceMaterial"] = "Terrain/grass";
    // Three points are the fewest a backdrop contour may have; the bad-file cases check that two
    // are refused.
    doc["backdrop"] = json::parse(R"([{"name": "Hills", "position": [0, 0, 80],
                                       "Points": [[-50, 0], [0, 20], [50, 0]], "material": "Backdrop/hills_far"}])");
    doc["decoration"] = json::parse(R"([{"name": "Oak", "kind": "tree", "position": [4, 0, 3], "size": [1.2, 1.2, 1.2]}])");
    auto dressed = ParseLevel(doc.dump(), "dressed.json", error);
    ASSERT_TRUE(dressed) << error;
    EXPECT_EQ(dressed->idea, "One rail, ridden fast.");
    EXPECT_EQ(dressed->terrain[0].surfaceMaterial, "Terrain/grass");
    ASSERT_EQ(dressed->backdrop.size(), 1u);
    EXPECT_EQ(dressed->backdrop[0].name, "Hills");
    EXPECT_FLOAT_EQ(dressed->backdrop[0].position.z, 80.0f);
    ASSERT_EQ(dressed->decoration.size(), 1u);
    EXPECT_EQ(dressed->decoration[0].kind, "tree");
}

TEST(LevelFile, BadFilesAreRefusedNamingFilePlaceAndFault) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing: each one works
        // only on the document handed to it.
        void (*spoil)(json&);
        // The place is written from the root $, with list positions counted from 0, so
        // $.terrain[0].Points[2] is the third point of the first polygon.
        const char* path;
        const char* fault;
    };
    // In the crossing contour, the edge from point 2, (2,0) to (0,2), meets the edge from point 0,
    // (0,0) to (2,2), at (1,1), and the error is placed at the later edge's first point. The
    // float-range cases use numbers such as 1e39, which a double holds but a float, ending near
    // 3.4e38, does not.
    const Case cases[] = {
        {"missing start", [](json& j) { j.erase("start"); }, "$.start", "missing field"},
        {"missing finish", [](json& j) { j.erase("finish"); }, "$.finish", "missing field"},
        {"wrong type", [](json& j) { j["terrain"][0]["SmoothAngle"] = "wide"; }, "$.terrain[0].SmoothAngle",
         "expected a number, found a string"},
        {"two points", [](json& j) { j["terrain"][0]["Points"] = json::parse("[[0,0],[1,0]]"); },
         "$.terrain[0].Points", "at least 3 points"},
        {"bad point", [](json& j) { j["terrain"][0]["Points"][2] = json::parse("[1]"); }, "$.terrain[0].Points[2]",
         "array of 2 numbers"},
        {"zero-length rail", [](json& j) { j["rails"][0]["to"] = j["rails"][0]["from"]; }, "$.rails[0]",
         "must have a length"},
        {"unknown top key", [](json& j) { j["gravity"] = 9; }, "$.gravity", "unknown key"},
        {"unknown nested key", [](json& j) { j["terrain"][0]["PolygonMesh"] = json::parse(R"({"Extrud": 1})"); },
         "$.terrain[0].PolygonMesh.Extrud", "unknown key"},
        {"sky out of range", [](json& j) { j["skyType"] = 7; }, "$.skyType", "1, 2, 3 or 4"},
        {"flat sign", [](json& j) { j["sign"]["size"] = json::parse("[0, 1]"); }, "$.sign.size", "greater than 0"},
        {"crossing contour", [](json& j) { j["terrain"][0]["Points"] = json::parse("[[0,0],[2,2],[2,0],[0,2]]"); },
         "$.terrain[0].Points[2]", "crosses the edge from point 0"},
        {"no terrain", [](json& j) { j["terrain"] = json::array(); }, "$.terrain", "at least one"},
        {"start past float range", [](json& j) { j["start"][0] = 1e39; }, "$.start[0]", "within float range"},
        {"force past float range", [](json& j) { j["forceAdjustment"] = 1e39; }, "$.forceAdjustment",
         "within float range"},
        {"point past float range", [](json& j) { j["terrain"][0]["Points"][1][1] = -4e38; }, "$.terrain[0].Points[1][1]",
         "within float range"},
        {"rail past float range", [](json& j) { j["rails"][0]["to"][0] = 1e300; }, "$.rails[0].to[0]",
         "within float range"},
        {"idea not a text", [](json& j) { j["idea"] = 3; }, "$.idea", "expected a string"},
        {"backdrop of two points", [](json& j) { j["backdrop"] = json::parse(R"([{"Points": [[0,0],[1,0]]}])"); },
         "$.backdrop[0].Points", "at least 3 points"},
        {"prop kind not a text", [](json& j) { j["decoration"] = json::parse(R"([{"kind": true}])"); },
         "$.decoration[0].kind", "expected a string"},
        {"surface material not a text", [](json& j) { j["terrain"][0]["surfaceMaterial"] = 1; },
         "$.terrain[0].surfaceMaterial", "expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = SmallLevel();
        c.spoil(doc);
        // Declared inside the loop, so a message left by an earlier case cannot satisfy the checks
        // of this one.
        std::string error;
        EXPECT_FALSE(ParseLevel(doc.dump(), "levels/bad.json", error));
        EXPECT_EQ(error.rfind("levels/bad.json: ", 0), 0u) << error;
        // The separators on both sides make the place match exactly: without the second one,
        // $.terrain[0].Points would also accept an error reported at $.terrain[0].Points[2].
        EXPECT_NE(error.find(std::string(": ") + c.path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(LevelFile, UnreadableAndMalformedFilesAreRefused) {
    std::string error;
    EXPECT_FALSE(LoadLevelFile("/nonexistent/level.json", error));
    EXPECT_NE(error.find("/nonexistent/level.json"), std::string::npos);
    // The text breaks off inside an array. With no finished document to point into, the error
    // names the root $ as its place.
    EXPECT_FALSE(ParseLevel("{ \"start\": [0, ", "broken.json", error));
    EXPECT_NE(error.find("broken.json: $: not valid JSON"), std::string::npos) << error;
    // 1e999 is well-formed JSON but too large even for a double, so it fails while the text is
    // being parsed, before any field's float range can be checked. It gets its own message, apart
    // from the one for broken syntax.
    EXPECT_FALSE(ParseLevel(R"({"start": [1e999, 0]})", "huge.json", error));
    EXPECT_NE(error.find("huge.json: $: a number is out of range"), std::string::npos) << error;
    // The 100000 opening brackets are all closed again, so the depth is the fault here and not the
    // syntax.
    EXPECT_FALSE(ParseLevel("{\"start\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "deep.json", error));
    EXPECT_NE(error.find("deep.json: $: nested deeper than"), std::string::npos) << error;
    // The message must stay short and not quote the input, which is over 200000 characters long.
    EXPECT_LT(error.size(), 200u);
}

TEST(LevelFile, OnlyPlainFilesOfALevelsSizeAreRead) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("dirtline-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // This makes a directory whose name ends in .json, and its parent folder along with it, which
    // the next file is written into.
    std::filesystem::create_directories(folder / "folder.json");
    const std::string big = (folder / "big.json").string();
    // 9 << 20 is 9437184 spaces, or 9 MiB. JSON allows blanks after the document, so the content
    // is still a valid level and its size is the reason for the refusal.
    ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic(big, SmallLevel().dump() + std::string(9 << 20, ' ')));
    std::string error;
    EXPECT_FALSE(LoadLevelFile(big, error));
    EXPECT_NE(error.find(big + ": is larger than"), std::string::npos) << error;
    // The path exists and has the right extension, but it is a directory, so checking the name or
    // mere existence would not be enough.
    EXPECT_FALSE(LoadLevelFile((folder / "folder.json").string(), error));
    EXPECT_NE(error.find("is not a plain file"), std::string::npos) << error;
    // The checks on the two refusals use EXPECT, so the folder is removed even when one of them
    // fails.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dirtline
