#pragma once
// The tutorial scenes "tutorial_1" to "tutorial_5": a level built from its level file, plus
// the lesson kept beside it in content/tutorials/<scene>.json: the lesson's volumes along the
// track, the lesson controller on "Level" with its cards, tricks and hints, the tutorial's
// own finish in place of the level finish, the okay button of the tutorial card, and for a
// track that swaps a rail for a log, the two objects it makes between its sections.
//
// A lesson file:
//   "volumes": list of { "kind", "name", "position": [x, y], "size": [w, h], "rotation",
//               "isAReminder", "onlyDisplayIfPumpIsHeld" }; kind is one of "pump",
//               "release", "release2", "dive" (pumping) or "trickEnd" (trick tutorials)
//   "trickLesson" (trick tutorials only): { "sprite1name" ... "sprite7name", "trick1id",
//               "trick2id", "trick1crashtext", "trick2crashtext", "shouldSwitchLevelObjects",
//               "tutorial_rail": { "from", "to", "thickness", "depth" },
//               "tutorial_log": { "position", "size", "depth" } }
// Unknown keys are errors, as in level files.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/scenes/LevelFile.h"

namespace dirtline {

struct TutorialVolume {
    std::string kind;
    LevelBox box;
    bool isAReminder = false;
    bool onlyDisplayIfPumpIsHeld = false;
};

struct TrickLesson {
    std::string spriteName[7];
    int trick1id = 0, trick2id = 0;
    std::string trick1crashtext, trick2crashtext;
    bool shouldSwitchLevelObjects = false;
    std::optional<LevelRail> rail;
    std::optional<LevelBox> log;
};

struct TutorialData {
    std::string file;
    std::vector<TutorialVolume> volumes;
    std::optional<TrickLesson> trickLesson;  // absent: the pumping lesson
};

// "tutorial_1" ... "tutorial_5".
bool IsTutorialScene(const std::string& scene);
std::string TutorialFilePath(const std::string& scene);
std::optional<TutorialData> ParseTutorial(const std::string& text, const std::string& file, std::string& error);
std::optional<TutorialData> LoadTutorialFile(const std::string& path, std::string& error);

// Adds the lesson to a level scene that BuildLevelScene has just built.
void BuildTutorialScene(engine::Runtime& runtime, const LevelData& level, const TutorialData& tutorial);

}  // namespace dirtline
