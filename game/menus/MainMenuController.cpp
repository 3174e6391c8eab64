/*
 * Drives the front menu: it moves between the front screen and its sub-screens, and applies and
 * stores the player's options. Start loads the saved choices, looks up the scene objects by name
 * and reuses the press handlers to restore the sound mix and the unlocked extras. Opening a
 * sub-screen sets its flag, slides the front screen away and plays the camera tween forward;
 * closing reverses this, and LateUpdate reads the flags to route the back key. Timed steps are
 * named sequences, so a quick return can cancel one that is still waiting. Choices go to GameData,
 * except the graphics quality, which goes to PlayerPrefs.
 */
#include "game/menus/MainMenuController.h"

#include "game/menus/GameServicesScreen.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/UiSound.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Screen.h"
#include "engine/services/Browser.h"
#include "engine/ui/UI.h"
#include "game/menus/MenuHooks.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/ModelController.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

constexpr float kHiddenLogoScale = 0.0001f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kLogoBounceDelay = 0.5f;
// Has to outlast the logo's shrink in SlideFrontScreenOut (0.1 s delay plus 0.2 s), or the sprite
// would vanish in the middle of it.
constexpr float kDisableLogoDelay = 0.9f;
constexpr float kFirstPlayFadeDelay = 0.5f;
constexpr float kCameraDelay = 0.1f, kCameraSeconds = 0.6f;

engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }

// Gives null when the object is missing, so a scene without one of the widgets still starts; code
// that uses the result directly has to test it first.
template <class T>
T* Find(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

// A menu choice is kept on the device as soon as it is made, so it outlives the game being
// closed before a level is finished. Only the device's file is written: a choice is no
// progress, and the cloud copy is sent with the next progress save.
void KeepChoice(const char* key, int value) {
    GameData& data = GameData::Main();
    // An unchanged value costs no file write, which matters because Start replays the stored
    // choices through the press handlers. The count test comes first so that a key never stored is
    // still written when the value is 0, and so that the lookup does not insert an entry itself.
    if (data.IntValues.count(key) && data.IntValues[key] == value) return;
    data.SetInt(key, value);
    std::string bytes;
    GameData::TrySaveLocalData({}, bytes);
}

// Keeps the three audio keys exclusive: one holds 1, the others 0. Going from mute to effects only
// leaves the first key alone, sets the second to 1 and clears the third. Keys are compared by
// address, not by text, so callers must pass the StorageKeys constant itself.
void StoreExactlyOne(const char* chosen) {
    for (const char* key : {StorageKeys::sfxAndAudioToggled, StorageKeys::sfxToggled, StorageKeys::muteToggled})
        KeepChoice(key, key == chosen ? 1 : 0);
}

}  // namespace

// The table is built once, on the first call, and shared afterwards. kCreditCount has to match the
// number of rows: an extra row does not compile, while a missing one leaves a row of null
// pointers, and CreditLinkPressed reads through url without a null test.
const std::array<MainMenuController::Credit, MainMenuController::kCreditCount>& MainMenuController::Credits() {
    static const std::array<Credit, kCreditCount> credits = {{
        {"dirtline", "the dirtline developers", "", ""},
        {"Window and input", "SDL 2", "zlib", "https://wiki.libsdl.org/SDL2/FrontPage"},
        {"OpenGL loading", "libepoxy", "MIT", "https://github.com/anholt/libepoxy"},
        {"Physics", "Bullet Physics", "zlib", "https://github.com/bulletphysics/bullet3"},
        {"Audio", "OpenAL Soft", "LGPL 2 or later", "https://openal-soft.org/"},
        {"Game services store", "SQLite", "public domain", "https://www.sqlite.org/docs.html"},
        {"Data files", "nlohmann/json", "MIT", "https://json.nlohmann.me/"},
        {"Maths", "GLM", "MIT", "https://github.com/g-truc/glm"},
        {"Fonts and images", "stb", "MIT or public domain", "https://github.com/nothings/stb"},
        {"Command line", "CLI11", "BSD 3-clause", "https://cliutils.github.io/CLI11/book/"},
        {"Font", "DejaVu Sans", "Bitstream Vera and public domain", "https://dejavu-fonts.github.io/"},
    }};
    return credits;
}

