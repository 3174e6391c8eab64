#pragma once
// The content of the three menu screens: every object, widget, tween and component they
// hold, by the names the menu components look up.
//   "Main Menu": the 3D stage (the rider on a patch of dirt, "Main Camera" and its three
//     spots) and "UI Root (2D)" with the front screen, character select, the tutorials, the
//     options and the credits.
//   "Difficulty Select": the five world buttons over the progress picture.
//   "New Level Select": the cross-faded background, the level list "Levels", the two details
//     panels and their markers, the tap-to-play hint.
// Each screen also has a corner button back and the "Menu Message" line.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"

namespace dirtline {

inline constexpr const char* kTestTrackScene = "test_track";

// How the main menu gets its rider model: the object to show, and how a rider look and a
// bike paint are put on it. Without a builder the stage holds an empty "Rider Model".
struct RiderModelMaker {
    std::function<engine::GameObject*(engine::Runtime&, const glm::vec3&)> build;
    std::function<void(engine::GameObject&, int)> applyRiderLook;
    std::function<void(engine::GameObject&, int)> applyBikePaint;
};

void BuildMainMenuScreen(engine::Runtime& runtime, const RiderModelMaker& rider);
void BuildDifficultySelectScreen(engine::Runtime& runtime);
void BuildLevelSelectScreen(engine::Runtime& runtime);

}  // namespace dirtline
