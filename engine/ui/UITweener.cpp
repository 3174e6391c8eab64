/*
 * Each Update moves a factor by the frame's share of the duration, wraps or reflects it by style,
 * and hands it to Sample, which shapes it and passes it to the subclass's OnUpdate. Two signs are
 * kept: the current way, which ping-pong flips, and the way last played, which ResetToBeginning
 * restores. A Once play that reaches its end disables the tween before its callbacks run, so a
 * callback can start it again.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

void UITweener::SetTweenFactor(float f) { factor_ = Mathf::Clamp01(f); }

void UITweener::Play(bool forward) {
    sign_ = playSign_ = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void UITweener::Toggle() {
    sign_ = playSign_ = factor_ > 0.0f ? -1.0f : 1.0f;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    started_ = false;
    sign_ = playSign_;  // a ping-pong swinging back starts over in the way it was played
    factor_ = sign_ < 0.0f ? 1.0f : 0.0f;
    Sample(factor_, false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float f = Mathf::Clamp01(factor);
    float v = f;
    switch (method) {
        case Method::Linear: break;
        case Method::EaseIn: v = 1.0f - std::sin(0.5f * Mathf::PI * (1.0f - f)); break;
        case Method::EaseOut: v = std::sin(0.5f * Mathf::PI * f); break;
        // Slow at both ends and symmetrical about the middle: 0.25 gives about 0.09, 0.5 stays 0.5
        // and 0.75 gives about 0.91.
        case Method::EaseInOut: v = f - std::sin(2.0f * Mathf::PI * f) / (2.0f * Mathf::PI); break;
    }
    if (!animationCurve.empty()) v = animationCurve.Evaluate(v);
    OnUpdate(v, isFinished);
}

void UITweener::Update() {
    double now = ignoreTimeScale ? Time::realtimeExact : Time::timeExact;
    double delta = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (!started_) {
        started_ = true;
        startTime_ = now + delay;
        // The first update only fixes the start time, so with no delay the starting factor is
        // shown before anything moves.
        delta = 0.0;
    }
    if (now < startTime_) return;
    // If the delay ran out 0.01 s ago in a 0.03 s frame, the factor moves by 0.01 s.
    delta = std::min(delta, now - startTime_);  // only the part of the frame after the delay counts

    // With no positive duration the factor moves a whole unit, so a Once play ends in this step.
    factor_ += duration > 0.0f ? static_cast<float>(sign_ * delta / duration) : sign_;
    if (style == Style::Loop) {
        if (factor_ > 1.0f || factor_ < 0.0f) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        // Overshoot is reflected rather than dropped: 1.25 becomes 0.75 heading back, and -0.25
        // becomes 0.25 heading forward.
        if (factor_ > 1.0f) {
            factor_ = 1.0f - (factor_ - std::floor(factor_));
            sign_ = -sign_;
        } else if (factor_ < 0.0f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            sign_ = -sign_;
        }
    }
    bool done = style == Style::Once && (duration <= 0.0f || (sign_ > 0 && factor_ >= 1.0f) || (sign_ < 0 && factor_ <= 0.0f));
    if (done) {
        factor_ = Mathf::Clamp01(factor_);
        Sample(factor_, true);
        SetEnabled(false);
        Finished();
    } else {
        Sample(factor_, false);
    }
}

void UITweener::FinishAtOnceIfInstant() {
    if (duration > 0.0f) return;
    factor_ = 1.0f;
    Sample(1.0f, true);
    SetEnabled(false);
}

void UITweener::Finished() {
    ++finishCount_;
    auto callbacks = onFinished_;  // callbacks may add and remove callbacks
    for (auto& cb : callbacks) {
        auto it = std::find_if(onFinished_.begin(), onFinished_.end(), [&](const FinishCallback& c) { return c.id == cb.id; });
        if (it == onFinished_.end()) continue;  // removed by an earlier callback
        // Erased before the call, so the function may add itself again; cb is a copy and outlives
        // the erased entry.
        if (cb.oneShot) onFinished_.erase(it);
        if (cb.fn) cb.fn();
    }
}

int UITweener::AddOnFinished(std::function<void()> callback, bool oneShot, std::string name) {
    int id = nextId_++;
    onFinished_.push_back({id, std::move(name), std::move(callback), oneShot});
    return id;
}

bool UITweener::RemoveOnFinished(int id) {
    auto it = std::find_if(onFinished_.begin(), onFinished_.end(), [&](const FinishCallback& c) { return c.id == id; });
    if (it == onFinished_.end()) return false;
    onFinished_.erase(it);
    return true;
}

bool UITweener::RemoveOnFinished(std::string_view name) {
    auto before = onFinished_.size();
    // Callbacks added without a name hold an empty one, so an empty argument must match nothing.
    std::erase_if(onFinished_, [&](const FinishCallback& c) { return !name.empty() && c.name == name; });
    return onFinished_.size() != before;
}

bool UITweener::HasOnFinished(std::string_view name) const {
    return std::any_of(onFinished_.begin(), onFinished_.end(), [&](const FinishCallback& c) { return c.name == name; });
}

}  // namespace engine
