/*
 * Gives the tutorials one place to ask about the ride and to change the lesson card. Find stores
 * pointers to the screen and the player's components, and the small queries read through them,
 * answering false while a pointer is null. CrashWithHint acts on the same pointers. The card
 * functions work without them: FindTutorialText locates the card's picture object, and
 * ShowTutorialPicture fills it with a sprite and the words looked up under the same name.
 */
#include "game/tutorials/TutorialLinks.h"

#include <map>

#include "engine/physics/Collider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/controls/inputManager.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/riding/EndOfLevelController.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {

constexpr const char* handlebarName = "handlebar_collider";
constexpr const char* tutorialTextName = "Tutorial Text";
constexpr float hintSeconds = 0.5f;

// Searches depth first, starting with the object itself, and returns the first match, so of two
// objects with the same name the one in the earlier branch wins. Null means the name is nowhere
// below.
engine::GameObject* FindUnder(engine::Transform& t, const std::string& name) {
    if (t.gameObject().name == name) return &t.gameObject();
    for (engine::Transform* child : t.children())
        if (engine::GameObject* found = FindUnder(*child, name)) return found;
    return nullptr;
}

}  // namespace

// Call this before the queries. An object that is not found leaves its pointers as they were,
// which is null on first use.
void TutorialLinks::Find() {
    if (engine::GameObject* root = engine::GameObject::Find("UI Root")) ui = root->GetComponent<UIController>();
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) {
        state = player->GetComponent<bikeState>();
        bike = player->GetComponent<bikeController>();
        input = player->GetComponent<inputManager>();
        endOfLevel = player->GetComponent<EndOfLevelController>();
    }
}

// Without a bike state these three all answer false, so a caller cannot tell a missing player from
// a ride that is neither active, finished nor crashed.
bool TutorialLinks::Crashed() const { return state && state->hasCrashed; }
bool TutorialLinks::Finished() const { return state && state->hasFinishedLevel; }
bool TutorialLinks::Active() const { return state && state->isActive; }
bool TutorialLinks::OverlayUp() const { return ui && ui->overlayActive; }
bool TutorialLinks::CardVisible() const { return ui && ui->tutorialPanelIsVisible; }
// Can be const because it changes the screen object, not the links themselves.
void TutorialLinks::MarkCardVisible() const {
    if (ui) ui->tutorialPanelIsVisible = true;
}
bool TutorialLinks::PumpHeld() const { return input && input->pumpCtrl; }
// Reads the game manager's shared instance, so it works even before Find has run.
bool TutorialLinks::Paused() { return GameManager::Instance && GameManager::Instance->isPaused; }

// Compares the name of the collider's own object exactly; a collider on a child of the handlebar
// would not match.
bool TutorialLinks::IsHandlebar(const engine::Collider& other) { return other.gameObject().name == handlebarName; }

engine::GameObject* TutorialLinks::FindTutorialText() {
    engine::GameObject* root = engine::GameObject::Find("UI Root");
    return root ? FindUnder(root->transform(), tutorialTextName) : nullptr;
}

void TutorialLinks::CrashWithHint(const std::string& hint) const {
    // A bike that is already down is not crashed a second time, but the hint below is still shown.
    // With no bike state Crashed() is false, so the crash goes ahead.
    if (bike && !Crashed()) bike->Crash();
    // The colour flag is set before the text is brought in, so it is in place when the tween
    // starts.
    if (GameManager* gm = GameManager::Instance) {
        gm->inGameButtonsEnabled = false;
        gm->topTextShouldBeOrange = true;
    }
    if (ui) ui->TopTextTweenIn(hint, hintSeconds);
}

