#include "game/scenes/LevelPanel.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UI.h"
#include "game/hud/InGameMenuController.h"
#include "game/hud/inGameDifficultySelectController.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PanelBesideCorner.h"

namespace dirtline {

namespace {

// Opaque: the level behind (the finish gate as the panel slides in) must not show through.
const glm::vec4 cardColor{0.08f, 0.10f, 0.14f, 1.0f};
const glm::vec4 orange{1.0f, 0.6666667f, 0.0f, 1.0f};
const glm::vec4 highScoreButtonColor{1.0f, 1.0f, 1.0f, 0.16f};
const glm::vec4 highScoreButtonPressed{1.0f, 0.6666667f, 0.0f, 0.45f};
const glm::vec2 cardSize{720.0f, 400.0f};
const glm::vec2 highScoreButtonSize{400.0f, 36.0f};
const glm::vec2 tabSize{190.0f, 40.0f};
const glm::vec3 highScorePulse{1.08f, 1.08f, 1.0f};
constexpr float highScorePulseSeconds = 0.5f;
constexpr int panelDepth = 10;
constexpr float starSize = 14.0f;
constexpr float starSpacing = 17.0f;
constexpr float starsBelowTab = 26.0f;
const glm::vec3 shownAt{0.0f, 70.0f, 0.0f};
const glm::vec3 hiddenAt{0.0f, 640.0f, 0.0f};  // above the 720-unit-high screen

struct Tier {
    const char* tab;
    const char* marker;
    const char* word;
};
constexpr Tier tiers[] = {{"3a. Easy", "3d. Easy_Position", "EASY"},
                          {"3b. Medium", "3d. Medium_Position", "MEDIUM"},
                          {"3c. Hard", "3d. Hard_Position", "HARD"}};
constexpr const char* rows[] = {"5. Challenge1", "6. Challenge2", "7. Challenge3", "8. Challenge4"};

// The child of that name, made (at a local position) when the screen has none.
engine::GameObject* Ensure(engine::Runtime& rt, engine::GameObject* parent, const std::string& name, glm::vec2 at,
                           bool* made = nullptr) {
    for (engine::Transform* child : parent->transform().children())
        if (child->gameObject().name == name) {
            if (made) *made = false;
            return &child->gameObject();
        }
    if (made) *made = true;
    return MenuNode(rt, &parent->transform(), name, at);
}

template <class T> T* Ensure(engine::GameObject* o) {
    if (T* c = o->GetComponent<T>()) return c;
    return o->AddComponent<T>();
}

// A label or sprite is added only where the object has none yet.
engine::UILabel* Label(engine::GameObject* o, float size, float width, int depth = 5) {
    if (auto* label = o->GetComponent<engine::UILabel>()) return label;
    auto* label = AddMenuLabel(*o, "", size, width, glm::vec4(1.0f), depth);
    label->effectStyle = engine::UILabel::Effect::Shadow;
    label->effectDistance = {2.0f, -2.0f};
    return label;
}

engine::UISprite* Sprite(engine::GameObject* o, const std::string& sprite, glm::vec2 size, glm::vec4 color, int depth,
                         bool sliced = false) {
    if (auto* s = o->GetComponent<engine::UISprite>()) return s;
    auto* s = AddMenuSprite(*o, sprite, size, color, depth);
    if (sliced) s->type = engine::UISprite::Type::Sliced;
    return s;
}

void BuildHighScoreButton(engine::Runtime& rt, engine::GameObject* middle, InGameMenuController* menu) {
    engine::GameObject* button = Ensure(rt, middle, "0. High score button", {0.0f, 118.0f});
    // A faint bar under the high score: the touch area that opens the leaderboard, and what
    // pulses after a new high score.
    auto* bar = Sprite(button, "button", highScoreButtonSize, highScoreButtonColor, 1, true);
    auto* area = Ensure<engine::UIBoxCollider>(button);
    area->matchWidget = true;
    auto* pulse = Ensure<engine::TweenScale>(button);
    pulse->from = glm::vec3(1.0f);
    pulse->to = highScorePulse;
    pulse->duration = highScorePulseSeconds;
    pulse->style = engine::UITweener::Style::PingPong;
    pulse->SetEnabled(false);
    auto* click = Ensure<engine::UIButton>(button);
    click->defaultColor = click->hover = bar->color;
    click->pressed = highScoreButtonPressed;
    click->onClick.push_back([menu] { menu->HighScoreClicked(); });
}

void BuildTiers(engine::Runtime& rt, engine::GameObject* middle) {
    bool made = false;
    engine::GameObject* highlight = Ensure(rt, middle, "3d. Difficulty Highlight", {-200.0f, 72.0f}, &made);
    if (made) Sprite(highlight, "white", tabSize, glm::vec4(1.0f, 0.6666667f, 0.0f, 0.35f), 1, true);
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{-200.0f + 200.0f * static_cast<float>(i), 72.0f};
        engine::GameObject* marker = Ensure(rt, middle, tiers[i].marker, at, &made);
        if (made) Label(Ensure(rt, marker, std::string("Tier ") + tiers[i].word, {0.0f, 0.0f}), 24.0f, 180.0f)->text = tiers[i].word;
        // The tab lies over its marker: a touch area and one star per step of difficulty.
        const glm::vec3 place = marker->transform().localPosition();
        engine::GameObject* tab = Ensure(rt, middle, tiers[i].tab, {place.x, place.y});
        auto* area = Ensure<engine::UIBoxCollider>(tab);
        area->matchWidget = false;
        area->size = glm::vec3(tabSize, 0.0f);
        area->center = glm::vec3(0.0f, -starsBelowTab * 0.4f, 0.0f);
        Ensure<inGameDifficultySelectController>(tab);
        const int stars = i + 1;
        for (int s = 0; s < stars; ++s) {
            const float x = (static_cast<float>(s) - static_cast<float>(stars - 1) * 0.5f) * starSpacing;
            Sprite(Ensure(rt, tab, "Star " + std::to_string(s + 1), {x, -starsBelowTab}), "star_filled",
                   {starSize, starSize}, orange, 4);
        }
    }
}

void BuildChallengeRows(engine::Runtime& rt, engine::GameObject* middle) {
    for (int i = 0; i < 4; ++i) {
        const float y = 22.0f - 44.0f * static_cast<float>(i);
        bool made = false;
        engine::GameObject* row = Ensure(rt, middle, rows[i], {-250.0f, y}, &made);
        auto* label = Label(row, 24.0f, 560.0f);
        if (made) label->pivot = engine::UIWidget::Pivot::Left;
        const std::string n = std::to_string(i + 1);
        engine::GameObject* ring = Ensure(rt, row, "Challenge_Sprite_" + n, {-40.0f, 0.0f});
        Sprite(ring, "dot_empty", {30.0f, 30.0f}, glm::vec4(1.0f), 2);
        Sprite(Ensure(rt, ring, "Challenge_Sprite_" + n + "_dot", {0.0f, 0.0f}), "dot_filled", {30.0f, 30.0f},
               glm::vec4(1.0f), 3);
    }
}

void BuildProgressBar(engine::Runtime& rt, engine::GameObject* middle) {
    bool made = false;
    engine::GameObject* bar = Ensure(rt, middle, "4. Progress Bar", {0.0f, -165.0f}, &made);
    auto* progress = Ensure<engine::UIProgressBar>(bar);
    if (made || !progress->foregroundWidget) {
        Sprite(bar, "progress_track", {600.0f, 24.0f}, glm::vec4(0.30f, 0.32f, 0.38f, 0.9f), 1, true);
        progress->foregroundWidget =
            Sprite(Ensure(rt, bar, "Progress Fill", {0.0f, 0.0f}), "progress_fg", {600.0f, 24.0f}, glm::vec4(1.0f), 2, true);
    }
    // Empty until the panel counts the level's challenges: the bar only ever grows from here.
    progress->SetValue(0.0f);
}

}  // namespace

