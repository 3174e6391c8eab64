#include "game/hud/UIController.h"

#include <cmath>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualControl.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/controls/inputManager.h"
#include "game/hud/InGameMenuController.h"
#include "game/presentation/LevelMusicController.h"
#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/riding/bikeState.h"
#include "game/tricks/ScoreController.h"

namespace dirtline {

namespace {

constexpr float tabletScale = 0.6f;
constexpr float tabletDiagonalInches = 6.5f;
constexpr float levelScoreTabletFactor = 0.75f;
constexpr float tutorialTitleDelay = 0.75f;
constexpr float crashMessageDelay = 0.3f;
constexpr float praiseDelay = 0.4f;
constexpr float topTextShownSeconds = 1.5f;
constexpr float topTextLeaveSeconds = 0.3f;
constexpr float topTextCutSeconds = 0.2f;
constexpr float trickHowToCloseSeconds = 0.4f;
constexpr float unlockCardCloseSeconds = 0.5f;
constexpr float buttonsBackDelay = 0.15f;
constexpr float sceneFadeSeconds = 1.2f;
constexpr float pauseButtonsInSeconds = 0.3f;
constexpr float pauseButtonsOutSeconds = 0.2f;
constexpr float middleTextInSeconds = 0.35f;
constexpr float middleTextOutSeconds = 0.3f;
constexpr float pausePanelsCloseSeconds = 0.2f;
constexpr float levelDetailsCloseSeconds = 0.5f;
constexpr float levelDetailsInDelay = 0.01f;
constexpr float buttonOverlayBackSeconds = 0.3f;
constexpr float endOfLevelPanelDelay = 0.1f;
constexpr float rampDone = 0.999f;
constexpr float slowDownRate = 30.0f;
constexpr float speedUpStep = 0.09f;
const glm::vec3 tutorialCardShown{0.0f, 20.0f, 0.0f};
const glm::vec3 tutorialCardGone{0.0f, 800.0f, 0.0f};
constexpr float tutorialCardInSeconds = 0.3f;
constexpr float tutorialCardFirstDelay = 0.2f;
constexpr float tutorialCardLaterDelay = 0.1f;
constexpr float tutorialCardOutSeconds = 0.2f;
constexpr float tutorialCardOutDelay = 0.01f;
constexpr const char* finishTransitionName = "FinishTransition";

engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }

template <class T> T* On(engine::GameObject* o) { return o ? o->GetComponent<T>() : nullptr; }

GameManager* Manager() { return GameManager::Instance; }

// The on-screen control a sprite belongs to (the sprite's parent holds it). Found through the
// scene rather than the input manager, which may not have looked its controls up yet.
template <class T> T* ControlOf(engine::GameObject* sprite) {
    engine::Transform* parent = sprite ? sprite->transform().parent() : nullptr;
    return parent ? parent->gameObject().GetComponent<T>() : nullptr;
}

// The label of a panel button: on the object itself or on a child.
engine::UILabel* ButtonLabel(engine::GameObject* button) {
    if (!button) return nullptr;
    if (auto* l = button->GetComponent<engine::UILabel>()) return l;
    return button->GetComponentInChildren<engine::UILabel>(true);
}

// The drawn background of a panel button, when it has one besides its label.
engine::UISprite* ButtonBackground(engine::GameObject* button) {
    if (!button) return nullptr;
    if (auto* s = button->GetComponent<engine::UISprite>()) return s;
    return button->GetComponentInChildren<engine::UISprite>(true);
}

void SetButtonColours(engine::GameObject* button, glm::vec4 normal, glm::vec4 hover, glm::vec4 pressed) {
    auto* b = On<engine::UIButton>(button);
    if (!b) return;
    b->defaultColor = normal;
    b->hover = hover;
    b->pressed = pressed;
    b->UpdateColor(true);
}

void SetPulse(engine::GameObject* button, bool on) {
    auto* pulse = On<engine::TweenScale>(button);
    if (!pulse) return;
    if (on) {
        pulse->style = engine::UITweener::Style::PingPong;
        pulse->PlayForward();
    } else {
        pulse->SetEnabled(false);
        pulse->SetTweenFactor(0.0f);
        pulse->Sample(0.0f, true);
    }
}

}  // namespace

UIController::UIController() {
    Answers("Reset", &UIController::Reset);
    Answers("DismissLevelDetails", &UIController::DismissLevelDetails);
    Answers("DismissUnlockMessage", &UIController::DismissUnlockMessage);
    Answers("TrickHowToTweenOut", &UIController::TrickHowToTweenOut);
    Answers("TutorialTweenOut", &UIController::TutorialTweenOut);
}

// --- Creation and scene start ---

void UIController::Awake() {
    GetUIButtons();
    SetButtonsEnabled();
    CalculateScreenWidth();
}

void UIController::GetUIButtons() {
    levelScoreObject = Named("levelScore");
    joystickOuter = Named("Sprite (joystick_outer)");
    joystickInner = Named("Sprite (joystick_inner)");
    pump_button = Named("Sprite (pump_button)");
    help_button_in_game = Named("Sprite (help_button)");
    help_button_in_game_pressed = Named("Sprite (help_button_pressed)");
    pause_button = Named("Sprite (pause_button)");
    pause_button_pressed = Named("Sprite (pause_button_pressed)");
    restart_button = Named("Sprite (restart_button)");
    spin_button = Named("Sprite (spin_button)");
    button_One_Up = Named("Sprite (trick_modifier_ONE)");
    button_One_Up_Sprite = On<engine::UISprite>(button_One_Up);
    button_One_Down_Sprite = On<engine::UISprite>(Named("Sprite (trick_modifier_ONE_pressed)"));
    spinButtonSprite = On<engine::UISprite>(spin_button);
    spinButtonSpritePressed = On<engine::UISprite>(Named("Sprite (spin_button_pressed)"));
    restart_button_large = Named("restartButtonLarge");
    resume_button = Named("resumeButton");
    level_select_button = Named("levelSelectButton");
    next_level_button = Named("nextLevelButton");
    skip_tutorial_button = Named("skipTutorialButton");
    tutorial_select_button = Named("tutorialSelectButton");
    restartTutorialButton = Named("restartTutorialButton");
    nextTutorialButton = Named("nextTutorialButton");
    helpButton_VC = On<engine::VirtualButton>(Named("Help Button"));
    pauseButton_VC = On<engine::VirtualButton>(Named("Pause button"));
}