// Registers the calls that open and close the sub-screens under text names. The names are plain
// strings, so renaming a method does not change them, and a sender using the old name would still
// be served.
MainMenuController::MainMenuController() {
    Answers("EnableCharacterSelect", &MainMenuController::EnableCharacterSelect);
    Answers("DisableCharacterSelect", &MainMenuController::DisableCharacterSelect);
    Answers("EnableTutorialSelect", &MainMenuController::EnableTutorialSelect);
    Answers("DisableTutorialSelect", &MainMenuController::DisableTutorialSelect);
    Answers("EnableOptions", &MainMenuController::EnableOptions);
    Answers("DisableOptions", &MainMenuController::DisableOptions);
    Answers("ReadCreditsPressed", &MainMenuController::ReadCreditsPressed);
}

// Fills the scene pointers by object name, so these strings have to match the scene exactly.
// Whatever is not found stays null. Start calls this before it touches any button, because the
// press handlers set looks through these pointers.
void MainMenuController::FindReferences() {
    cameraCharacterSelectTweenTarget = Find("Main Camera To") ? &Find("Main Camera To")->transform() : nullptr;
    cameraTutorialTweenTarget =
        Find("Main Camera Tutorial Select") ? &Find("Main Camera Tutorial Select")->transform() : nullptr;
    cameraOptionsTarget = Find("Main Camera Options") ? &Find("Main Camera Options")->transform() : nullptr;
    cameraTween = Find<engine::TweenTransform>("Main Camera");
    tutorialsTween = Find<engine::UITweener>("Tutorials");
    tutorialsPanel = Find<engine::UIPanel>("Tutorial Panel");
    optionsTween = Find<engine::UITweener>("Options");
    creditsTween = Find<engine::UITweener>("Credits");
    menuButtonsTween = Find<engine::UITweener>("Menu Buttons");
    moreGamesTween = Find<engine::UITweener>("More Games Button");
    gpgsButtonsTween = Find<engine::UITweener>("GPGS Buttons");
    // The child is hidden on each start of the menu, and only if both it and its parent are
    // present.
    if (engine::GameObject* gpgs = Find("GPGS Buttons"))
        if (engine::Transform* circle = gpgs->transform().Find("GameCircle")) circle->gameObject().SetActive(false);
    logo = Find("Logo");
    if (logo) {
        logoScale = logo->GetComponent<engine::TweenScale>();
        logoBounce = logo->GetComponent<engine::TweenPosition>();
    }
    toggleButtonsTween = Find<engine::UITweener>("Toggle buttons");
    scrollButtonsTween = Find<engine::UITweener>("Scroll buttons");
    // The character select's back button has the bare wrapper name; the other two carry their
    // screen's name in front.
    charSelectBackTween = Find<engine::UITweener>("menuButtonWrapper");
    tutorialBackTween = Find<engine::UITweener>("Tutorial menuButtonWrapper");
    optionsBackTween = Find<engine::UITweener>("Options menuButtonWrapper");
    bikeButton = Find<engine::UIButton>("Bike button");
    riderButton = Find<engine::UIButton>("Rider Button");
    bikeLabel = bikeButton ? bikeButton->GetComponentInChildren<engine::UILabel>() : nullptr;
    riderLabel = riderButton ? riderButton->GetComponentInChildren<engine::UILabel>() : nullptr;
    modelController = Find<ModelController>("Rider Model");
    tutorialGO = Find("Tutorial Button");
    tutorialArrow = Find("Tutorial Arrow");
    sfxAndAudioButton = Find("Audio - SFX and SOUND");
    sfxButton = Find("Audio - SFX");
    muteButton = Find("Audio - MUTE");
    advancedGrindsOnButton = Find("Grinds - ON");
    advancedGrindsOffButton = Find("Grinds - OFF");
    glitchModeOnButton = Find("Glitch - ON");
    glitchModeOffButton = Find("Glitch - OFF");
    ghostOnButton = Find("Ghost - ON");
    ghostOffButton = Find("Ghost - OFF");
    graphicsLowButton = Find("Graphics - LOW");
    graphicsMediumButton = Find("Graphics - MEDIUM");
    graphicsHighButton = Find("Graphics - HIGH");
}

