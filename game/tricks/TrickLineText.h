#pragma once
// The on-screen words of the line being ridden, its running score with the multiplier, and the
// level score. The score controller drives it: after every change to the line the text is
// composed again, and it fades in when a line begins and out a second after it ends. On
// "UI Root", beside the interface controller; its labels are the objects "trickList1",
// "scoreText" and "levelScore".
#include <string>

#include "engine/core/Engine.h"
#include "game/trick-catalogue/TrickSegment.h"

namespace engine {
class UILabel;
}

namespace dirtline {

class TrickLineText : public engine::Component {
public:
    static constexpr float fadeDuration = 0.1f;  // real seconds of the text's fade in and out
    static constexpr float fadeOutDelay = 1.0f;  // game seconds the text stays after a line ends

    engine::UILabel* trickList = nullptr;
    engine::GameObject* trickListObject = nullptr;
    engine::GameObject* trickList_end = nullptr;
    engine::UILabel* scoreText = nullptr;
    engine::UILabel* levelScore = nullptr;
    float trickMultiplier = 1.0f;
    // The parts of the last composition: the whole text, then the pieces of the segment being
    // filled.
    std::string finalText, currentTrickText, spinText, backflipText, frontflipText, segmentContinutation;
    int numSpins = 0, numBackflips = 0, numFrontflips = 0;
    bool isIphone4 = false;  // small screens: the text is emptied instead of faded

    TrickLineText();

    void SetTrickScore(int score);
    void SetLevelScore(int score);
    void CreateCurrentTrickText(const TrickSegment& currentSegment, const TrickLine& line);
    void TrickTweenIn();
    void TrickTweenOut();
    std::string BackflipText(int num) const;
    std::string FrontflipText(int num) const;
    std::string RepeatingTrickText(int num) const;
    void AddTrickText(const std::string& text);
    void MoveTrickTextOut();
    void setTrickMultiplier(float m) { trickMultiplier = m; }

    void Start() override;

private:
    // Finds the labels by their object names; ones already set are kept.
    void FindLabels();
    engine::Sequence TrickTweenOutWithDelay();
};

}  // namespace dirtline