void UIController::SetButtonsEnabled() {
    GameManager* gm = Manager();
    if (!gm) return;
    // A locked control is switched off as well as its touch area: bringing the controls back
    // after a panel turns every touch area on again, and a hidden control must stay unusable.
    if (!gm->tricks1Unlocked) {
        for (engine::GameObject* s : {joystickOuter, joystickInner}) {
            SetTouchCollider(s, false);
            SetSpriteAlpha(s, 0.0f);
        }
        if (auto* stick = ControlOf<engine::VirtualJoystick>(joystickOuter)) stick->SetEnabled(false);
    }
    if (!gm->tricks2Unlocked) {
        SetTouchCollider(button_One_Up, false);
        if (button_One_Up_Sprite) button_One_Up_Sprite->SetAlpha(0.0f);
        if (button_One_Down_Sprite) button_One_Down_Sprite->SetAlpha(0.0f);
        if (auto* modifier = ControlOf<engine::VirtualButton>(button_One_Up)) modifier->SetEnabled(false);
    }
    if (!gm->spinUnlocked) {
        SetTouchCollider(spin_button, false);
        SetSpriteAlpha(spin_button, 0.0f);
        if (auto* spin = ControlOf<engine::VirtualButton>(spin_button)) spin->SetEnabled(false);
    }
}

bool UIController::IsTablet(int width, int height, float dpi) {
    if (dpi <= 0.0f || width <= 0 || height <= 0) return false;
    const float w = static_cast<float>(width) / dpi, h = static_cast<float>(height) / dpi;
    const float diagonal = std::sqrt(w * w + h * h);
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    return diagonal > tabletDiagonalInches && longSide / shortSide < 2;
}

void UIController::CalculateScreenWidth() {
    // The tablet rule is for screens held in the hand: a desktop window of any size at a
    // monitor's dpi measures as a large tablet, yet is seen from much further away.
    if (!engine::Screen::handheld) return;
    if (IsTablet(engine::Screen::width, engine::Screen::height, engine::Screen::dpi)) ScaleButtons(tabletScale);
}

void UIController::ScaleButtons(float scale) {
    if (levelScoreObject)
        levelScoreObject->transform().SetLocalScale(levelScoreObject->transform().localScale() * levelScoreTabletFactor);
    if (restart_button) restart_button->transform().SetLocalScale(glm::vec3(scale == 0.9f ? 0.9f : 0.7f));
    for (engine::GameObject* o : {joystickOuter, button_One_Up, pump_button, spin_button})
        if (o) o->transform().SetLocalScale(glm::vec3(scale));
}

void UIController::Start() {
    if (GameManager* gm = Manager()) {
        gm->messageQueue.clear();
        gm->topTextShouldBeOrange = false;
    }

    auto* howTo = Named("Trick Display Panel");
    trickHowToPanel = On<engine::UIPanel>(howTo);
    trickHowToObject = Named("Trick How To Sprite");
    trickHowToTween = On<engine::TweenPosition>(trickHowToObject);
    engine::GameObject* tutorialPanelObject = Named("Tutorial Panel");
    tutorialPanel = On<engine::UIPanel>(tutorialPanelObject);
    tutorialObject = Named("Trick Sprite");
    tutorialTween = On<engine::TweenPosition>(tutorialObject);
    tutorialOkayButton = Named("Tutorial Okay Button");
    cheerNoise = GetComponent<engine::AudioSource>();
    middleText = Named("Middle Text");
    menuController = On<InGameMenuController>(middleText);
    middleTextStartPos = Named("Middle Text Start Position");
    middleTextEndPos = Named("Middle Text End Position");
    topText = Named("2. Top Text");
    topTextLabel = On<engine::UILabel>(topText);
    topTextTween = On<engine::TweenTransform>(topText);
    topTextBackground = On<engine::UIWidget>(Named("Top Text Sprite"));
    challengePanel = On<engine::UIPanel>(Named("Unlock Panel"));
    challengeNotificationObjTween = On<engine::TweenPosition>(Named("Challenge BG"));
    challengeUnlockHeadline = On<engine::UILabel>(Named("Unlock Title"));
    challengeUnlockDetails = On<engine::UILabel>(Named("Unlock Details"));
    pauseButtonsPanel = Named("Pause Buttons");
    pauseButtonsPanel_start = Named("Pause Buttons Start Position");
    pauseButtonsPanel_end = Named("Pause Buttons End Position");
    trickListObject = Named("trickList1");
    trickList = On<engine::UILabel>(trickListObject);
    trickList_end = Named("trickList_end");
    scoreTextObject = Named("scoreText");
    scoreText = On<engine::UILabel>(scoreTextObject);
    levelScore = On<engine::UILabel>(Named("levelScore"));
    challengeText_In = Named("challengeText_In");
    playerObject = Named("2. Player");
    inputManager_ = On<inputManager>(playerObject);
    bikeState_ = On<bikeState>(playerObject);
    alphaTween = On<engine::TweenAlpha>(trickListObject);
    fadeOutSprite = Named("FadeOutSprite");

    tutorialPanelIsVisible = false;
    if (tutorialObject) initalTutorialPosition = tutorialObject->transform().position();
    if (alphaTween) {
        alphaTween->from = 0.0f;
        alphaTween->to = 1.0f;
    }
    SetSpriteAlpha(fadeOutSprite, 0.0f);

    BuildMessageLists();
    ConnectCallers();

    if (GameManager* gm = Manager(); gm && gm->shouldDisplayInfoAtStart) {
        gm->shouldDisplayInfoAtStart = false;
        engine::Time::timeScale = 0.0f;
        StartOfLevelDetailsImmediate();
        gm->isPaused = true;
    }

    SetIsTutorialLevelBool();
    TutorialSpecificComponentChanges();
    if (isTutorialLevel) {
        ControlsHideAtOnce();
        StartSequence("DisplayTutorialMessageAtEndOfFrame", DisplayTutorialMessageAtEndOfFrame());
    } else {
        // Tutorial art has no place in a level: it goes as the level starts, and with it the
        // pictures only it used (released once it is gone, at the frame's end).
        if (tutorialPanelObject) runtime().Destroy(tutorialPanelObject);
        tutorialPanel = nullptr;
        tutorialObject = nullptr;
        tutorialTween = nullptr;
        tutorialOkayButton = nullptr;
        runtime().UnloadUnusedAssets();
    }
}