// Restores the menu from stored data. The order matters: references first, then the looks and
// handlers that use them, then the screen size, which SetGraphicsQuality needs for its scaling,
// and the first-play highlight last.
void MainMenuController::Start() {
    GameData& data = GameData::Main();
    // None stored, or a 0 written by a reader with no default, is the first choice.
    selectedBikeTexture = std::max(1, data.GetInt(StorageKeys::bikeModel, 1));
    selectedRiderModel = std::max(1, data.GetInt(StorageKeys::riderModel, 1));
    FindReferences();
    // Matches riderToggled, which starts as true, so the first Scroll changes the rider.
    if (riderButton) SetOptionLook(&riderButton->gameObject(), true);
    if (bikeButton) SetOptionLook(&bikeButton->gameObject(), false);

    // Calling the handler restores sound, looks and stored keys in one go. The first key that
    // holds 1 wins, and when none does, as on a first run, the full mix is chosen and stored.
    if (data.GetInt(StorageKeys::sfxAndAudioToggled) == 1) SFXAndAudioPressed();
    else if (data.GetInt(StorageKeys::sfxToggled) == 1) SFXPressed();
    else if (data.GetInt(StorageKeys::muteToggled) == 1) MutePressed();
    else SFXAndAudioPressed();

    // A locked extra is greyed and its enabled flag forced to 0, so a leftover 1 cannot switch it
    // on. Once unlocked, the stored choice is restored through its handler; a flag never set
    // counts as off.
    if (data.GetInt(StorageKeys::advancedGrindsUnlocked) != 1) {
        SetGreyedLook(advancedGrindsOnButton);
        SetGreyedLook(advancedGrindsOffButton);
        data.SetInt(StorageKeys::advancedGrindsEnabled, 0);
    } else if (data.GetInt(StorageKeys::advancedGrindsEnabled) == 1) {
        AdvancedGrindsOnPressed();
    } else {
        AdvancedGrindsOffPressed();
    }
    if (data.GetInt(StorageKeys::glitchModeUnlocked) != 1) {
        SetGreyedLook(glitchModeOnButton);
        SetGreyedLook(glitchModeOffButton);
        data.SetInt(StorageKeys::glitchModeEnabled, 0);
    } else if (data.GetInt(StorageKeys::glitchModeEnabled) == 1) {
        GlitchModeOnPressed();
    } else {
        GlitchModeOffPressed();
    }
    // Only the looks are set here, not through the handlers, so the default of on is not written
    // to the save until the player chooses.
    const bool ghost = data.GetInt(StorageKeys::ghostEnabled, 1) != 0;
    SetOptionLook(ghostOnButton, ghost);
    SetOptionLook(ghostOffButton, !ghost);

    // The size is read once per run and kept in a static, so later visits to the menu scale from
    // that first reading and not from a size already reduced by a lower quality.
    if (!screenSizeOfRun)
        screenSizeOfRun = glm::vec2(static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height));
    originalScreenResolution = *screenSizeOfRun;

    // The render size is not kept by the platform between runs, so the stored quality's
    // size is put back when it is not the one in force (a fresh run after choosing low).
    const int stored = engine::PlayerPrefs::GetInt(StorageKeys::graphicsQuality);
    // Anything other than a stored 1 or 2 becomes 3. With nothing stored, the 0 differs from 3, so
    // the resize here is skipped and SetGraphicsQuality makes the request and stores 3. With a
    // stored 1, SetGraphicsQuality sees no change and would not resize, which is why this block
    // has to do it.
    const int quality = stored == 1 || stored == 2 ? stored : 3;
    const glm::ivec2 wanted = RenderRequestFor(quality, originalScreenResolution);
    if (stored == quality && (engine::Screen::requestedWidth != wanted.x || engine::Screen::requestedHeight != wanted.y))
        engine::Screen::SetResolution(wanted.x, wanted.y, engine::Screen::fullScreen);
    SetGraphicsQuality(quality);

    if (data.GetInt(StorageKeys::hasPlayedBefore) != 1) FirstPlay();
}

