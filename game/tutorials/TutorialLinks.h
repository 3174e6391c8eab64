#pragma once
// What every tutorial volume and controller looks at: the in-level screen on "UI Root", the
// bike's state, controller, input and end-of-level controller on "2. Player", and the lesson
// card's picture "Tutorial Text". Found when the scene starts; each look-up is null-safe so a
// part missing from a scene reads as "nothing happening".
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Collider;
}

namespace dirtline {

class UIController;
class bikeController;
class bikeState;
class inputManager;
class EndOfLevelController;

struct TutorialLinks {
    UIController* ui = nullptr;
    bikeState* state = nullptr;
    bikeController* bike = nullptr;
    inputManager* input = nullptr;
    EndOfLevelController* endOfLevel = nullptr;

    void Find();

    bool Crashed() const;
    bool Finished() const;
    bool Active() const;
    bool OverlayUp() const;
    bool CardVisible() const;
    void MarkCardVisible() const;
    bool PumpHeld() const;
    static bool Paused();

    // The bike's handlebar is what the tutorial volumes react to; wheels, frame and rider pass.
    static bool IsHandlebar(const engine::Collider& other);
    // "Tutorial Text" on the lesson card, searched under "UI Root" whether shown or not.
    static engine::GameObject* FindTutorialText();
    // Crashes the bike for a lesson broken and shows the hint in orange in the top text.
    void CrashWithHint(const std::string& hint) const;
};

// Puts a lesson picture on the card: the atlas sprite on the card's sprite and, where the card
// carries a label, the picture's words.
void ShowTutorialPicture(engine::GameObject* tutorialText, const std::string& spriteName);
// The words of each lesson picture ("tut_1_1" ... "tut_5_8"); empty for an unknown name.
std::string TutorialPictureWords(const std::string& spriteName);

}  // namespace dirtline