// The components that show their messages and panels through this screen.
void UIController::ConnectCallers() {
    if (!playerObject) return;
    if (auto* end = playerObject->GetComponent<EndOfLevelController>()) {
        end->hud.overlayActive = [this] { return overlayActive; };
        end->hud.ClearMessageQueue = [this] { ClearMessageQueue(); };
        end->hud.TopTextTweenOutNow = [this] { TopTextTweenOutNow(); };
        end->hud.FadeOutButtons = [this] { FadeOutButtons(); };
        end->hud.UnlockMessageTweenIn = [this](const std::string& h, const std::string& d) { UnlockMessageTweenIn(h, d); };
        end->hud.EndOfLevelTweenIn = [this] { EndOfLevelTweenIn(); };
        end->hud.EndOfTutorialTweenIn = [this] { EndOfTutorialTweenIn(); };
    }
    if (auto* challenges = playerObject->GetComponent<challengeController>())
        challenges->challengeTextTweenIn = [this](int type) { ChallengeTextTweenIn(type); };
    if (auto* score = playerObject->GetComponent<ScoreController>())
        score->topTextTweenIn = [this](const std::string& text, float delay) { TopTextTweenIn(text, delay); };
}

std::string UIController::CurrentScene() const {
    if (GameManager* gm = Manager(); gm && !gm->CurrentScene.empty()) return gm->CurrentScene;
    return runtime().activeSceneName();
}

void UIController::SetIsTutorialLevelBool() { isTutorialLevel = CurrentScene().rfind("tutorial_", 0) == 0; }

std::string UIController::TutorialTitle(const std::string& scene) {
    if (scene == "tutorial_1") return "1/5. PUMPING";
    if (scene == "tutorial_2") return "2/5. SPINNING";
    if (scene == "tutorial_3") return "3/5. SIMPLE TRICKS";
    if (scene == "tutorial_4") return "4/5. ADVANCED TRICKS";
    if (scene == "tutorial_5") return "5/5. GRINDS & MANUALS";
    return {};
}

engine::Sequence UIController::DisplayTutorialMessageAtEndOfFrame() {
    co_await engine::EndOfFrame();
    const std::string title = TutorialTitle(CurrentScene());
    if (!title.empty()) TopTextTweenIn(title, tutorialTitleDelay);
}

void UIController::TutorialSpecificComponentChanges() {
    const std::string scene = CurrentScene();
    const bool first = scene == "tutorial_1", second = scene == "tutorial_2", third = scene == "tutorial_3";
    if (!first && !second && !third) return;

    if (pauseButton_VC) pauseButton_VC->SetEnabled(true);
    SetSpriteEnabled(pause_button, true);
    SetSpriteEnabled(pause_button_pressed, true);
    SetTouchCollider(pause_button, !first);

    if (helpButton_VC) helpButton_VC->SetEnabled(third);
    if (!third) {
        SetSpriteEnabled(help_button_in_game, false);
        SetSpriteEnabled(help_button_in_game_pressed, false);
        SetTouchCollider(help_button_in_game, false);
    }

    if (first || second) {
        if (auto* stick = ControlOf<engine::VirtualJoystick>(joystickOuter)) stick->SetEnabled(false);
        SetSpriteAlpha(joystickOuter, 0.0f);
        SetSpriteAlpha(joystickInner, 0.0f);
    }
    if (auto* modifier = ControlOf<engine::VirtualButton>(button_One_Up)) modifier->SetEnabled(false);
    if (button_One_Up_Sprite) button_One_Up_Sprite->SetAlpha(0.0f);
    if (button_One_Down_Sprite) button_One_Down_Sprite->SetAlpha(0.0f);
    if (first) {
        if (auto* spin = ControlOf<engine::VirtualButton>(spin_button)) spin->SetEnabled(false);
        SetSpriteAlpha(spin_button, 0.0f);
    }
}

void UIController::BuildMessageLists() {
    positiveMessages = {"Hell yeah!",    "Nice work!",  "Killed it!",    "Nailed it!",    "Super awesome!", "The dopest!",
                        "Terrific!",     "Excellent!",  "Owned it!",     "Insane!",       "Shut it down!",  "Smashed it!",
                        "Shut. it. down.", "Outstanding!", "Dope!",      "Trails BOSS!",  "Killer!",        "Sick!",
                        "Aced it!",      "Stoked!",     "Psyched!"};
    negativeMessages = {"Not cool!",
                        "Oh man. Ouch!",
                        "Unbelievable!",
                        "Grand slam!",
                        "Wipe out!",
                        "Smack down!",
                        "Punished!",
                        "Slamm-o!",
                        "Insta-slam!",
                        "Super bad!",
                        "Megastack!",
                        "#schoolboy",
                        "Yikes!",
                        "#notvorbed",
                        "Real life doesn't have restarts!",
                        "Chills not skills!",
                        "One more go?",
                        "Go big or go home!",
                        "You crashed. LOL!",
                        "Stop! You're gunna get hurt!",
                        "It's all about the nosedive!",
                        "Needs more swagger!",
                        "Get to the chopper!",
                        "Keep it tight!",
                        "Fire it out!",
                        "Strictly for the hardcore!",
                        "Man overboard!",
                        "Antipsyched!",
                        "Stacked it!"};
}

