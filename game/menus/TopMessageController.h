#pragma once
// The hint shown when the high score is tapped: it slides in, stays two seconds and slides
// out. A tap while it shows does nothing. Between showings the hint is not drawn, so it never
// passes over the level list while its panel slides.
#include "engine/core/Engine.h"

namespace engine {
class UITweener;
class UIWidget;
}  // namespace engine

namespace dirtline {

class TopMessageController : public engine::Component {
public:
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kHideSeconds = 0.6f;
    engine::UITweener* tween = nullptr;  // of the child "Enable GC Label"
    engine::UIWidget* label = nullptr;   // the hint itself
    bool textIsVisible = false;

    void ScoreClicked();

private:
    void Awake() override;
    engine::Sequence TweenOut();
};

}  // namespace dirtline
