#include "game/scenes/MenuScenes.h"

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/progression/GameManager.h"
#include "game/progression/LevelCatalogue.h"
#include "game/scenes/LevelFile.h"

namespace dirtline {

namespace {

constexpr float titleY = 300.0f;
constexpr float firstDescriptionY = 255.0f;
constexpr float descriptionStep = 24.0f;
constexpr float rowHeight = 36.0f;
constexpr float rowStep = 40.0f;
constexpr float rowWidth = 520.0f;
constexpr float messageY = -335.0f;
const glm::vec4 rowColor{0.20f, 0.22f, 0.26f, 0.9f};
const glm::vec4 highlightColor{1.0f, 0.6666667f, 0.0f, 1.0f};
const glm::vec4 greyedColor{0.59607846f, 0.59607846f, 0.59607846f, 1.0f};
const glm::vec4 backgroundColor{0.09f, 0.11f, 0.14f, 1.0f};

engine::UILabel* Label(engine::Runtime& rt, engine::GameObject* parent, const std::string& name,
                       const std::string& text, glm::vec2 at, float size, float width = 1100.0f) {
    engine::GameObject* o = rt.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(glm::vec3(at, 0.0f));
    auto* label = o->AddComponent<engine::UILabel>();
    label->text = text;
    label->fontSize = size;
    label->SetDimensions(width, size * 1.4f);
    label->depth = 2;
    return label;
}

struct Entry {
    std::string label;
    std::function<void(PlaceholderMenu&)> pick;
    bool greyed = false;
};

// The screen: a title, what the screen will hold, and the choices.
PlaceholderMenu* BuildPlaceholder(engine::Runtime& rt, const std::string& title,
                                  const std::vector<std::string>& description, const std::vector<Entry>& entries,
                                  const std::string& backScene) {
    engine::GameObject* root = rt.CreateObject("UI Root");
    root->AddComponent<engine::UIRoot>();
    rt.CreateObject("Camera", &root->transform())->AddComponent<engine::UICamera>();

    engine::GameObject* back = rt.CreateObject("Background", &root->transform());
    auto* backSprite = back->AddComponent<engine::UISprite>();
    backSprite->spriteName = "white";
    backSprite->SetDimensions(4000.0f, 4000.0f);
    backSprite->color = backgroundColor;
    backSprite->depth = -10;

    Label(rt, root, "Title", title, {0.0f, titleY}, 40.0f)->color = highlightColor;
    for (size_t i = 0; i < description.size(); ++i)
        Label(rt, root, "Description", description[i],
              {0.0f, firstDescriptionY - descriptionStep * static_cast<float>(i)}, 18.0f);

    auto* menu = root->AddComponent<PlaceholderMenu>();
    menu->backScene = backScene;
    const float firstRowY = firstDescriptionY - descriptionStep * static_cast<float>(description.size()) - 30.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        const float y = firstRowY - rowStep * static_cast<float>(i);
        engine::GameObject* row = rt.CreateObject(entries[i].label, &root->transform());
        row->transform().SetLocalPosition(glm::vec3(0.0f, y, 0.0f));
        auto* sprite = row->AddComponent<engine::UISprite>();
        sprite->spriteName = "white";
        sprite->SetDimensions(rowWidth, rowHeight);
        sprite->color = rowColor;
        row->AddComponent<engine::UIBoxCollider>();
        auto* button = row->AddComponent<engine::UIButton>();
        button->defaultColor = rowColor;
        button->hover = glm::vec4(0.32f, 0.34f, 0.40f, 1.0f);
        button->pressed = glm::vec4(1.0f, 0.2509804f, 0.0f, 1.0f);
        const int index = static_cast<int>(i);
        button->onClick.push_back([menu, index] { menu->Pick(index); });
        auto* text = Label(rt, row, "Label", entries[i].label, {0.0f, 0.0f}, 22.0f, rowWidth);
        if (entries[i].greyed) text->color = greyedColor;
        menu->rows.push_back(row);
        menu->choices.push_back({entries[i].label, entries[i].pick});
    }
    menu->marker = &Label(rt, root, "Marker", ">", {-rowWidth / 2.0f - 24.0f, firstRowY}, 26.0f, 40.0f)->gameObject();
    menu->marker->GetComponent<engine::UILabel>()->color = highlightColor;
    menu->message = Label(rt, root, "Message", "", {0.0f, messageY}, 18.0f);
    menu->message->color = highlightColor;
    return menu;
}

// A level's scene, if its file is there; otherwise the player is told and stays.
std::function<void(PlaceholderMenu&)> PlayLevel(const std::string& identifier, const std::string& scene) {
    return [identifier, scene](PlaceholderMenu& menu) {
        if (!menu.runtime().HasScene(scene)) {
            menu.Refuse("\"" + scene + "\" cannot be played yet: there is no level file " + LevelFilePath(scene));
            return;
        }
        if (GameManager* manager = GameManager::Instance; manager && !identifier.empty()) {
            manager->levelIdentifier = identifier;
            manager->SetCurrentChallenges(identifier);
        }
        PlaceholderMenu::GoTo(scene);
    };
}

}  // namespace