namespace {
std::mt19937& MessageRandom() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
std::string PickOne(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
    return list[pick(MessageRandom())];
}
}  // namespace

std::string UIController::RandomPositiveMessage() const { return PickOne(positiveMessages); }
std::string UIController::RandomNegativeMessage() const { return PickOne(negativeMessages); }

// --- Every frame ---

void UIController::Update() {
    trickModifierToggle();
    SpinModifierToggle();
    GameManager* gm = Manager();
    if (!gm || topTextVisible || gm->messageQueue.empty()) return;
    if (challengePanel && challengePanel->enabled()) return;
    auto [text, delay] = gm->messageQueue.front();
    gm->messageQueue.erase(gm->messageQueue.begin());
    TopTextTweenIn(text, delay);
}

void UIController::trickModifierToggle() {
    if (!inputManager_) return;
    if (inputManager_->trickModifier && currentTrickModifierTexture == 1) ToggleAltTrickTexture(2);
    else if (!inputManager_->trickModifier && currentTrickModifierTexture == 2) ToggleAltTrickTexture(1);
}

void UIController::ToggleAltTrickTexture(int num) {
    if (num != 1 && num != 2) return;
    const std::string base = num == 2 ? "alt_trick_button2" : "alt_trick_button1";
    if (button_One_Up_Sprite) button_One_Up_Sprite->spriteName = base;
    if (button_One_Down_Sprite) button_One_Down_Sprite->spriteName = base + "_pressed";
    currentTrickModifierTexture = num;
}

void UIController::SpinModifierToggle() {
    if (!bikeState_) return;
    const bool oppo = bikeState_->oppoSpinEnabled;
    if (oppo == (currentSpinTexture == 2)) return;
    const std::string base = oppo ? "oppo_spin_button" : "spin_button";
    if (spinButtonSprite) spinButtonSprite->spriteName = base;
    if (spinButtonSpritePressed) spinButtonSpritePressed->spriteName = base + "_pressed";
    currentSpinTexture = oppo ? 2 : 1;
}

// --- The top text ---

void UIController::PlaceTopTextAtStart() {
    if (topText && challengeText_In) topText->transform().SetPosition(challengeText_In->transform().position());
}

void UIController::TopTextTweenIn(const std::string& text, float d) {
    if (topTextVisible) {
        if (GameManager* gm = Manager()) gm->messageQueue.emplace_back(text, d);
        return;
    }
    topTextVisible = true;
    PlaceTopTextAtStart();
    StartSequence("TweenTopTextWithDelay", TweenTopTextWithDelay(text, d));
    StartSequence("TopTextTweenOut", TopTextTweenOut(d));
}

engine::Sequence UIController::TweenTopTextWithDelay(std::string text, float d) {
    GameManager* gm = Manager();
    const bool orangeText = gm && gm->topTextShouldBeOrange;
    if (topTextLabel) topTextLabel->color = orangeText ? orange : white;
    if (gm) gm->topTextShouldBeOrange = false;
    if (d > 0.0f) co_await engine::RealSeconds(d);  // no delay: this frame
    if (topTextBackground) topTextBackground->SetEnabled(gm && !gm->inGameButtonsEnabled);
    if (topTextLabel) topTextLabel->text = text;
    if (topTextTween) {
        topTextTween->Play(true);
        topTextTween->ResetToBeginning();
    }
}

engine::Sequence UIController::TopTextTweenOut(float delay) {
    co_await engine::RealSeconds(delay + topTextShownSeconds);
    if (topTextTween) topTextTween->PlayReverse();
    co_await engine::RealSeconds(topTextLeaveSeconds);
    if (topTextLabel) topTextLabel->color = white;
    topTextVisible = false;
    pauseMessageVisible = false;
}

void UIController::TopTextTweenOutNow() {
    if (!topTextVisible) return;
    StopSequence("TweenTopTextWithDelay");
    StartSequence("TopTextTweenOutImmediate", TopTextTweenOutImmediate());
}

engine::Sequence UIController::TopTextTweenOutImmediate() {
    StopSequence("TopTextTweenOut");
    if (topTextTween) topTextTween->PlayReverse();
    co_await engine::RealSeconds(topTextCutSeconds);
    topTextVisible = false;
    pauseMessageVisible = false;
}

void UIController::ClearMessageQueue() {
    if (GameManager* gm = Manager()) gm->messageQueue.clear();
}

void UIController::PauseMenuMessage(const std::string& message) {
    if (pauseMessageVisible) return;
    ClearMessageQueue();
    if (topTextVisible) StartSequence("TopTextTweenOutImmediate", TopTextTweenOutImmediate());
    TopTextTweenIn(message, 0.0f);
    pauseMessageVisible = true;
}

void UIController::BoostRacerTweenIn(const std::string& text) {
    if (topTextVisible) TopTextTweenOutNow();
    TopTextTweenIn(text, 0.0f);
}

void UIController::CrashMessage() {
    if (isTutorialLevel) return;
    TopTextTweenOutNow();
    TopTextTweenIn(RandomNegativeMessage(), crashMessageDelay);
}

void UIController::ChallengeTextTweenIn(int type) {
    switch (type) {
        case 1: TopTextTweenIn("Trick score smashed!", 0.0f); break;
        case 2: TopTextTweenIn("Level score destroyed!", 0.0f); break;
        case 3: TopTextTweenIn("Target trick nailed!", 0.0f); break;
        default: break;
    }
}

// --- Unlock card ---

