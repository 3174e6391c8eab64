#pragma once
// The screen of a level or tutorial while it is played, on "UI Root": the gameplay controls
// (hidden while locked or not yet taught, scaled on tablets, re-skinned by the trick modifier
// and the opposite spin), the top text with its backlog, the praise and taunt lists, the
// unlock card, the trick how-to panel, the time scale ramps, and the overlays that interrupt
// play: the start-of-level details, pause, crash and end-of-level panels, and in tutorials
// their own pause, crash and end panels and the tutorial card. Every slide and fade runs on
// real time, so it plays while the game's time scale is 0.
//
// It holds the screen's state and its scene references; each part of the work is done by one
// helper below (the controls, the top text, the panels and their buttons, the unlock card, the
// help panel, the tutorial card, the time ramps), which reads and writes those fields. Its
// sequences all run on this component, under their own names.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "game/controls/LevelScreen.h"
#include "game/hud/HudControls.h"
#include "game/hud/OverlayPanels.h"
#include "game/hud/PanelButtons.h"
#include "game/hud/TimeRamps.h"
#include "game/hud/TopTextChannel.h"
#include "game/hud/TrickHowToPanel.h"
#include "game/hud/TutorialCard.h"
#include "game/hud/UnlockCard.h"

namespace engine {
class AudioSource;
class TweenAlpha;
class TweenPosition;
class TweenTransform;
class UILabel;
class UIPanel;
class UISprite;
class UIWidget;
class VirtualButton;
}  // namespace engine

namespace dirtline {

class bikeState;
class inputManager;
class InGameMenuController;

class UIController : public engine::Component, public LevelScreen {
public:
    static constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 orange{1.0f, 0.6666667f, 0.0f, 1.0f};
    static constexpr glm::vec4 deepOrange{1.0f, 0.2509804f, 0.0f, 1.0f};
    static constexpr glm::vec4 grey{0.59607846f, 0.59607846f, 0.59607846f, 1.0f};

    // --- State ---
    bool topTextVisible = false;
    bool overlayActive = false;
    bool tutorialPanelIsVisible = false;
    bool pauseMessageVisible = false;
    bool isTutorialLevel = false;
    bool tutorialFirstDisplay = true;
    bool endOfLevelButtonConfigActive = false;
    int currentTrickModifierTexture = 1;
    int currentSpinTexture = 1;
    std::vector<std::string> positiveMessages, negativeMessages;
    glm::vec3 initalTutorialPosition{0.0f};
    std::string unlockHeader, unlockDetails;
    // The unlock card is waiting for its OKAY: one dismissal per card.
    bool unlockCardWaiting = false;

    // --- The gameplay controls, found when the component is created ---
    engine::GameObject* levelScoreObject = nullptr;
    engine::GameObject* joystickOuter = nullptr;
    engine::GameObject* joystickInner = nullptr;
    engine::GameObject* pump_button = nullptr;
    engine::GameObject* help_button_in_game = nullptr;
    engine::GameObject* help_button_in_game_pressed = nullptr;
    engine::GameObject* pause_button = nullptr;
    engine::GameObject* pause_button_pressed = nullptr;
    engine::GameObject* restart_button = nullptr;
    engine::GameObject* spin_button = nullptr;
    engine::GameObject* button_One_Up = nullptr;
    engine::UISprite* button_One_Up_Sprite = nullptr;
    engine::UISprite* button_One_Down_Sprite = nullptr;
    engine::UISprite* spinButtonSprite = nullptr;
    engine::UISprite* spinButtonSpritePressed = nullptr;
    engine::GameObject* restart_button_large = nullptr;
    engine::GameObject* resume_button = nullptr;
    engine::GameObject* level_select_button = nullptr;
    engine::GameObject* next_level_button = nullptr;
    engine::GameObject* skip_tutorial_button = nullptr;
    engine::GameObject* tutorial_select_button = nullptr;
    engine::GameObject* restartTutorialButton = nullptr;
    engine::GameObject* nextTutorialButton = nullptr;
    engine::VirtualButton* helpButton_VC = nullptr;
    engine::VirtualButton* pauseButton_VC = nullptr;