// Starts the entrance once, then handles the back key.
void MainMenuController::LateUpdate() {
    // startTweenPlayed is set inside the sequence itself, so the running test covers any gap
    // between starting it and its first step; without it a second copy could be started.
    if (!startTweenPlayed && !IsSequenceRunning("TweenInEndOfFirstFrame")) {
        if (logo) logo->transform().SetLocalScale(glm::vec3(kHiddenLogoScale));
        StartSequence("TweenInEndOfFirstFrame", TweenInEndOfFirstFrame());
    }
    // A game-services screen over the menu takes the back key.
    if (!GameServicesScreen::IsOpen() && (engine::Input::GetKeyUp("escape") || engine::Input::backKeyUp())) {
        // The chain closes one screen per key release. On the bare front screen no flag is set and
        // the key does nothing here.
        if (optionsEnabled) DisableOptions();
        else if (tutorialEnabled) DisableTutorialSelect();
        else if (charSelectEnabled) DisableCharacterSelect();
    }
}

// Waits for the next frame and then for its end before playing anything, so the tweens start after
// the scene's first updates. The logo was shrunk by LateUpdate beforehand, so it is not seen at
// full size during the wait.
engine::Sequence MainMenuController::TweenInEndOfFirstFrame() {
    startTweenPlayed = true;
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    PlayTween(logoScale, true);
    PlayTween(menuButtonsTween, true);
    // The maker's and the game-services buttons rest off screen until they slide in too.
    PlayTween(moreGamesTween, true);
    PlayTween(gpgsButtonsTween, true);
    StartSequence("EnableLogoBounce", EnableLogoBounce());
}

// Runs as its own named sequence so that both slide methods can cancel a bounce that has not begun
// yet.
engine::Sequence MainMenuController::EnableLogoBounce() {
    co_await engine::Seconds(kLogoBounceDelay);
    if (logoBounce) logoBounce->SetEnabled(true);
}

// Hides only the sprite; the logo object stays active, so its tweens can still be played when the
// front screen returns.
engine::Sequence MainMenuController::DisableLogo() {
    co_await engine::Seconds(kDisableLogoDelay);
    if (logo)
        if (auto* sprite = logo->GetComponent<engine::UISprite>()) sprite->SetEnabled(false);
}

// Shared by the three sub-screens. The bounce is stopped in both its forms, the waiting sequence
// and the running tween, because either would go on moving the logo while it shrinks. The sprite
// is switched off later by DisableLogo.
void MainMenuController::SlideFrontScreenOut() {
    PlayTween(menuButtonsTween, false, 0.0f, kSlideSeconds);
    PlayTween(moreGamesTween, false, 0.0f, kSlideSeconds);
    PlayTween(gpgsButtonsTween, false, 0.0f, kSlideSeconds);
    StopSequence("EnableLogoBounce");
    if (logoBounce) logoBounce->SetEnabled(false);
    PlayTween(logoScale, false, 0.1f, 0.2f);
    StartSequence("DisableLogo", DisableLogo());
}