void UIController::UnlockMessageTweenIn(const std::string& headline, const std::string& details) {
    if (cheerNoise) cheerNoise->Play();
    if (challengeUnlockHeadline) challengeUnlockHeadline->text = headline;
    if (challengeUnlockDetails) challengeUnlockDetails->text = details;
    unlockHeader.clear();
    unlockDetails.clear();
    if (challengePanel) challengePanel->SetEnabled(true);
    if (challengeNotificationObjTween) {
        challengeNotificationObjTween->delay = 0.0f;
        challengeNotificationObjTween->PlayForward();
    }
    unlockCardWaiting = true;
}

void UIController::DismissUnlockMessage() {
    // A second OKAY while the card slides away would run the end of the level again.
    if (!unlockCardWaiting) return;
    unlockCardWaiting = false;
    engine::Log::Info("hud", "Dismiss Unlock Message");
    if (challengeNotificationObjTween) {
        challengeNotificationObjTween->delay = 0.0f;
        challengeNotificationObjTween->PlayReverse();
    }
    StartSequence("DisableChallengePanelWithDelay", DisableChallengePanelWithDelay());
    MenuEndOfLevelSequence();
    EndOfLevelTweenIn();
}

engine::Sequence UIController::DisableChallengePanelWithDelay() {
    co_await engine::Seconds(unlockCardCloseSeconds);
    if (challengePanel) challengePanel->SetEnabled(false);
}

// --- Trick how-to ---

void UIController::TrickHowToTweenIn() {
    ControlsFadeOut();
    overlayActive = true;
    if (trickHowToPanel) trickHowToPanel->SetEnabled(true);
    if (trickHowToTween) trickHowToTween->PlayForward();
}

void UIController::TrickHowToTweenOut() {
    if (trickHowToTween) trickHowToTween->PlayReverse();
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    StartEnableButtons(buttonsBackDelay);
    if (!isTutorialLevel) MenuResetDisplayedInfo();
    StartSequence("DisableTrickHowToPanelWithDelay", DisableTrickHowToPanelWithDelay());
}

engine::Sequence UIController::DisableTrickHowToPanelWithDelay() {
    co_await engine::Seconds(trickHowToCloseSeconds);
    overlayActive = false;
    if (trickHowToPanel) trickHowToPanel->SetEnabled(false);
    if (trickHowToTween) trickHowToTween->SetEnabled(false);
}

void UIController::FadeOutButtons() { ControlsFadeOut(); }

// --- Time ---

void UIController::StopTime() { engine::Time::timeScale = 0.0f; }

namespace {
// A ramp holds (and leaves the time scale alone) while a panel has paused the game.
bool HeldByPause() { return GameManager::Instance && GameManager::Instance->isPaused; }
}  // namespace

void UIController::SlowDownTime() { StartSequence("SlowDownTimeCoroutine", SlowDownTimeCoroutine()); }

engine::Sequence UIController::SlowDownTimeCoroutine() {
    float x = 0.0f;
    while (x < rampDone) {
        if (!HeldByPause()) engine::Time::timeScale = 1.0f - x;
        co_await engine::NextFrame();
        if (!HeldByPause()) x += slowDownRate * engine::Time::deltaTime;
    }
    if (!HeldByPause()) engine::Time::timeScale = 0.0f;
}

void UIController::SpeedUpTime() { StartSequence("SpeedUpTimeCoroutine", SpeedUpTimeCoroutine()); }

engine::Sequence UIController::SpeedUpTimeCoroutine() {
    float x = 0.0f;
    while (x < rampDone) {
        if (HeldByPause()) {
            co_await engine::NextFrame();
            continue;
        }
        engine::Time::timeScale = x;
        x += speedUpStep;
        co_await engine::NextFrame();
    }
    while (HeldByPause()) co_await engine::NextFrame();
    engine::Time::timeScale = 1.0f;
}

void UIController::ChangeSceneWithFade(const std::string& sceneName) {
    // The level music fades out with the screen; the scene follows once it has gone quiet.
    if (auto* music = runtime().FindObjectOfType<LevelMusicController>()) music->FadeOutMusic();
    StartSequence("ChangeSceneWithFade", ChangeSceneAfterFade(sceneName));
}

engine::Sequence UIController::ChangeSceneAfterFade(std::string sceneName) {
    co_await engine::RealSeconds(sceneFadeSeconds);
    runtime().LoadScene(sceneName);
}

// --- Reset ---

void UIController::Reset() {
    if (isTutorialLevel) {
        if (GameManager* gm = Manager()) gm->tutorialDisplayInProgress = false;
        if (tutorialTween) tutorialTween->RemoveOnFinished(finishTransitionName);
        tutorialPanelIsVisible = false;
        if (tutorialObject) tutorialObject->transform().SetPosition(initalTutorialPosition);
        TutorialSpecificComponentChanges();
    }
    StartSequence("ResetAtEndOfFrame", ResetAtEndOfFrame());
}

engine::Sequence UIController::ResetAtEndOfFrame() {
    co_await engine::EndOfFrame();
    ClearMessageQueue();
    if (bikeState_) bikeState_->hasFinishedLevel = false;
    StopSequence("TweenTopTextWithDelay");
    StopSequence("TopTextTweenOut");
    StopSequence("TopTextTweenOutImmediate");
    if (topTextTween) {
        topTextTween->Play(true);
        topTextTween->ResetToBeginning();
        topTextTween->SetEnabled(false);
    }
    PlaceTopTextAtStart();
    topTextVisible = false;
    if (overlayActive) {
        if (isTutorialLevel) TweenOutMenuForTutorial();
        else TweenOutMenu();
    }
    overlayActive = false;
    if (GameManager* gm = Manager()) gm->inGameButtonsEnabled = true;
    DisableNextLevelHighlight();
    DisableEndOfLevelButtons();
    if (trickList) trickList->text.clear();
    currentSpinTexture = 1;
    if (spinButtonSprite) spinButtonSprite->spriteName = "spin_button";
    if (spinButtonSpritePressed) spinButtonSpritePressed->spriteName = "spin_button_pressed";
    SpinModifierToggle();
}

// --- Overlays ---

