#pragma once
// The loading scene's one component. Every scene change from the menus and the levels comes
// through here: the loading animation plays, then (once the menu music has finished fading and
// half a second of game time has passed) the game manager's levelToLoad opens, or "Main Menu"
// when it is empty.
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class UITweener;
}

namespace dirtline {

class levelLoader : public engine::Component {
public:
    engine::UITweener* loadingTween = nullptr;  // the loading animation; none: load straight away

    levelLoader();
    void SpinAnimFinished();
    engine::Sequence LoadOrWait();
    void LoadLevel();

    // The scene this loader opened (empty until it has).
    std::string loadedScene;

private:
    void Start() override;
    bool waiting_ = false;
};

}  // namespace dirtline