// Undoes SlideFrontScreenOut, with small delays that let the sub-screen start to leave first.
void MainMenuController::SlideFrontScreenIn() {
    PlayTween(menuButtonsTween, true, 0.2f, kSlideSeconds);
    PlayTween(moreGamesTween, true, 0.25f, kSlideSeconds);
    PlayTween(gpgsButtonsTween, true, 0.25f, kSlideSeconds);
    StopSequence("EnableLogoBounce");
    // Needed when the player comes back within 0.9 s: the pending DisableLogo would otherwise
    // switch the sprite off again after it is enabled below.
    StopSequence("DisableLogo");
    if (logoBounce) logoBounce->SetEnabled(false);
    if (logo)
        if (auto* sprite = logo->GetComponent<engine::UISprite>()) sprite->SetEnabled(true);
    PlayTween(logoScale, true, 0.3f, 0.5f);
    // The bounce begins 0.5 s from now, while the logo is still growing (from 0.3 s to 0.8 s).
    StartSequence("EnableLogoBounce", EnableLogoBounce());
}

// Only the destination changes; the tween's starting point is left alone. The closing methods play
// the same tween backwards without naming a target, so they rely on the one set here still being
// in place.
void MainMenuController::MoveCameraTo(engine::Transform* target) {
    if (!cameraTween) return;
    cameraTween->to = target;
    PlayTween(cameraTween, true, kCameraDelay, kCameraSeconds);
}

// Opens the options. The panel slides in after 0.3 s, by when the front screen is already on its
// way out.
void MainMenuController::EnableOptions() {
    optionsEnabled = true;
    SlideFrontScreenOut();
    PlayTween(optionsBackTween, true);
    if (tutorialsPanel) tutorialsPanel->SetEnabled(true);
    PlayTween(optionsTween, true, 0.3f);
    MoveCameraTo(cameraOptionsTarget);
    if (gpgsSignoutButton && MenuHooks::isSignedIn && MenuHooks::isSignedIn()) gpgsSignoutButton->SetActive(false);
}

void MainMenuController::EnableTutorialSelect() {
    tutorialEnabled = true;
    SlideFrontScreenOut();
    PlayTween(tutorialBackTween, true);
    if (tutorialsPanel) tutorialsPanel->SetEnabled(true);
    PlayTween(tutorialsTween, true, 0.3f);
    MoveCameraTo(cameraTutorialTweenTarget);
    // The first visit to the tutorials ends the first-play state: the flag is recorded so that the
    // next Start skips FirstPlay, and the highlight is then taken off. It is set directly rather
    // than through KeepChoice, so no local save is requested at this point.
    if (isFirstPlay) {
        GameData::Main().SetInt(StorageKeys::hasPlayedBefore, 1);
        DisableFirstPlay();
    }
}

// Unlike the other two sub-screens this one has no panel of its own to slide in; the toggle and
// scroll buttons appear around the model instead.
void MainMenuController::EnableCharacterSelect() {
    charSelectEnabled = true;
    SlideFrontScreenOut();
    PlayTween(charSelectBackTween, true);
    PlayTween(toggleButtonsTween, true);
    PlayTween(scrollButtonsTween, true);
    MoveCameraTo(cameraCharacterSelectTweenTarget);
}

// Closes the options from either of their views, since the credits are opened on top of this
// screen and share its back button and camera position.
void MainMenuController::DisableOptions() {
    optionsEnabled = false;
    SlideFrontScreenIn();
    PlayTween(optionsBackTween, false);
    PlayTween(cameraTween, false, kCameraDelay);
    if (creditsShowing) PlayTween(creditsTween, false);
    PlayTween(optionsTween, false, 0.2f);
}

void MainMenuController::DisableTutorialSelect() {
    tutorialEnabled = false;
    SlideFrontScreenIn();
    PlayTween(tutorialBackTween, false);
    PlayTween(cameraTween, false, kCameraDelay);
    PlayTween(tutorialsTween, false, 0.2f);
}

// Needs no saving step, because Scroll stores each choice as it is made.
void MainMenuController::DisableCharacterSelect() {
    charSelectEnabled = false;
    SlideFrontScreenIn();
    PlayTween(charSelectBackTween, false);
    PlayTween(cameraTween, false, kCameraDelay);
    PlayTween(toggleButtonsTween, false);
    PlayTween(scrollButtonsTween, false);
}