void UIController::SlidePanel(engine::GameObject* panel, engine::GameObject* from, engine::GameObject* to, float seconds,
                              bool easeOut) {
    if (!panel || !from || !to) return;
    auto* tween = engine::TweenTransform::Begin(*panel, seconds, &from->transform(), &to->transform());
    tween->method = easeOut ? engine::UITweener::Method::EaseOut : engine::UITweener::Method::Linear;
    tween->delay = 0.0f;
    tween->ignoreTimeScale = true;
}

void UIController::SetPanelEnabled(engine::GameObject* object, bool on) {
    if (auto* panel = On<engine::UIPanel>(object)) panel->SetEnabled(on);
}

void UIController::SetPaused(bool paused) {
    if (GameManager* gm = Manager()) gm->isPaused = paused;
}

void UIController::StartOfLevelDetailsImmediate() {
    if (auto* catcher = GetComponent<engine::UIBoxCollider>()) catcher->SetEnabled(true);
    // The controls stay out while the level panel is up. As the scene starts the input
    // manager may not have found its panels yet: they are faded from here too.
    StopSequence("enableButtonsWithDelay");
    if (inputManager_) inputManager_->DisableButtonsStartOfLevel();
    for (const char* name : {"In Game UI Panel", "Joystick Panel"})
        if (auto* fade = On<engine::TweenAlpha>(Named(name))) fade->PlayReverse();
    overlayActive = true;
    SetPanelEnabled(middleText, true);
    if (middleText && middleTextEndPos) middleText->transform().SetPosition(middleTextEndPos->transform().position());
}

void UIController::StartLevelDetailsTweenIn() {
    if (auto* catcher = GetComponent<engine::UIBoxCollider>()) catcher->SetEnabled(true);
    ControlsFadeOut();
    StartSequence("StartLevelDetailsTweenIn", LevelDetailsAfterFade());
}

engine::Sequence UIController::LevelDetailsAfterFade() {
    co_await engine::Seconds(levelDetailsInDelay);
    overlayActive = true;
    SetPanelEnabled(middleText, true);
    SlidePanel(middleText, middleTextStartPos, middleTextEndPos, middleTextInSeconds, true);
}

void UIController::DismissLevelDetails() { TweenOutStartDetails(); }

void UIController::TweenOutStartDetails() {
    if (auto* catcher = GetComponent<engine::UIBoxCollider>()) catcher->SetEnabled(false);
    PlaceTopTextAtStart();
    topTextVisible = false;
    overlayActive = false;
    SlidePanel(middleText, middleTextEndPos, middleTextStartPos, middleTextOutSeconds, false);
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    StartEnableButtons(buttonsBackDelay);
    StartSequence("DisableLevelDetailsWithDelay", DisableLevelDetailsWithDelay());
    MenuResetDisplayedInfo();
}

engine::Sequence UIController::DisableLevelDetailsWithDelay() {
    co_await engine::Seconds(levelDetailsCloseSeconds);
    SetPanelEnabled(middleText, false);
}

// The panel's replay button reads "WATCH" at the end of a level and "REPLAY" otherwise.
void UIController::SetReplayButtonText(const std::string& text) {
    if (engine::GameObject* panel = runtime().Find("Pause Buttons"))
        if (engine::Transform* label = panel->transform().Find("replayButton/Label"))
            if (auto* l = label->gameObject().GetComponent<engine::UILabel>()) l->text = text;
}

void UIController::PauseTweenIn() {
    SetReplayButtonText("REPLAY");
    ControlsFadeOut();
    overlayActive = true;
    SetPanelEnabled(middleText, true);
    SetPanelEnabled(pauseButtonsPanel, true);
    ClearMessageQueue();
    TopTextTweenOutNow();
    TopTextTweenIn("Paused!", 0.0f);
    SlidePanel(middleText, middleTextStartPos, middleTextEndPos, middleTextInSeconds, true);
    SlidePanel(pauseButtonsPanel, pauseButtonsPanel_start, pauseButtonsPanel_end, pauseButtonsInSeconds, true);
}

void UIController::TutorialPauseTweenIn() {
    EnablePauseTutorialButtons();
    ControlsFadeOut();
    overlayActive = true;
    SetPanelEnabled(pauseButtonsPanel, true);
    TopTextTweenIn("Paused!", 0.0f);
    SlidePanel(pauseButtonsPanel, pauseButtonsPanel_start, pauseButtonsPanel_end, pauseButtonsInSeconds, true);
}

void UIController::TweenOutMenu() {
    TopTextTweenOutNow();
    SlidePanel(pauseButtonsPanel, pauseButtonsPanel_end, pauseButtonsPanel_start, pauseButtonsOutSeconds, false);
    SlidePanel(middleText, middleTextEndPos, middleTextStartPos, middleTextOutSeconds, false);
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    StartEnableButtons(buttonsBackDelay);
    MenuResetDisplayedInfo();
    StartSequence("DisablePauseMenuPanelWithDelay", DisablePauseMenuPanelWithDelay(pausePanelsCloseSeconds));
}

void UIController::TweenOutMenuForTutorial() {
    TopTextTweenOutNow();
    SlidePanel(pauseButtonsPanel, pauseButtonsPanel_end, pauseButtonsPanel_start, pauseButtonsOutSeconds, false);
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    StartEnableButtons(buttonsBackDelay);
    StartSequence("DisablePauseMenuPanelWithDelay", DisablePauseMenuPanelWithDelay(pausePanelsCloseSeconds));
}

engine::Sequence UIController::DisablePauseMenuPanelWithDelay(float delay) {
    co_await engine::Seconds(delay);
    overlayActive = false;
    SetPanelEnabled(middleText, false);
    SetPanelEnabled(pauseButtonsPanel, false);
}

void UIController::CrashTweenIn() {
    overlayActive = true;
    ControlsFadeOut();
    if (isTutorialLevel) EnableTutorialCrashButtons();
    else EnableEndOfLevelButtons();
    SetPanelEnabled(pauseButtonsPanel, true);
    SlidePanel(pauseButtonsPanel, pauseButtonsPanel_start, pauseButtonsPanel_end, pauseButtonsInSeconds, true);
}

