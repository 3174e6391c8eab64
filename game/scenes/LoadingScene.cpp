/*
 * Builds the waiting screen as one UI tree, then a separate loader object that works on it. The
 * wheel's tween and the bar are made first, because the loader and the progress component are
 * handed pointers to them. The tip counter outlives the scene, so the next build shows the next
 * tip. The forwarding scene is a single object whose component does the work.
 */
#include "game/scenes/LoadingScene.h"

#include <array>

#include "engine/ui/UI.h"
#include "game/menus/LoadingProgress.h"
#include "game/menus/MenuWidgets.h"
#include "game/progression/levelLoader.h"
#include "game/progression/loadMainMenu.h"

namespace dirtline {

namespace {
constexpr float spinSeconds = 0.6f;  // one turn of the loading wheel
constexpr float wheelSize = 64.0f;
const glm::vec4 wheelColor{1.0f, 0.6666667f, 0.0f, 1.0f};
const glm::vec4 backdropTint{0.30f, 0.42f, 0.55f, 1.0f};
const glm::vec4 barBack{0.0f, 0.0f, 0.0f, 0.55f};
constexpr float loaderWaitSeconds = 0.5f;  // the loader's wait once the menu music is quiet

// Riding tips, one a visit, in turn.
constexpr std::array<const char*, 8> tips = {
    "Hold PUMP on the way down a slope and let go on the way up: that is where speed comes from.",
    "Land with the bike level to the slope, or the line is lost.",
    "Tricks done between two landings make one line; the longer the line, the bigger the score.",
    "A spin and a trick in the same air count as one line with both in it.",
    "Land on a rail with the pegs to grind it; lean to keep your balance.",
    "Hold a manual on the flat for points between jumps.",
    "The same trick twice in one line scores less the second time: mix them up.",
    "Every level has three tiers of challenges; the harder tiers open once you ride it.",
};
// Counts the builds of the scene since the program started; it is not saved, so each start begins
// again with the first tip.
int nextTip = 0;

}  // namespace

// The remainder keeps the index inside the list: visit 7 shows the last of the eight tips and
// visit 8 the first again.
const char* LoadingTip(int visit) { return tips[static_cast<size_t>(visit) % tips.size()]; }

void BuildLoadingScene(engine::Runtime& runtime) {
    engine::GameObject* root = runtime.CreateObject("UI Root");
    root->AddComponent<engine::UIRoot>();
    engine::Transform* ui = &root->transform();
    MenuNode(runtime, ui, "Camera")->AddComponent<engine::UICamera>();

    // The screen: the menus' sky behind the logo, a tip and the progress of the wait.
    MenuSprite(runtime, ui, "Backdrop", "background", {}, {4000.0f, 1000.0f}, backdropTint, -10);
    MenuSprite(runtime, ui, "Logo", "logo", {0.0f, 160.0f}, {408.0f, 136.0f}, glm::vec4(1.0f), 1);

    // Four spokes on a hub, so the turn can be seen.
    engine::GameObject* wheel = MenuNode(runtime, ui, "Loading Wheel", {-150.0f, -30.0f});
    // Each sprite is a long bar through the hub, so two of them, at 45 and 135 degrees, give the
    // four spokes.
    for (int i = 0; i < 2; ++i) {
        auto* spoke = MenuSprite(runtime, &wheel->transform(), "Spoke", "white", {}, {wheelSize, wheelSize / 6.0f},
                                 wheelColor, 2);
        spoke->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i)));
    }
    auto* spin = wheel->AddComponent<engine::TweenRotation>();
    spin->from = glm::vec3(0.0f);
    // A whole turn ends on the picture it began with, so a repeat shows no jump; the minus sign
    // makes it clockwise on screen.
    spin->to = glm::vec3(0.0f, 0.0f, -360.0f);
    spin->duration = spinSeconds;
    spin->method = engine::UITweener::Method::EaseInOut;
    spin->SetEnabled(false);  // the loader plays it

    auto* label = MenuLabel(runtime, ui, "Loading Label", "LOADING", {40.0f, -30.0f}, 34.0f, 300.0f, glm::vec4(1.0f), 2);
    label->effectStyle = engine::UILabel::Effect::Outline;

    auto* back = MenuSprite(runtime, ui, "Progress Bar", "progress_bg", {0.0f, -100.0f}, {520.0f, 22.0f}, barBack, 2);
    // A child of the back sprite with the same size and centre, one depth higher, so a full bar
    // covers its back exactly.
    auto* fill = MenuSprite(runtime, &back->transform(), "Foreground", "progress_fg", {}, {520.0f, 22.0f}, glm::vec4(1.0f), 3);
    auto* bar = back->gameObject().AddComponent<engine::UIProgressBar>();
    bar->foregroundWidget = fill;
    bar->SetValue(0.0f);

    auto* tip = MenuLabel(runtime, ui, "Tip", LoadingTip(nextTip++), {0.0f, -220.0f}, 26.0f, 900.0f, glm::vec4(1.0f), 2);
    tip->SetDimensions(900.0f, 80.0f);
    tip->maxLineCount = 2;
    tip->effectStyle = engine::UILabel::Effect::Shadow;

    engine::GameObject* loaderObject = runtime.CreateObject("Loader");
    auto* loader = loaderObject->AddComponent<levelLoader>();
    loader->loadingTween = spin;
    auto* progress = loaderObject->AddComponent<LoadingProgress>();
    progress->bar = bar;
    // 0.6 + 0.5 = 1.1 seconds: one turn of the wheel and the loader's wait. Change either constant
    // and the bar's pace follows.
    progress->expectedSeconds = spinSeconds + loaderWaitSeconds;
}

void BuildForwardingScene(engine::Runtime& runtime) { runtime.CreateObject("Forward")->AddComponent<loadMainMenu>(); }

}  // namespace dirtline
