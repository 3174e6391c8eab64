#pragma once
// What the riding shows the player: the one top-text channel for short messages, the boost
// and racer call-outs, and the crash panel. The in-level screen on "UI Root" implements it;
// where a scene has none, the riding shows nothing.
#include <string>

namespace dirtline {

class RideScreen {
public:
    virtual bool OverlayActive() const = 0;  // a panel covers play
    virtual void TopTextTweenIn(const std::string& text, float d) = 0;
    virtual void BoostRacerTweenIn(const std::string& text) = 0;
    virtual void ClearMessageQueue() = 0;
    virtual void CrashMessage() = 0;
    virtual void CrashTweenIn() = 0;

protected:
    RideScreen() = default;
    RideScreen(const RideScreen&) = default;
    RideScreen& operator=(const RideScreen&) = default;
    ~RideScreen() = default;
};

}  // namespace dirtline