void UIController::EndOfLevelTweenIn() {
    overlayActive = true;
    SetPanelEnabled(pauseButtonsPanel, true);
    EnableEndOfLevelButtons();
    SetReplayButtonText("WATCH");  // the finished run, from its start
    TopTextTweenIn(RandomPositiveMessage(), praiseDelay);
    SlidePanel(pauseButtonsPanel, pauseButtonsPanel_start, pauseButtonsPanel_end, pauseButtonsInSeconds, true);
    StartSequence("EndOfLevelTweenIn", EndOfLevelMiddleTextIn());
}

engine::Sequence UIController::EndOfLevelMiddleTextIn() {
    co_await engine::Seconds(endOfLevelPanelDelay);
    SetPanelEnabled(middleText, true);
    SlidePanel(middleText, middleTextStartPos, middleTextEndPos, middleTextInSeconds, true);
}

void UIController::EndOfTutorialTweenIn() {
    overlayActive = true;
    SetPanelEnabled(pauseButtonsPanel, true);
    EnableEndOfTutorialButtons();
    TopTextTweenIn(RandomPositiveMessage(), praiseDelay);
    SlidePanel(pauseButtonsPanel, pauseButtonsPanel_start, pauseButtonsPanel_end, pauseButtonsInSeconds, true);
}

// --- Button configurations ---

void UIController::ShowButton(engine::GameObject* button, bool shown) {
    if (!button) return;
    if (auto* b = button->GetComponent<engine::UIButton>()) b->SetEnabled(shown);
    if (auto* c = button->GetComponent<engine::UIBoxCollider>()) c->SetEnabled(shown);
    if (auto* l = ButtonLabel(button)) l->SetEnabled(shown);
    if (auto* s = ButtonBackground(button)) s->SetEnabled(shown);
}

// A shown, clickable button in one of the shared looks: plain white, or the highlighted call
// to action in orange with its pulse.
void UIController::ClickableButton(engine::GameObject* button, bool highlighted) {
    if (!button) return;
    ShowButton(button, true);
    if (auto* b = button->GetComponent<engine::UIButton>()) b->SetIsEnabled(true);
    const glm::vec4& look = highlighted ? orange : white;
    if (auto* l = ButtonLabel(button)) l->color = look;
    SetButtonColours(button, look, look, highlighted ? deepOrange : orange);
    SetPulse(button, highlighted);
}

void UIController::PlainButton(engine::GameObject* button) { ClickableButton(button, false); }

void UIController::HighlightButton(engine::GameObject* button) { ClickableButton(button, true); }

void UIController::GreyButton(engine::GameObject* button) {
    if (!button) return;
    ShowButton(button, true);
    if (auto* b = button->GetComponent<engine::UIButton>()) {
        b->defaultColor = grey;
        b->SetIsEnabled(false);
    }
    if (auto* c = button->GetComponent<engine::UIBoxCollider>()) c->SetEnabled(false);
    if (auto* l = ButtonLabel(button)) l->color = grey;
}

void UIController::EnableEndOfLevelButtons() {
    ShowButton(restart_button_large, true);
    ShowButton(resume_button, false);
    endOfLevelButtonConfigActive = true;
}

void UIController::DisableEndOfLevelButtons() {
    if (!endOfLevelButtonConfigActive) return;
    StartSequence("changeButtonOverlayBack", changeButtonOverlayBack());
}

engine::Sequence UIController::changeButtonOverlayBack() {
    co_await engine::Seconds(buttonOverlayBackSeconds);
    ShowButton(restart_button_large, false);
    ShowButton(resume_button, true);
    endOfLevelButtonConfigActive = false;
}

namespace {
void MoveTo(engine::GameObject* button, engine::GameObject* place) {
    if (button && place) button->transform().SetLocalPosition(place->transform().localPosition());
}
}  // namespace

void UIController::EnablePauseTutorialButtons() {
    const bool last = CurrentScene() == "tutorial_5";
    ShowButton(resume_button, true);
    ShowButton(restart_button_large, false);
    ShowButton(level_select_button, false);
    ShowButton(next_level_button, false);
    PlainButton(tutorial_select_button);
    if (last) GreyButton(skip_tutorial_button);
    else PlainButton(skip_tutorial_button);
    ShowButton(restartTutorialButton, false);
    ShowButton(nextTutorialButton, false);
}

void UIController::EnableTutorialCrashButtons() {
    const bool last = CurrentScene() == "tutorial_5";
    ShowButton(resume_button, false);
    ShowButton(restart_button_large, false);
    ShowButton(level_select_button, false);
    ShowButton(next_level_button, false);
    PlainButton(tutorial_select_button);
    if (last) GreyButton(skip_tutorial_button);
    else PlainButton(skip_tutorial_button);
    HighlightButton(restartTutorialButton);
    MoveTo(restartTutorialButton, nextTutorialButton);
    ShowButton(nextTutorialButton, false);
}

void UIController::EnableEndOfTutorialButtons() {
    const bool last = CurrentScene() == "tutorial_5";
    ShowButton(resume_button, false);
    ShowButton(restart_button_large, false);
    ShowButton(level_select_button, false);
    ShowButton(next_level_button, false);
    if (last) HighlightButton(tutorial_select_button);
    else ShowButton(tutorial_select_button, true);
    ShowButton(skip_tutorial_button, false);
    PlainButton(restartTutorialButton);
    MoveTo(restartTutorialButton, skip_tutorial_button);
    if (last) GreyButton(nextTutorialButton);
    else HighlightButton(nextTutorialButton);
}

namespace {
// The way on: the next level when it can be clicked, else the level select.
engine::GameObject* WayOnButton(engine::GameObject* next, engine::GameObject* select) {
    auto clickable = [](engine::GameObject* b) {
        auto* c = b ? b->GetComponent<engine::UIBoxCollider>() : nullptr;
        return c && c->enabled();
    };
    if (clickable(next)) return next;
    if (clickable(select)) return select;
    return nullptr;
}
}  // namespace

