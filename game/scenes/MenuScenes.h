#pragma once
// Plain stand-ins for the three menu screens, "Main Menu", "Difficulty Select" and "New Level
// Select", until the real screens are built: each names what it will hold and lists choices
// that take the player on, picked with the mouse or with the keyboard (up and down, then
// return or space; escape goes back). Scene changes go through "Loading Scene", as the real
// menus do.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class UILabel;
}

namespace dirtline {

inline constexpr const char* mainMenuSceneName = "Main Menu";
inline constexpr const char* difficultySelectSceneName = "Difficulty Select";
inline constexpr const char* levelSelectSceneName = "New Level Select";
inline constexpr const char* loadingSceneName = "Loading Scene";

class PlaceholderMenu : public engine::Component {
public:
    struct Choice {
        std::string label;
        std::function<void(PlaceholderMenu&)> pick;
    };
    std::vector<Choice> choices;
    int selected = 0;
    std::string backScene;                 // where escape goes; empty: nowhere
    engine::UILabel* message = nullptr;    // says why a choice was refused
    engine::GameObject* marker = nullptr;  // shows the keyboard's choice
    std::vector<engine::GameObject*> rows;

    void Pick(int index);
    void Select(int index);
    // Shows a refusal to the player and in the log.
    void Refuse(const std::string& why);
    // Sets the game manager's levelToLoad and opens the loading scene.
    static void GoTo(const std::string& scene);

private:
    void Update() override;
};

void BuildMainMenuScene(engine::Runtime& runtime);
void BuildDifficultySelectScene(engine::Runtime& runtime);
void BuildLevelSelectScene(engine::Runtime& runtime);

}  // namespace dirtline
