#pragma once
// The base of the interface's tweens: a factor that runs from 0 to 1 (or back) over a duration
// after a delay, shaped by a method and an optional curve, played once, looped or ping-ponged,
// on real time (the default, so it plays while the game is paused) or on scaled game time.
// A tween runs while it is enabled; enabling it runs it. Finish callbacks fire each time a
// play in either direction completes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenCurve.h"

namespace engine {

class UITweener : public Component {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut };
    enum class Style { Once, Loop, PingPong };
    enum class Direction { Reverse = -1, Forward = 1 };

    Method method = Method::Linear;
    Style style = Style::Once;
    TweenCurve animationCurve;  // applied after the method; empty: unchanged
    float delay = 0.0f;         // seconds before the first play starts (again after ResetToBeginning)
    float duration = 1.0f;
    bool ignoreTimeScale = true;
    int tweenGroup = 0;

    float tweenFactor() const { return factor_; }
    void SetTweenFactor(float f);
    Direction direction() const { return sign_ < 0 ? Direction::Reverse : Direction::Forward; }
    // Plays from the current factor towards 1 (forward) or 0 (reverse).
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Reverses the way it is going: back if it has moved off the start, else forward.
    void Toggle();
    // Puts the target at the start of the way it was last played (from, or to when played in
    // reverse); the delay counts again from the next run.
    void ResetToBeginning();
    // Applies a factor to the target (the curve and method are applied).
    void Sample(float factor, bool isFinished);

    // Finish callbacks. A one-shot callback is removed as it fires; any callback may remove
    // itself or others while they run. A name lets a callback be removed by name.
    int AddOnFinished(std::function<void()> callback, bool oneShot = false, std::string name = {});
    bool RemoveOnFinished(int id);
    bool RemoveOnFinished(std::string_view name);
    bool HasOnFinished(std::string_view name) const;
    void ClearOnFinished() { onFinished_.clear(); }
    int finishCount() const { return finishCount_; }

    void Update() override;

    // Finds or adds a T on the object and sets it to play forward once from its current value
    // over duration, with no curve; the delay and method are left as they were.
    template <class T> static T* BeginTween(GameObject& object, float duration) {
        T* tween = object.GetComponent<T>();
        if (!tween) tween = object.AddComponent<T>();
        tween->started_ = false;
        tween->duration = duration;
        tween->factor_ = 0.0f;
        tween->sign_ = tween->playSign_ = 1.0f;
        tween->style = Style::Once;
        tween->animationCurve = TweenCurve();
        tween->SetEnabled(true);
        return tween;
    }

protected:
    // Applies the shaped value (0 at from, 1 at to) to the target.
    virtual void OnUpdate(float value, bool isFinished) = 0;
    // A Begin with a non-positive duration jumps to the end at once.
    void FinishAtOnceIfInstant();

private:
    struct FinishCallback {
        int id;
        std::string name;
        std::function<void()> fn;
        bool oneShot;
    };
    void Finished();
    bool started_ = false;
    double startTime_ = 0.0;
    float factor_ = 0.0f;
    float sign_ = 1.0f;      // the way the factor moves now (ping-pong flips it)
    float playSign_ = 1.0f;  // the way it was last played
    std::vector<FinishCallback> onFinished_;
    int nextId_ = 1;
    int finishCount_ = 0;
};

}  // namespace engine