void UIController::HighlightNextLevelButton() {
    if (engine::GameObject* b = WayOnButton(next_level_button, level_select_button)) HighlightButton(b);
}

void UIController::DisableNextLevelHighlight() {
    engine::GameObject* b = WayOnButton(next_level_button, level_select_button);
    if (!b) return;
    SetButtonColours(b, white, white, orange);
    SetPulse(b, false);
    // The label goes back to white with the button, or a restarted level would still show the
    // way on in orange.
    if (auto* l = ButtonLabel(b)) l->color = white;
}

// --- Tutorial card ---

void UIController::TutorialTweenIn(bool isMidLevel) {
    StartSequence("TutorialTweenIn", TutorialCardIn(isMidLevel));
}

engine::Sequence UIController::TutorialCardIn(bool isMidLevel) {
    co_await engine::EndOfFrame();
    if (tutorialOkayButton) {
        if (auto* c = tutorialOkayButton->GetComponent<engine::UIBoxCollider>()) c->SetEnabled(isMidLevel);
        if (auto* l = ButtonLabel(tutorialOkayButton)) l->SetEnabled(isMidLevel);
    }
    if (isMidLevel) {
        engine::Time::timeScale = 0.0f;
        SetPaused(true);
    }
    ControlsFadeOut();
    if (tutorialPanel) tutorialPanel->SetEnabled(true);
    if (tutorialObject) {
        auto* tween = engine::TweenPosition::Begin(*tutorialObject, tutorialCardInSeconds, tutorialCardShown);
        tween->method = engine::UITweener::Method::EaseOut;
        tween->delay = tutorialFirstDisplay ? tutorialCardFirstDelay : tutorialCardLaterDelay;
        tween->ignoreTimeScale = true;
        tween->RemoveOnFinished(finishTransitionName);
        tutorialTween = tween;
    }
    tutorialFirstDisplay = false;
}

void UIController::TutorialTweenOut() {
    if (tutorialObject) {
        auto* tween = engine::TweenPosition::Begin(*tutorialObject, tutorialCardOutSeconds, tutorialCardGone);
        tween->method = engine::UITweener::Method::Linear;
        tween->delay = tutorialCardOutDelay;
        tween->ignoreTimeScale = true;
        tween->RemoveOnFinished(finishTransitionName);
        tween->AddOnFinished([this] { FinishTransition(); }, false, finishTransitionName);
        tutorialTween = tween;
    } else {
        FinishTransition();
    }
    if (topTextVisible) TopTextTweenOutNow();
    GameManager* gm = Manager();
    if (!gm || !gm->tutorialDisplayInProgress) {
        SetPaused(false);
        SpeedUpTime();
        StartEnableButtons(0.0f);
    }
}

void UIController::FinishTransition() {
    if (tutorialTween) tutorialTween->RemoveOnFinished(finishTransitionName);
    overlayActive = false;
    tutorialPanelIsVisible = false;
}

// --- The gameplay controls and the level panel ---

void UIController::SetTouchCollider(engine::GameObject* sprite, bool on) {
    if (!sprite) return;
    if (auto* box = sprite->GetComponent<engine::UIBoxCollider>()) box->SetEnabled(on);
    // The on-screen kit takes its touches through a hit-area component on the control's sprite.
    if (engine::Transform* parent = sprite->transform().parent())
        for (auto* control : parent->gameObject().GetComponents<engine::VirtualControl>())
            if (control->hitArea && &control->hitArea->gameObject() == sprite) control->hitArea->SetEnabled(on);
}

void UIController::SetSpriteAlpha(engine::GameObject* sprite, float alpha) {
    if (auto* w = On<engine::UIWidget>(sprite)) w->SetAlpha(alpha);
}

void UIController::SetSpriteEnabled(engine::GameObject* sprite, bool on) {
    if (auto* w = On<engine::UIWidget>(sprite)) w->SetEnabled(on);
}

void UIController::ControlsFadeOut() {
    StopSequence("enableButtonsWithDelay");
    if (inputManager_) inputManager_->DisableButtonsWithAlphaTween();
    // As the scene starts the input manager has not found its panels yet: fade them here too.
    for (const char* name : {"In Game UI Panel", "Joystick Panel"})
        if (auto* fade = On<engine::TweenAlpha>(Named(name))) fade->PlayReverse();
}

void UIController::ControlsHideAtOnce() {
    StopSequence("enableButtonsWithDelay");
    if (inputManager_) inputManager_->DisableButtonsWithAlphaTween();
    for (const char* name : {"In Game UI Panel", "Joystick Panel"}) {
        engine::GameObject* panel = Named(name);
        if (auto* fade = On<engine::TweenAlpha>(panel)) {
            fade->SetEnabled(false);
            fade->SetTweenFactor(0.0f);
            fade->Sample(0.0f, true);
        }
    }
}

// The controls come back through the input manager's own timer, so that a crash or a panel
// switching them off (which cancels that timer) always wins over a pending return.
void UIController::StartEnableButtons(float delay) {
    if (inputManager_) {
        inputManager_->enableButtonsWithDelay(delay);
        return;
    }
    StartSequence("enableButtonsWithDelay", enableButtonsWithDelay(delay));
}

engine::Sequence UIController::enableButtonsWithDelay(float t) {
    if (GameManager* gm = Manager()) gm->inGameButtonsEnabled = true;
    co_await engine::Seconds(t);
    if (inputManager_) inputManager_->enableButtons();
}

// The level panel switches itself off in tutorials.
void UIController::MenuResetDisplayedInfo() {
    if (menuController && menuController->enabled()) menuController->ResetDisplayedInfo();
}

void UIController::MenuEndOfLevelSequence() {
    if (menuController && menuController->enabled()) menuController->EndOfLevelSequence();
}

}  // namespace dirtline