void BuildLevelPanel(engine::Runtime& rt, engine::GameObject* uiRoot) {
    bool made = false;
    engine::GameObject* start = Ensure(rt, uiRoot, "Middle Text Start Position", {hiddenAt.x, hiddenAt.y});
    engine::GameObject* end = Ensure(rt, uiRoot, "Middle Text End Position", {shownAt.x, shownAt.y});
    engine::GameObject* middle = Ensure(rt, uiRoot, "Middle Text", {0.0f, 0.0f}, &made);
    if (made) {
        middle->transform().SetLocalPosition(start->transform().localPosition());
        auto* panel = middle->AddComponent<engine::UIPanel>();
        panel->depth = panelDepth;
        panel->SetEnabled(false);
        Sprite(Ensure(rt, middle, "Middle Text Background", {0.0f, 0.0f}), "card", cardSize, cardColor, 0, true);
    }

    Label(Ensure(rt, middle, "2. Level Title", {0.0f, 160.0f}, &made), 40.0f, 680.0f)->color = orange;
    auto* score = Label(Ensure(rt, middle, "2a. Level Score", {0.0f, 160.0f}, &made), 40.0f, 680.0f);
    if (made) score->SetAlpha(0.0f);
    Label(Ensure(rt, middle, "1. High Score", {0.0f, 118.0f}), 24.0f, 680.0f);
    BuildTiers(rt, middle);
    BuildChallengeRows(rt, middle);
    BuildProgressBar(rt, middle);

    // On a screen narrower than 16:9 the card would reach over the level score's plate (its far
    // side 250 units in from the left edge, its foot 151 down from the top): it shrinks and comes
    // down under the plate, its foot no lower than 230 units over the bottom edge, where the
    // pause buttons begin.
    auto* fit = Ensure<PanelBesideCorner>(middle);
    fit->panelSize = cardSize;
    fit->shownY = shownAt.y;
    fit->corner = {260.0f, 161.0f};  // the plate's far side and foot, with a 10-unit gap
    fit->lowestFoot = -130.0f;
    fit->shownMarker = &end->transform();

    // A tap on the card plays the level again; the tabs and the high score lie over it.
    auto* card = Ensure<engine::UIBoxCollider>(middle);
    card->matchWidget = false;
    card->size = glm::vec3(cardSize, 0.0f);

    auto& sounds = rt.Service<engine::AudioSystem>().sounds;
    auto* sound = Ensure<engine::AudioSource>(middle);
    if (!sound->clip) sound->clip = sounds.Get("challenge");
    auto* menu = Ensure<InGameMenuController>(middle);
    if (!menu->difficultySwipe) menu->difficultySwipe = sounds.Get("difficulty_swipe");
    BuildHighScoreButton(rt, middle, menu);
}

}  // namespace dirtline
