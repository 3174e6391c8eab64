#pragma once
// The lesson of a trick tutorial ("tutorial_2" to "tutorial_5"), on "Level": before each
// attempt an introduction card and a challenge card; at the end of the jump exactly the
// target trick must have been done, or the bike crashes with the lesson's hint. The first
// success moves the player on to the second section (a checkpoint kept through restarts); a
// track that teaches grinds then manuals swaps its rail for a log between the sections. The
// finish records the tutorial as done.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class tutorialDismissButton;

class trickTutorialController : public engine::Component {
public:
    // Set in the scene.
    std::string sprite1name, sprite2name, sprite3name, sprite4name, sprite5name, sprite6name, sprite7name;
    int32_t trick1id = 0, trick2id = 0;
    std::string trick1crashtext, trick2crashtext;
    bool shouldSwitchLevelObjects = false;
    engine::GameObject* mannypadInGame = nullptr;  // the manual log, when present
    engine::GameObject* railInGame = nullptr;      // the rail, when present
    // The level's own objects to make by name ("tutorial_rail", "tutorial_log").
    std::map<std::string, std::function<engine::GameObject*(engine::Runtime&)>> resources;

    // Found or kept at run time.
    bikeState* bikeState_ = nullptr;
    bikeController* bikeController_ = nullptr;
    UIController* uiController = nullptr;
    engine::GameObject* tutorialText = nullptr;
    tutorialDismissButton* dismissButton = nullptr;  // on "Tutorial Okay Button"
    int32_t nextTutorialImage = 1;  // the next card to show
    bool challengeSet = false;
    bool challengeCompleted = false;
    bool checkpointReached = false;
    int32_t targetTrickID = 0;
    std::string shownSprite;  // the picture on the card now

    static constexpr const char* railResource = "tutorial_rail";
    static constexpr const char* logResource = "tutorial_log";
    static constexpr const char* lastTutorialPicture = "tut_5_8";  // the last tutorial with others still to do

    trickTutorialController();

    void ReportTrick(int32_t trickID);
    void EndOfJump();
    void DisplayTutorialChallenge();
    void DisplayEndOfChallenge(int32_t imageNum);
    void DisplayEndOfTutorial();
    void Reset();

    // The storage key a finished tutorial scene writes ("tutorial_3" gives "Tutorial 3"); empty
    // for any scene that is not a trick tutorial.
    static std::string KeyForScene(const std::string& scene);

private:
    void Start() override;
    void Show(const std::string& sprite);
    engine::GameObject* Create(const char* resource);
    void DestroyRail();
    void DestroyLog();

    TutorialLinks links;
};

}  // namespace dirtline
