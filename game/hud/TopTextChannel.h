#pragma once
// The top text: the one line near the top of the screen through which every short in-level
// message is shown. One message at a time; what arrives meanwhile waits in the game manager's
// message queue and follows in the order sent, each after its own delay. Its waits run on real
// time, so messages come and go while the game's time scale is 0.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class TopTextChannel {
public:
    explicit TopTextChannel(UIController& ui) : ui_(ui) {}

    // Shows `text` after `d` seconds, or queues it while the line is taken.
    void TweenIn(const std::string& text, float d);
    // Cuts the message short; one still in its delay never shows.
    void TweenOutNow();
    void ClearQueue();
    // Replaces whatever is showing by `text`, at once.
    void Replace(const std::string& text);
    // A taunt after a crash (none in tutorials).
    void Crash();
    void Challenge(int type);
    // Every frame: the next queued message once the line is free and no unlock card is up.
    void ShowNextQueued();
    // Back to idle on a restart: nothing pending, the text at its start marker.
    void ResetNow();
    void PlaceAtStart();

private:
    engine::Sequence TweenTopTextWithDelay(std::string text, float d);
    engine::Sequence TopTextTweenOut(float delay);
    engine::Sequence TopTextTweenOutImmediate();

    UIController& ui_;
};

}  // namespace dirtline
