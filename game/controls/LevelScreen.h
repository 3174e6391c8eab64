#pragma once
// What the in-level buttons bring up on the screen: the trick how-to, the pause panels, the
// tutorial card, and the screen's reset on a restart; with the riding's own messages and crash
// panel. The in-level screen on "UI Root" implements it; the input manager finds it there and
// does nothing where a scene has none.
#include "game/riding/RideScreen.h"

namespace dirtline {

class LevelScreen : public RideScreen {
public:
    virtual bool TopTextVisible() const = 0;
    virtual void TopTextTweenOutNow() = 0;
    virtual void TrickHowToTweenIn() = 0;
    virtual void StopTime() = 0;  // the time scale held at 0 while a panel is up
    virtual void PauseTweenIn() = 0;
    virtual void TutorialPauseTweenIn() = 0;
    virtual void TweenOutMenu() = 0;
    virtual void TweenOutMenuForTutorial() = 0;
    virtual void TutorialTweenOut() = 0;
    virtual void Reset() = 0;

protected:
    LevelScreen() = default;
    LevelScreen(const LevelScreen&) = default;
    LevelScreen& operator=(const LevelScreen&) = default;
    ~LevelScreen() = default;
};

}  // namespace dirtline