    // --- The screen's parts, found when the scene starts ---
    engine::UIPanel* trickHowToPanel = nullptr;
    engine::GameObject* trickHowToObject = nullptr;
    engine::TweenPosition* trickHowToTween = nullptr;
    engine::UIPanel* tutorialPanel = nullptr;
    engine::GameObject* tutorialObject = nullptr;
    engine::TweenPosition* tutorialTween = nullptr;
    engine::GameObject* tutorialOkayButton = nullptr;
    engine::AudioSource* cheerNoise = nullptr;
    InGameMenuController* menuController = nullptr;
    engine::GameObject* middleText = nullptr;
    engine::GameObject* middleTextStartPos = nullptr;
    engine::GameObject* middleTextEndPos = nullptr;
    engine::GameObject* topText = nullptr;
    engine::UILabel* topTextLabel = nullptr;
    engine::TweenTransform* topTextTween = nullptr;
    engine::UIWidget* topTextBackground = nullptr;
    engine::UIPanel* challengePanel = nullptr;
    engine::TweenPosition* challengeNotificationObjTween = nullptr;
    engine::UILabel* challengeUnlockHeadline = nullptr;
    engine::UILabel* challengeUnlockDetails = nullptr;
    engine::GameObject* pauseButtonsPanel = nullptr;
    engine::GameObject* pauseButtonsPanel_start = nullptr;
    engine::GameObject* pauseButtonsPanel_end = nullptr;
    engine::GameObject* trickListObject = nullptr;
    engine::UILabel* trickList = nullptr;
    engine::GameObject* trickList_end = nullptr;
    engine::GameObject* scoreTextObject = nullptr;
    engine::UILabel* scoreText = nullptr;
    engine::UILabel* levelScore = nullptr;
    engine::GameObject* challengeText_In = nullptr;
    engine::GameObject* playerObject = nullptr;
    inputManager* inputManager_ = nullptr;
    bikeState* bikeState_ = nullptr;
    engine::TweenAlpha* alphaTween = nullptr;
    engine::GameObject* fadeOutSprite = nullptr;

    UIController();

    bool OverlayActive() const override { return overlayActive; }
    bool TopTextVisible() const override { return topTextVisible; }

    // --- Controls ---
    void GetUIButtons();
    void SetButtonsEnabled();
    void CalculateScreenWidth();
    void ScaleButtons(float scale);
    static bool IsTablet(int width, int height, float dpi) { return HudControls::IsTablet(width, height, dpi); }
    void SetIsTutorialLevelBool();
    void TutorialSpecificComponentChanges();
    void trickModifierToggle();
    void SpinModifierToggle();
    void ToggleAltTrickTexture(int num);
    void FadeOutButtons();

    // --- The top text ---
    void TopTextTweenIn(const std::string& text, float d) override;
    void TopTextTweenOutNow() override;
    void ClearMessageQueue() override;
    void BoostRacerTweenIn(const std::string& text) override;
    void CrashMessage() override;
    void ChallengeTextTweenIn(int type);
    std::string RandomPositiveMessage() const;
    std::string RandomNegativeMessage() const;
    static std::string TutorialTitle(const std::string& scene);

    // --- Unlock card and trick how-to ---
    void UnlockMessageTweenIn(const std::string& headline, const std::string& details);
    void DismissUnlockMessage();
    void TrickHowToTweenIn() override;
    void TrickHowToTweenOut();

    // --- Time ---
    void StopTime() override;
    void SlowDownTime();
    void SpeedUpTime();
    void ChangeSceneWithFade(const std::string& sceneName);
    void Reset() override;

    // --- Overlays ---
    void StartOfLevelDetailsImmediate();
    void StartLevelDetailsTweenIn();
    void DismissLevelDetails();
    void TweenOutStartDetails();
    void PauseTweenIn() override;
    void TutorialPauseTweenIn() override;
    void TweenOutMenu() override;
    void TweenOutMenuForTutorial() override;
    void CrashTweenIn() override;
    void EndOfLevelTweenIn();
    void SetReplayButtonText(const std::string& text);
    void EndOfTutorialTweenIn();
    void EnableEndOfLevelButtons();
    void DisableEndOfLevelButtons();
    void EnablePauseTutorialButtons();
    void EnableTutorialCrashButtons();
    void EnableEndOfTutorialButtons();
    void HighlightNextLevelButton();
    void DisableNextLevelHighlight();
    void TutorialTweenIn(bool isMidLevel);
    void TutorialTweenOut() override;
    void FinishTransition();

    // The looks of a panel button.
    static void ShowButton(engine::GameObject* button, bool shown);
    static void ClickableButton(engine::GameObject* button, bool highlighted);
    static void PlainButton(engine::GameObject* button);
    static void HighlightButton(engine::GameObject* button);
    static void GreyButton(engine::GameObject* button);

    // The scene the screen belongs to (the game manager's, else the engine's active one).
    std::string CurrentScene() const;

    // The parts of the screen, for one another.
    HudControls& controls() { return controls_; }
    TopTextChannel& topTextChannel() { return topTextChannel_; }
    OverlayPanels& panels() { return panels_; }
    PanelButtons& panelButtons() { return panelButtons_; }

private:
    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Sequence DisplayTutorialMessageAtEndOfFrame();
    engine::Sequence ResetAtEndOfFrame();
    engine::Sequence ChangeSceneAfterFade(std::string sceneName);

    void FindScreenParts();
    void ConnectCallers();
    void RideFinished();

    HudControls controls_{*this};
    TopTextChannel topTextChannel_{*this};
    OverlayPanels panels_{*this};
    PanelButtons panelButtons_{*this};
    UnlockCard unlockCard_{*this};
    TrickHowToPanel trickHowTo_{*this};
    TutorialCard tutorialCard_{*this};
    TimeRamps timeRamps_{*this};
};

}  // namespace dirtline