// Swaps the options for the credits within the same sub-screen. optionsEnabled stays true, so the
// back key still goes to DisableOptions, which also slides the credits away.
void MainMenuController::ReadCreditsPressed() {
    creditsShowing = true;
    PlayTween(optionsTween, false, 0.0f);
    PlayTween(creditsTween, true, 0.3f);
}

// riderToggled decides which of the two selections Scroll changes. Pressing the side already
// chosen returns early.
void MainMenuController::RiderButtonPressed() {
    if (riderToggled) return;
    riderToggled = true;
    if (riderButton) SetOptionLook(&riderButton->gameObject(), true);
    if (bikeButton) SetOptionLook(&bikeButton->gameObject(), false);
}

void MainMenuController::BikeButtonPressed() {
    if (!riderToggled) return;
    riderToggled = false;
    if (bikeButton) SetOptionLook(&bikeButton->gameObject(), true);
    if (riderButton) SetOptionLook(&riderButton->gameObject(), false);
}

// Steps the rider or the bike, whichever is toggled, shows it on the model and stores it at once.
// Direction 2 goes forward, 1 goes back, and any other value leaves the selection as it was.
void MainMenuController::Scroll(int direction) {
    // Selections count from 1 and wrap at both ends: with 6 riders, forward from 6 gives 1 and
    // back from 1 gives 6.
    auto step = [direction](int value, int count) {
        if (direction == 2) return value >= count ? 1 : value + 1;
        if (direction == 1) return value <= 1 ? count : value - 1;
        return value;
    };
    if (riderToggled) {
        selectedRiderModel = step(selectedRiderModel, numRiderModels);
        // Without a model in the scene the choice still changes and is stored; only the preview is
        // left out.
        if (modelController) {
            modelController->modelType = selectedRiderModel;
            modelController->UpdateModel();
        }
        KeepChoice(StorageKeys::riderModel, selectedRiderModel);
    } else {
        selectedBikeTexture = step(selectedBikeTexture, numBikeTextures);
        if (modelController) {
            modelController->bikeType = selectedBikeTexture;
            modelController->UpdateBikeTexture();
        }
        KeepChoice(StorageKeys::bikeModel, selectedBikeTexture);
    }
}

// Interface sounds have two separate volumes, one in UiSound and one in the UI system, and they
// are set together so that both follow the chosen mix.
void MainMenuController::SetInterfaceSoundVolume(float v) {
    engine::UiSound::volume = v;
    runtime().Service<engine::UISystem>().soundVolume = v;
}

// Each of the three audio handlers sets the whole state (keys, looks, music, ambience and
// volumes), so they can be pressed in any order without depending on the mix before.
void MainMenuController::SFXAndAudioPressed() {
    StoreExactlyOne(StorageKeys::sfxAndAudioToggled);
    SetOptionLook(sfxAndAudioButton, true);
    SetOptionLook(sfxButton, false);
    SetOptionLook(muteButton, false);
    // Asking first keeps music that is already playing from being faded in again when the menu
    // starts or the button is pressed twice. With no such hook installed the music counts as not
    // playing.
    const bool playing = MenuHooks::menuMusicPlaying && MenuHooks::menuMusicPlaying();
    if (!playing && MenuHooks::fadeInMenuMusic) MenuHooks::fadeInMenuMusic();
    if (MenuHooks::startAmbience) MenuHooks::startAmbience();
    SetInterfaceSoundVolume(1.0f);
    engine::AudioListener::volume = 1.0f;
}

void MainMenuController::SFXPressed() {
    StoreExactlyOne(StorageKeys::sfxToggled);
    SetOptionLook(sfxAndAudioButton, false);
    SetOptionLook(sfxButton, true);
    SetOptionLook(muteButton, false);
    if (MenuHooks::stopMenuMusicImmediate) MenuHooks::stopMenuMusicImmediate();
    if (MenuHooks::startAmbience) MenuHooks::startAmbience();
    SetInterfaceSoundVolume(1.0f);
    // Restores the level that MutePressed set to 0, so effects are heard again when coming from
    // mute.
    engine::AudioListener::volume = 1.0f;
}

