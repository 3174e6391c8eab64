#pragma once
// A level as it is kept on disk: one JSON file per level scene in content/levels/, named after
// the scene ("1_starter.json", "test_track.json"). content/levels/README.md describes the
// format. Reading a file checks all of it first: a missing or mistyped field, an unknown key,
// a polygon of fewer than three points or a rail of zero length refuses the whole file with a
// message naming the file, the place in the document and what is wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dirtline {

// The shape options of one of a terrain polygon's meshes (the drawn one or the collision one).
struct LevelShapeOptions {
    bool GenerateFront = true;
    bool GenerateBack = true;
    bool GenerateSides = true;
    float Extrude = 1.0f;
    float Elevation = 0.5f;
    bool Enabled = true;
};

// A terrain polygon: a closed contour in the object's x-y plane, extruded in depth.
struct LevelPolygon {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<glm::vec2> Points;
    float SmoothAngle = 35.0f;
    glm::vec2 FrontUVScale{0.25f, 0.25f};
    glm::vec2 BackUVScale{0.25f, 0.25f};
    glm::vec2 SideUVScale{0.25f, 0.25f};
    LevelShapeOptions PolygonMesh;
    LevelShapeOptions PolygonCollider;
    std::string material;  // the drawn mesh's front material; empty for the level's default
    std::string surfaceMaterial;  // the drawn top, back and sides; empty for the level's default
};

// A grind surface (rail or ledge): a bar from one point to another, its top along that line.
struct LevelRail {
    std::string name;
    glm::vec2 from{0.0f}, to{0.0f};
    float thickness = 0.1f;  // height of the bar below the line
    float depth = 1.2f;      // extent along z, centred on z = 0
};

// An axis-aligned or turned box in the riding plane (volumes, crash objects, the sign, the finish).
struct LevelBox {
    std::string name;
    glm::vec2 position{0.0f};  // centre
    glm::vec2 size{1.0f};
    float depth = 2.0f;
    float rotation = 0.0f;  // degrees about z
};

struct LevelDecoration {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    float rotation = 0.0f;
    std::string material;
    std::string kind;  // a prop built by code ("tree", "gate", ...), standing at position; empty: a box
};

struct LevelData {
    std::string file;  // where it was read from
    uint64_t sourceHash = 0;  // engine::Fnv1a64 of the bytes it was read from (what its lightmap was baked from)
    std::string name;  // shown to the player
    std::string idea;  // what the level is about, in one sentence
    int skyType = 1;   // 1 to 4
    glm::vec2 start{0.0f};  // the player object's start position
    float forceAdjustment = 0.85f;
    float maxManualRotationSpeed = 1.8f;
    std::vector<LevelPolygon> terrain;     // ground, layer 13
    std::vector<LevelPolygon> manualPads;  // layer 18
    std::vector<LevelRail> rails;          // layer 9
    std::vector<LevelBox> crashObjects;    // layer 14, solid
    std::vector<LevelBox> crashVolumes;    // layer 14, triggers
    std::vector<LevelBox> slowMotionZones;
    LevelBox sign;
    LevelBox finish;
    std::vector<LevelDecoration> decoration;
    std::vector<LevelPolygon> backdrop;  // drawn only, no collider: far layers and facings
};

// Parses and checks a level document. On failure returns nothing and sets error to
// "<file>: <json path>: <what is wrong>".
std::optional<LevelData> ParseLevel(const std::string& text, const std::string& file, std::string& error);
// Reads and checks a level file.
std::optional<LevelData> LoadLevelFile(const std::string& path, std::string& error);

// The folder of the game's level files (content/levels of this checkout).
std::string LevelFolder();
// The file of a level scene by its scene name ("test_track" gives .../test_track.json).
std::string LevelFilePath(const std::string& sceneName);

}  // namespace dirtline
