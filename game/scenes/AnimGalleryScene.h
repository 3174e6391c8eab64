#pragma once
// "anim-gallery": the player rig on a strip of ground playing every rider clip in turn, the
// way the riding and trick code plays them (the lean scrubbed across its range, the idle bar
// spin blended over the idle, the skid over the lean, each trick's start, middle loops and
// end cross-faded in), with the name of the clip on screen. Each clip's start is logged with
// its frame number, so a screenshot of a chosen pose can be asked for by frame.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Animation;
class UILabel;
}  // namespace engine

namespace dirtline {

class AnimGallery : public engine::Component {
public:
    engine::Animation* animation = nullptr;  // on "riderAndBike"
    engine::UILabel* label = nullptr;
    float pause = 0.4f;                      // seconds between clips
    std::string showing;                     // the clip on screen
    int shown = 0;                           // clips started so far

    // The tricks in the order shown; loopable ones play two middle passes.
    static const std::vector<std::string>& TrickNames();

private:
    void Start() override;
    engine::Sequence Tour();
    engine::Sequence Scrub(float seconds);
    void Show(const std::string& clip);
    void RidingPose();
};

void BuildAnimGalleryScene(engine::Runtime& runtime);

}  // namespace dirtline