// Accepts the null that FindTutorialText returns when there is no card. Sprite and label are
// handled separately, so a card with only one of them still gets that part.
void ShowTutorialPicture(engine::GameObject* tutorialText, const std::string& spriteName) {
    if (!tutorialText) return;
    if (auto* sprite = tutorialText->GetComponent<engine::UISprite>()) sprite->spriteName = spriteName;
    // An unknown picture name gives an empty string, which clears the words of the previous
    // picture.
    if (auto* label = tutorialText->GetComponentInChildren<engine::UILabel>(true)) label->text = TutorialPictureWords(spriteName);
}

// The table is built on the first call and kept. Keys must match the sprite name exactly:
// "tut_3_2" gives the table challenge, while "tut_3_8" has no entry and gives an empty string.
std::string TutorialPictureWords(const std::string& spriteName) {
    static const std::map<std::string, std::string> words = {
        // Pumping.
        {"tut_1_1", "Hold PUMP to pedal off, and keep holding it all the way down the slope."},
        {"tut_1_2", "Now let go of PUMP on the way up the slope."},
        {"tut_1_3", "In the air, tilt to lean the bike so it lands level with the slope."},
        {"tut_1_4", "Press PUMP again as you come down to dive into the next down slope."},
        {"tut_1_5", "Pumping mastered! Down slopes: hold. Up slopes: let go."},
        {"tut_1_6", "Hold PUMP on the way down!"},
        {"tut_1_7", "Let go of PUMP on the way up!"},
        {"tut_1_8", "Press PUMP to dive into the down slope!"},
        // Spinning.
        {"tut_2_1", "Tap SPIN while you are in the air to turn the bike around."},
        {"tut_2_2", "Challenge: land one 360 off the jump."},
        {"tut_2_3", "Nice 360! Next up: flips."},
        {"tut_2_4", "Tilt back and hold it in the air to flip the bike over backwards."},
        {"tut_2_5", "Challenge: land a backflip off the jump."},
        {"tut_2_6", "Backflip landed! Ride on to the finish."},
        {"tut_2_7", "Spinning done! Spins and flips score in every air."},
        // Simple tricks.
        {"tut_3_1", "Push the trick stick in the air for a trick; each direction is a different one."},
        {"tut_3_2", "Challenge: push the stick up for a table."},
        {"tut_3_3", "Clean table! Now a barspin."},
        {"tut_3_4", "Push the stick left for a barspin. Hold it longer and the bars go round again."},
        {"tut_3_5", "Challenge: one barspin only, not a double."},
        {"tut_3_6", "Barspin landed! Ride on to the finish."},
        {"tut_3_7", "Simple tricks done! Mix them up to keep the score climbing."},
        // Advanced tricks.
        {"tut_4_1", "The trick modifier switches the stick to a second set of harder tricks."},
        {"tut_4_2", "Challenge: modifier on, stick right, for one decade."},
        {"tut_4_3", "Decade done! One more."},
        {"tut_4_4", "With the modifier on, the stick left throws the whole bike round: a bikeflip."},
        {"tut_4_5", "Challenge: modifier on, stick left, for a bikeflip."},
        {"tut_4_6", "Bikeflip landed! Ride on to the finish."},
        {"tut_4_7", "Advanced tricks done! The modifier doubles your trick list."},
        // Grinds and manuals.
        {"tut_5_1", "Land on a rail with your pegs to grind it. Lean to balance."},
        {"tut_5_2", "Challenge: grind the rail with a 50-50."},
        {"tut_5_3", "Smooth grind! The rail is gone; a log takes its place."},
        {"tut_5_4", "Land on the back wheel and lean to hold it for a manual."},
        {"tut_5_5", "Challenge: manual across the log."},
        {"tut_5_6", "Manual held! Ride on to the finish."},
        {"tut_5_7", "Every tutorial done! You are ready for the real lines."},
        {"tut_5_8", "Grinds and manuals done! Finish the other tutorials to complete the set."},
    };
    // Uses find because the map is const and operator[] would need to insert a missing name.
    auto it = words.find(spriteName);
    return it == words.end() ? std::string() : it->second;
}

}  // namespace dirtline
