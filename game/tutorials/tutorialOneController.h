#pragma once
// The pumping tutorial's lesson, on "Level" of "tutorial_1": shows the lesson's cards in
// order (the volumes along the track decide when), and crashes the bike when the player lets
// go of pump where the lesson says to hold it.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

enum class TutorialMessage : int32_t {
    pump = 0,
    releasePump = 1,
    tiltInAir = 2,
    pumpToDive = 3,
    completeTutorialOne = 4,
    releaseReminder = 5,
    diveReminder = 6,
    pumpReminder = 7,
};

class tutorialOneController : public engine::Component {
public:
    static constexpr const char* tooSoonText = "Too soon! keep holding 'pump'.";

    inputManager* inputManager_ = nullptr;
    bikeState* bikeState_ = nullptr;
    bikeController* bikeController_ = nullptr;
    UIController* uiController = nullptr;
    engine::GameObject* tutorialText = nullptr;  // the card's picture
    std::string shownSprite;                     // the picture on the card now

    bool pressPumpMessageShown = false;
    bool releasePumpMessageShown = false;
    bool shouldBePumping = false;
    int32_t releaseMessagesShown = 0;
    bool allReleaseMessagesShown = false;
    int32_t inAirMessagesShown = 0;
    bool bothInAirMessagesShown = false;
    bool tutorialHasFinished = false;

    tutorialOneController();

    void DisplayTutorialMessage(TutorialMessage messageType);
    void DisplayReleaseMessages();
    void DisplayInAirMessage();
    void ChangeTutorialText(int32_t tutorialType);
    void Reset();

    // The atlas picture of each message; null for a value outside the list.
    static const char* SpriteFor(int32_t tutorialType);

private:
    void Start() override;
    void Update() override;
    TutorialLinks links;
};

}  // namespace dirtline
