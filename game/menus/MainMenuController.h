#pragma once
// The front screen of the game, on "UI Root (2D)" of "Main Menu". The logo scales in and the
// menu buttons slide in; from there the player opens one of three sub-screens (character
// select, tutorial select, options), each brought in by sliding the front screen away and
// moving the menu camera to its own spot of the 3D menu scene. The options hold the audio
// mix, the graphics quality (the render size), and the two extras earned by progress.
#include <array>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace engine {
class UIButton;
class UILabel;
class UIPanel;
class UISprite;
class UITweener;
class TweenScale;
class TweenTransform;
}  // namespace engine

namespace dirtline {

class ModelController;

class MainMenuController : public engine::Component {
public:
    static constexpr const char* kRootObject = "UI Root (2D)";
    static constexpr const char* kMakerUrl = "https://corvidworks.example.com/";
    // The game, then the libraries and the font it ships with, as packaging/THIRD-PARTY.md
    // lists them; a link opens the work's own documentation, or nothing.
    struct Credit {
        const char* role;
        const char* name;
        const char* licence;
        const char* url;  // empty: the credit has no page
    };
    static constexpr size_t kCreditCount = 11;
    static const std::array<Credit, kCreditCount>& Credits();

    bool riderToggled = true;
    int numRiderModels = 6;
    int numBikeTextures = 10;
    int selectedRiderModel = 1, selectedBikeTexture = 1;
    bool isFirstPlay = false;
    bool optionsEnabled = false, tutorialEnabled = false, charSelectEnabled = false;
    bool creditsShowing = false;
    bool startTweenPlayed = false;
    glm::vec2 originalScreenResolution{0.0f};
    engine::GameObject* gpgsSignoutButton = nullptr;

    // The device's screen size, noted at the first start of the main menu in a run.
    static inline std::optional<glm::vec2> screenSizeOfRun;

    // Scene references, found when the scene starts.
    engine::Transform* cameraCharacterSelectTweenTarget = nullptr;
    engine::Transform* cameraTutorialTweenTarget = nullptr;
    engine::Transform* cameraOptionsTarget = nullptr;
    engine::TweenTransform* cameraTween = nullptr;
    engine::UITweener* tutorialsTween = nullptr;
    engine::UIPanel* tutorialsPanel = nullptr;
    engine::UITweener* optionsTween = nullptr;
    engine::UITweener* creditsTween = nullptr;
    engine::UITweener* menuButtonsTween = nullptr;
    engine::UITweener* moreGamesTween = nullptr;
    engine::UITweener* gpgsButtonsTween = nullptr;
    engine::GameObject* logo = nullptr;
    engine::TweenScale* logoScale = nullptr;
    engine::UITweener* logoBounce = nullptr;
    engine::UITweener* toggleButtonsTween = nullptr;
    engine::UITweener* scrollButtonsTween = nullptr;
    engine::UITweener* charSelectBackTween = nullptr;
    engine::UITweener* tutorialBackTween = nullptr;
    engine::UITweener* optionsBackTween = nullptr;
    engine::UIButton* bikeButton = nullptr;
    engine::UILabel* bikeLabel = nullptr;
    engine::UIButton* riderButton = nullptr;
    engine::UILabel* riderLabel = nullptr;
    ModelController* modelController = nullptr;
    engine::GameObject* tutorialGO = nullptr;
    engine::GameObject* tutorialArrow = nullptr;
    engine::GameObject* sfxAndAudioButton = nullptr;
    engine::GameObject* sfxButton = nullptr;
    engine::GameObject* muteButton = nullptr;
    engine::GameObject* advancedGrindsOnButton = nullptr;
    engine::GameObject* advancedGrindsOffButton = nullptr;
    engine::GameObject* glitchModeOnButton = nullptr;
    engine::GameObject* glitchModeOffButton = nullptr;
    engine::GameObject* ghostOnButton = nullptr;
    engine::GameObject* ghostOffButton = nullptr;
    engine::GameObject* graphicsLowButton = nullptr;
    engine::GameObject* graphicsMediumButton = nullptr;
    engine::GameObject* graphicsHighButton = nullptr;

    MainMenuController();

    void EnableCharacterSelect();
    void DisableCharacterSelect();
    void EnableTutorialSelect();
    void DisableTutorialSelect();
    void EnableOptions();
    void DisableOptions();
    void ReadCreditsPressed();

    void RiderButtonPressed();
    void BikeButtonPressed();
    void ScrollLeft() { Scroll(1); }
    void ScrollRight() { Scroll(2); }
    void Scroll(int direction);

    void SFXAndAudioPressed();
    void SFXPressed();
    void MutePressed();

    void GraphicsQualityLow() { SetGraphicsQuality(1); }
    void GraphicsQualityMedium() { SetGraphicsQuality(2); }
    void GraphicsQualityHigh() { SetGraphicsQuality(3); }
    // The render size of a quality (1 low, 2 medium, anything else high) for a screen size.
    static glm::ivec2 RenderSizeFor(int quality, glm::vec2 screen);
    // What is asked of the screen for a quality: that size, or 0 x 0 (the device's own size)
    // for high. The window keeps its full-screen or windowed mode.
    static glm::ivec2 RenderRequestFor(int quality, glm::vec2 screen);

    void AdvancedGrindsOnPressed();
    void AdvancedGrindsOffPressed();
    void GlitchModeOnPressed();
    void GlitchModeOffPressed();
    // The best run ridden alongside as a ghost (on unless turned off).
    void GhostOnPressed();
    void GhostOffPressed();

    void AchievementsPressed();
    void LeaderboardsPressed();
    void CorvidworksPressed();
    void OnClickCorvidworks() { CorvidworksPressed(); }
    // One per credit, 0 to kCreditCount - 1; a credit without a page does nothing.
    void CreditLinkPressed(int index);

    void FirstPlay();
    void DisableFirstPlay();
    engine::Sequence TweenInEndOfFirstFrame();
    engine::Sequence EnableLogoBounce();
    engine::Sequence DisableLogo();

private:
    void Start() override;
    void LateUpdate() override;
    void FindReferences();
    void SetGraphicsQuality(int quality);
    void SetInterfaceSoundVolume(float v);
    void SlideFrontScreenOut();
    void SlideFrontScreenIn();
    void MoveCameraTo(engine::Transform* target);
    engine::Sequence DisableFirstPlayAfterDelay();
};

}  // namespace dirtline
