#pragma once
// The three menu screens: "Main Menu" (the front screen with character select, the tutorials
// and the options over a small 3D scene with the rider), "Difficulty Select" (the five
// worlds) and "New Level Select" (the level list and the details of the selected level).
// Every scene change from them goes through "Loading Scene".
#include "engine/core/Engine.h"

namespace dirtline {

inline constexpr const char* mainMenuSceneName = "Main Menu";
inline constexpr const char* difficultySelectSceneName = "Difficulty Select";
inline constexpr const char* levelSelectSceneName = "New Level Select";
inline constexpr const char* loadingSceneName = "Loading Scene";

void BuildMainMenuScene(engine::Runtime& runtime);
void BuildDifficultySelectScene(engine::Runtime& runtime);
void BuildLevelSelectScene(engine::Runtime& runtime);

}  // namespace dirtline
