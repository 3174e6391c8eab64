#pragma once
// One clip as an Animation plays it: where it is in time, how fast it runs, how much of the pose
// it owns and on which layer. A queued play makes a copy of the state with its own time and speed.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/CurveSampler.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    std::string name;   // the clip's name in its Animation (a queued copy carries the same name)
    float speed = 1.0f;  // a speed near zero holds the clip where it is while it keeps playing
    float weight = 0.0f;
    int layer = 0;       // higher layers take their share of the pose first
    float time = 0.0f;   // seconds of play, unbounded; the clip wraps it by wrapMode
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;  // Default follows the clip

    float length() const { return clip_->length; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    const AnimationClip& clip() const { return *clip_; }
    WrapMode effectiveWrapMode() const { return wrapMode == WrapMode::Default ? clip_->wrapMode : wrapMode; }
    bool isQueuedCopy() const { return copy_; }
    // Waiting in the queue for the states before it to finish.
    bool isWaitingInQueue() const { return queued_; }
    bool isFading() const { return fading_; }

private:
    friend class Animation;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<int> bindings_;  // binding index per curve of the clip, -1 when the path is missing
    const std::vector<CurveSampler>* samplers_ = nullptr;  // per curve of the clip, shared by its states
    bool distinctBindings_ = false;  // no two curves of the clip animate the same transform
    bool bound_ = false;
    bool fading_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;      // weight per second
    bool stopWhenFaded_ = false;
    bool copy_ = false;
    bool queued_ = false;
    float queueFade_ = 0.0f;
    bool stopAllWhenStarted_ = false;
    bool endsThisStep_ = false;
    bool dead_ = false;          // a copy that has stopped and goes at the end of the step
};

}  // namespace engine