// Besides silencing the listener, this stops the music and the ambience themselves, so the other
// handlers have to start them again and not merely raise the volume.
void MainMenuController::MutePressed() {
    StoreExactlyOne(StorageKeys::muteToggled);
    SetOptionLook(sfxAndAudioButton, false);
    SetOptionLook(sfxButton, false);
    SetOptionLook(muteButton, true);
    if (MenuHooks::stopMenuMusicImmediate) MenuHooks::stopMenuMusicImmediate();
    engine::AudioListener::volume = 0.0f;
    SetInterfaceSoundVolume(0.0f);
    if (MenuHooks::stopAmbience) MenuHooks::stopAmbience();
}

// Scales both sides by the same factor, keeping the aspect apart from the fraction cut off by the
// cast. A 1920 x 1080 screen gives 1152 x 648 for low and 1536 x 864 for medium.
glm::ivec2 MainMenuController::RenderSizeFor(int quality, glm::vec2 screen) {
    const float f = quality == 1 ? 0.6f : quality == 2 ? 0.8f : 1.0f;
    return {static_cast<int>(screen.x * f), static_cast<int>(screen.y * f)};
}

glm::ivec2 MainMenuController::RenderRequestFor(int quality, glm::vec2 screen) {
    // High is the device's own size, which a request of 0 keeps following the window.
    if (quality != 1 && quality != 2) return {0, 0};
    return RenderSizeFor(quality, screen);
}

// Resizes only when the quality differs from the stored one, so the comparison has to come before
// the new value is written. originalScreenResolution must already be set, as Start does, or low
// and medium would ask for 0 x 0.
void MainMenuController::SetGraphicsQuality(int quality) {
    if (engine::PlayerPrefs::GetInt(StorageKeys::graphicsQuality) != quality) {
        const glm::ivec2 size = RenderRequestFor(quality, originalScreenResolution);
        engine::Screen::SetResolution(size.x, size.y, engine::Screen::fullScreen);
    }
    engine::PlayerPrefs::SetInt(StorageKeys::graphicsQuality, quality);
    // Saved immediately, so the choice outlives a run that ends without any later save.
    engine::PlayerPrefs::Save();
    SetOptionLook(graphicsLowButton, quality == 1);
    SetOptionLook(graphicsMediumButton, quality == 2);
    SetOptionLook(graphicsHighButton, quality == 3);
}

// Start also calls this handler to restore a stored choice; KeepChoice then finds the value
// unchanged and writes nothing, leaving only the looks to be set.
void MainMenuController::AdvancedGrindsOnPressed() {
    KeepChoice(StorageKeys::advancedGrindsEnabled, 1);
    SetOptionLook(advancedGrindsOnButton, true);
    SetOptionLook(advancedGrindsOffButton, false);
}

void MainMenuController::AdvancedGrindsOffPressed() {
    KeepChoice(StorageKeys::advancedGrindsEnabled, 0);
    SetOptionLook(advancedGrindsOnButton, false);
    SetOptionLook(advancedGrindsOffButton, true);
}

void MainMenuController::GlitchModeOnPressed() {
    KeepChoice(StorageKeys::glitchModeEnabled, 1);
    SetOptionLook(glitchModeOnButton, true);
    SetOptionLook(glitchModeOffButton, false);
}

void MainMenuController::GlitchModeOffPressed() {
    KeepChoice(StorageKeys::glitchModeEnabled, 0);
    SetOptionLook(glitchModeOnButton, false);
    SetOptionLook(glitchModeOffButton, true);
}

void MainMenuController::GhostOnPressed() {
    KeepChoice(StorageKeys::ghostEnabled, 1);
    SetOptionLook(ghostOnButton, true);
    SetOptionLook(ghostOffButton, false);
}

// The 0 has to be stored explicitly, because Start reads a missing key as on.
void MainMenuController::GhostOffPressed() {
    KeepChoice(StorageKeys::ghostEnabled, 0);
    SetOptionLook(ghostOnButton, false);
    SetOptionLook(ghostOffButton, true);
}