void PlaceholderMenu::Update() {
    if (choices.empty()) return;
    const int n = static_cast<int>(choices.size());
    if (engine::Input::GetKeyDown("down")) Select((selected + 1) % n);
    if (engine::Input::GetKeyDown("up")) Select((selected + n - 1) % n);
    if (engine::Input::GetKeyDown("return") || engine::Input::GetKeyDown("space")) Pick(selected);
    if ((engine::Input::GetKeyDown("escape") || engine::Input::backKeyUp()) && !backScene.empty()) GoTo(backScene);
}

void PlaceholderMenu::Select(int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    selected = index;
    if (marker) {
        glm::vec3 p = marker->transform().localPosition();
        p.y = rows[static_cast<size_t>(index)]->transform().localPosition().y;
        marker->transform().SetLocalPosition(p);
    }
}

void PlaceholderMenu::Pick(int index) {
    if (index < 0 || index >= static_cast<int>(choices.size())) return;
    Select(index);
    if (message) message->text.clear();
    if (choices[static_cast<size_t>(index)].pick) choices[static_cast<size_t>(index)].pick(*this);
}

void PlaceholderMenu::Refuse(const std::string& why) {
    LogWarning(why);
    if (message) message->text = why;
}

void PlaceholderMenu::GoTo(const std::string& scene) {
    if (GameManager::Instance) GameManager::Instance->levelToLoad = scene;
    engine::Runtime::Current().LoadScene(loadingSceneName);
}

void BuildMainMenuScene(engine::Runtime& rt) {
    std::vector<Entry> entries = {{"Play", [](PlaceholderMenu&) { PlaceholderMenu::GoTo(difficultySelectSceneName); }}};
    if (rt.HasScene("test_track")) entries.push_back({"Test track", PlayLevel("", "test_track")});
    for (int n = 1; n <= 5; ++n) {
        const std::string scene = "tutorial_" + std::to_string(n);
        entries.push_back({"Tutorial " + std::to_string(n), PlayLevel("", scene), !rt.HasScene(scene)});
    }
    BuildPlaceholder(rt, "MAIN MENU",
                               {"Here will be: play, options (graphics, sound, advanced grinds, glitch mode),",
                                "the five tutorials, rider and bike select, credits and links."},
                               entries, "");
}

void BuildDifficultySelectScene(engine::Runtime& rt) {
    GameManager* manager = GameManager::Instance;
    const char* worldNames[] = {"", "World 1", "World 2", "World 3", "World 4", "World 5"};
    std::vector<Entry> entries;
    for (int world = 1; world <= 5; ++world) {
        const bool open = world == 1 || (manager && (world == 2   ? manager->diff2Unlocked
                                                     : world == 3 ? manager->diff3Unlocked
                                                     : world == 4 ? manager->diff4Unlocked
                                                                  : manager->diff5Unlocked));
        std::string label = std::string(worldNames[world]) + (open ? "" : " (locked)");
        entries.push_back({label,
                           [world, open, label](PlaceholderMenu& menu) {
                               if (!open) {
                                   menu.Refuse(label + ": finish more challenges to open it");
                                   return;
                               }
                               if (GameManager::Instance) GameManager::Instance->difficultyToLoad = world;
                               PlaceholderMenu::GoTo(levelSelectSceneName);
                           },
                           !open});
    }
    entries.push_back({"Back", [](PlaceholderMenu&) { PlaceholderMenu::GoTo(mainMenuSceneName); }});
    BuildPlaceholder(rt, "DIFFICULTY SELECT",
                               {"Here will be: the five worlds with their backgrounds, locked until enough",
                                "challenges are done."},
                               entries, mainMenuSceneName);
}

void BuildLevelSelectScene(engine::Runtime& rt) {
    GameManager* manager = GameManager::Instance;
    const int world = manager ? manager->difficultyToLoad : 1;
    std::vector<Entry> entries;
    for (const LevelCatalogue::Level& level : LevelCatalogue::Levels()) {
        if (LevelCatalogue::WorldOf(level.identifier) != world) continue;
        std::string name = level.sceneName;
        if (manager)
            if (auto record = manager->ReturnChallengesForLevel(level.identifier); record && !record->levelName.empty())
                name = record->levelName;
        const bool playable = rt.HasScene(level.sceneName);
        entries.push_back({name + (playable ? "" : " (no level file yet)"),
                           PlayLevel(level.identifier, level.sceneName), !playable});
    }
    entries.push_back({"Back", [](PlaceholderMenu&) { PlaceholderMenu::GoTo(difficultySelectSceneName); }});
    BuildPlaceholder(rt, "LEVEL SELECT - WORLD " + std::to_string(world),
                               {"Here will be: the level list, each level's details and challenges, and the",
                                "tap to play panel."},
                               entries, difficultySelectSceneName);
}

}  // namespace dirtline