// Shows the achievements when signed in, and otherwise asks for a sign-in first. With no sign-in
// hook installed the press only leaves a log line.
void MainMenuController::AchievementsPressed() {
    if (MenuHooks::isSignedIn && MenuHooks::isSignedIn()) {
        if (MenuHooks::showAchievements) MenuHooks::showAchievements();
        return;
    }
    if (!MenuHooks::signIn) {
        LogInfo("achievements need the game services, which are not running");
        return;
    }
    // The answer may come later, so the menu is checked for having been destroyed before it is
    // used. On success the method is entered again and looks at the signed-in state afresh; a
    // failed sign-in ends here without a message.
    MenuHooks::signIn([this](bool success) {
        if (success && !isDestroyed()) AchievementsPressed();
    });
}

void MainMenuController::LeaderboardsPressed() {
    if (MenuHooks::showLeaderboard) MenuHooks::showLeaderboard("");
}

void MainMenuController::CorvidworksPressed() { engine::Browser::OpenURL(kMakerUrl); }

void MainMenuController::CreditLinkPressed(int index) {
    // Tested while still signed: a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= static_cast<int>(Credits().size())) return;
    const char* url = Credits()[static_cast<size_t>(index)].url;
    if (*url) engine::Browser::OpenURL(url);
}

// Draws attention to the tutorial button with colour, a pulse and the arrow, until the tutorials
// are first opened.
void MainMenuController::FirstPlay() {
    isFirstPlay = true;
    if (tutorialGO) {
        if (auto* b = tutorialGO->GetComponent<engine::UIButton>()) {
            // The hover colour is set as well, so the highlight is not lost when the pointer
            // passes over the button.
            b->defaultColor = b->hover = kSelectedColor;
            b->pressed = kPressedColor;
            b->UpdateColor(true);
        }
        for (auto* label : tutorialGO->GetComponentsInChildren<engine::UILabel>(true)) label->color = kSelectedColor;
        if (auto* pulse = tutorialGO->GetComponent<engine::TweenScale>()) pulse->SetEnabled(true);
    }
    if (tutorialArrow) {
        if (auto* sprite = tutorialArrow->GetComponent<engine::UISprite>()) sprite->SetEnabled(true);
        if (auto* tween = tutorialArrow->GetComponent<engine::UITweener>()) tween->SetEnabled(true);
    }
}

// The flag drops at once, so opening the tutorials again does not repeat this, while the look
// changes only after the delay.
void MainMenuController::DisableFirstPlay() {
    isFirstPlay = false;
    StartSequence("DisableFirstPlay", DisableFirstPlayAfterDelay());
}

// Reverses FirstPlay item by item, so anything added there needs its counterpart here. The 0.5 s
// wait equals the front buttons' slide time.
engine::Sequence MainMenuController::DisableFirstPlayAfterDelay() {
    co_await engine::Seconds(kFirstPlayFadeDelay);
    if (tutorialGO) {
        if (auto* b = tutorialGO->GetComponent<engine::UIButton>()) {
            b->defaultColor = b->hover = kPlainColor;
            b->pressed = kSelectedColor;
            b->UpdateColor(true);
        }
        for (auto* label : tutorialGO->GetComponentsInChildren<engine::UILabel>(true)) label->color = kPlainColor;
        if (auto* pulse = tutorialGO->GetComponent<engine::TweenScale>()) {
            pulse->SetEnabled(false);
            // Switching the pulse off can leave the button at whatever size it had reached, so its
            // scale is put back to 1.
            tutorialGO->transform().SetLocalScale(glm::vec3(1.0f));
        }
    }
    if (tutorialArrow) {
        if (auto* sprite = tutorialArrow->GetComponent<engine::UISprite>()) sprite->SetEnabled(false);
        if (auto* tween = tutorialArrow->GetComponent<engine::UITweener>()) tween->SetEnabled(false);
    }
}

}  // namespace dirtline
