/*
 * Plays animation clips on a hierarchy of transforms, with weighted blending, cross-fades, layers
 * and clips queued to follow others. Play, CrossFade, Blend and CrossFadeQueued only change the
 * flags, times and weights of the entries in states_; a transform moves when Step or Sample
 * reaches Apply. Step advances times and fades, starts queued copies that are due, writes the
 * pose, stops clips that ended and sends their events last. States share one table, bindings_,
 * with one entry per animated path, so clips that move the same transform meet in the same slot. A
 * state has to go through Bind before Apply will use it.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Events whose times lie in [from, to) of a forward play, with the end included when the
// clip finishes this step.
void CollectEvents(const AnimationClip& clip, WrapMode mode, float from, float to, bool ends,
                   std::vector<const AnimationEvent*>& out) {
    // The range is half-open so that an event exactly at the end of one step fires in the next
    // step and not in both. A step that does not move forward yields nothing.
    if (clip.events.empty() || to <= from || clip.length <= 0.0f) return;
    if (mode == WrapMode::Loop) {
        float len = clip.length;
        // Looping time keeps growing, so each event is tested once per lap the step touches. With
        // length 2, an event at 0.5 and a step from 1.9 to 2.6, laps 0 and 1 are tried: 0.5 is
        // outside, 2.5 is inside and fires once.
        long first = static_cast<long>(std::floor(from / len));
        long last = static_cast<long>(std::floor(to / len));
        // The cap of 1000 laps bounds the work when a very short clip meets a very long step.
        for (long k = first; k <= last && k - first < 1000; ++k)
            for (const auto& e : clip.events) {
                float t = static_cast<float>(k) * len + e.time;
                if (t >= from && t < to) out.push_back(&e);
            }
        return;
    }
    if (mode == WrapMode::PingPong) return;
    // A clip that ends has no next step to pick up an event placed exactly at its length, so the
    // ends flag lets that one in.
    for (const auto& e : clip.events)
        if (e.time >= from && (e.time < to || (ends && e.time <= clip.length))) out.push_back(&e);
}

}  // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    // Adding a clip under a name already in use swaps the clip in every state of that name, queued
    // copies included. Clearing bound_ makes the next Bind rebuild the curve indices, which belong
    // to the old clip.
    for (auto& s : states_)
        if (s->name == name) {
            s->clip_ = c;
            s->bound_ = false;
        }
    if (!FindBase(name)) states_.push_back(std::make_unique<AnimationState>(name, c));
    SamplersFor(c);  // made with the rig, not in the frame that first plays the clip
    clips_.push_back(std::move(c));
}

// The pointers are borrowed. A base state lives as long as the component, but a queued copy is
// freed once it has stopped.
std::vector<AnimationState*> Animation::states() const {
    std::vector<AnimationState*> out;
    for (auto& s : states_)
        if (!s->dead_) out.push_back(s.get());
    return out;
}

// Copies made by CrossFadeQueued carry the same name as their base, so they are passed over here;
// otherwise Play or CrossFade could pick a copy that is deleted when it stops.
AnimationState* Animation::FindBase(std::string_view name) const {
    for (auto& s : states_)
        if (!s->copy_ && s->name == name) return s.get();
    return nullptr;
}

void Animation::Bind(AnimationState& state) {
    if (state.bound_) return;
    state.bound_ = true;
    state.bindings_.clear();
    state.bindings_.reserve(state.clip().curves.size());
    // Curves, samplers_ and bindings_ run in parallel: index c means the same curve in all three,
    // and Apply relies on it.
    state.samplers_ = &SamplersFor(state.clip_);
    for (const auto& curves : state.clip().curves) {
        // Paths are looked up once for the whole component. Missing ones are remembered too, as
        // -1, so the warning below comes once per path and not once per clip.
        auto found = bindingByPath_.find(curves.path);
        if (found != bindingByPath_.end()) {
            state.bindings_.push_back(found->second);
            continue;
        }
        Transform* t = curves.path.empty() ? &transform() : transform().Find(curves.path);
        int index = -1;
        if (t) {
            index = static_cast<int>(bindings_.size());
            // The local pose read here becomes the rest pose that partial weights fall back on. It
            // is taken when a path is first bound, before this component has written to that
            // transform; reading it again during play would mistake an animated pose for the rest
            // pose.
            bindings_.push_back({curves.path, t, t->localPosition(), t->localRotation()});
        } else {
            LogWarning("clip \"" + state.clip().name + "\" animates \"" + curves.path + "\", which is not below \"" +
                       gameObject().name + "\"");
        }
        bindingByPath_.emplace(curves.path, index);
        state.bindings_.push_back(index);
    }
    // A clip animates a couple of dozen transforms: compared pairwise, with nothing to allocate.
    const std::vector<int>& b = state.bindings_;
    // Two curves of one clip on the same transform must be summed before they are written, which
    // ApplyAlone does not do. Such a clip takes the full path through Apply even when it plays
    // alone.
    state.distinctBindings_ = true;
    for (size_t i = 0; i < b.size() && state.distinctBindings_; ++i)
        for (size_t j = i + 1; j < b.size(); ++j)
            if (b[i] >= 0 && b[i] == b[j]) {
                state.distinctBindings_ = false;
                break;
            }
    // The lists the pose sums use get their room now, not in whichever later frame first blends
    // two states.
    acc_.resize(bindings_.size());
    layerTouched_.reserve(bindings_.size());
    touched_.reserve(bindings_.size());
    active_.reserve(states_.size());
}

const std::vector<CurveSampler>& Animation::SamplersFor(const std::shared_ptr<const AnimationClip>& clip) {
    // Matched by clip identity, not by name. Each entry is its own heap object, so the reference
    // returned, which states keep as a pointer, survives growth of clipSamplers_.
    for (const auto& kept : clipSamplers_)
        if (kept->clip == clip) return kept->samplers;
    auto made = std::make_unique<ClipSamplers>();
    made->clip = clip;
    made->samplers.reserve(clip->curves.size());
    for (const auto& curves : clip->curves) made->samplers.emplace_back(curves);
    clipSamplers_.push_back(std::move(made));
    return clipSamplers_.back()->samplers;
}

// Leaves time alone, so callers that want a rewind set it themselves. A stopped copy is only
// marked dead here, because callers may be looping over states_; RemoveDeadCopies frees it
// afterwards.
void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
    s.endsThisStep_ = false;
    if (s.copy_) s.dead_ = true;
}

void Animation::FadeTo(AnimationState& s, float target, float fade, bool stopWhenFaded) {
    if (fade <= 0.0f || s.weight == target) {
        s.weight = target;
        s.fading_ = false;
        if (stopWhenFaded && target <= 0.0f) StopState(s);
        return;
    }
    // Working the rate out again on every call would spread the remaining distance over the full
    // fade time each frame, and the weight would creep towards the target without arriving.
    if (s.fading_ && s.fadeTarget_ == target) {
        // Asked again for the fade already under way (a cross-fade called every frame): keep its pace.
        s.stopWhenFaded_ = stopWhenFaded;
        return;
    }
    s.fading_ = true;
    s.fadeTarget_ = target;
    // Weight per second: going from 0.25 to 1 with a fade of 0.5 gives 1.5.
    s.fadeRate_ = std::fabs(target - s.weight) / fade;
    s.stopWhenFaded_ = stopWhenFaded;
}

void Animation::FadeOutOthers(const AnimationState& keep, float fade, PlayMode mode) {
    for (auto& s : states_) {
        if (s.get() == &keep || !s->enabled || s->dead_) continue;
        if (mode == PlayMode::StopSameLayer && s->layer != keep.layer) continue;
        FadeTo(*s, 0.0f, fade, true);
    }
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = FindBase(name);
    if (!s) {
        LogWarning("there is no clip called \"" + std::string(name) + "\" to play");
        return false;
    }
    for (auto& other : states_) {
        if (other.get() == s || other->dead_) continue;
        if (mode == PlayMode::StopSameLayer && other->layer != s->layer) continue;
        if (other->enabled) {
            StopState(*other);
            other->time = 0.0f;
        }
    }
    // A clip that is already playing is not rewound; it carries on from its time, at full weight
    // and with its fade cancelled.
    if (!s->enabled) s->time = 0.0f;
    s->enabled = true;
    s->weight = 1.0f;
    s->fading_ = false;
    s->stopWhenFaded_ = false;
    RemoveDeadCopies();
    return true;
}

void Animation::Stop() {
    // This also drops copies still waiting in the queue, since StopState marks every copy dead.
    // Transforms keep the last pose written and do not return to rest.
    for (auto& s : states_) {
        StopState(*s);
        s->time = 0.0f;
        if (s->copy_) s->dead_ = true;
    }
    RemoveDeadCopies();
}

void Animation::Stop(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) {
            StopState(*s);
            s->time = 0.0f;
            if (s->copy_) s->dead_ = true;
        }
    RemoveDeadCopies();
}

void Animation::CrossFade(std::string_view name, float fade, PlayMode mode) {
    AnimationState* s = FindBase(name);
    if (!s) {
        LogWarning("there is no clip called \"" + std::string(name) + "\" to cross-fade to");
        return;
    }
    // A state still fading out keeps its present weight and turns round from there, so the pose
    // does not jump.
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    FadeTo(*s, 1.0f, fade, false);
    FadeOutOthers(*s, fade, mode);
    RemoveDeadCopies();
}

void Animation::Blend(std::string_view name, float targetWeight, float fade) {
    AnimationState* s = FindBase(name);
    if (!s) {
        LogWarning("there is no clip called \"" + std::string(name) + "\" to blend");
        return;
    }
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    // Other states are left as they are, and reaching weight 0 does not stop this one: it stays
    // enabled and its time runs on, though it adds no pose and sends no events.
    FadeTo(*s, targetWeight, fade, false);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fade, QueueMode queue, PlayMode mode) {
    AnimationState* base = FindBase(name);
    if (!base) {
        LogWarning("there is no clip called \"" + std::string(name) + "\" to queue");
        return nullptr;
    }
    // A separate state lets a clip be queued behind itself, with the old run fading out while the
    // new one fades in from time 0. The pointer returned is good only until the copy stops.
    auto copy = std::make_unique<AnimationState>(base->name, base->clip_);
    copy->speed = base->speed;
    copy->layer = base->layer;
    copy->wrapMode = base->wrapMode;
    copy->copy_ = true;
    copy->queueFade_ = fade;
    copy->stopAllWhenStarted_ = mode == PlayMode::StopAll;
    AnimationState* raw = copy.get();
    states_.push_back(std::move(copy));
    if (queue == QueueMode::PlayNow || OthersFinishing(*raw)) StartQueued(*raw);
    else raw->queued_ = true;
    RemoveDeadCopies();
    return raw;
}

void Animation::StartQueued(AnimationState& s) {
    s.queued_ = false;
    s.enabled = true;
    s.time = 0.0f;
    s.weight = 0.0f;
    FadeTo(s, 1.0f, s.queueFade_, false);
    FadeOutOthers(s, s.queueFade_, s.stopAllWhenStarted_ ? PlayMode::StopAll : PlayMode::StopSameLayer);
}

bool Animation::OthersFinishing(const AnimationState& q) const {
    for (auto& s : states_) {
        if (s.get() == &q || !s->enabled || s->dead_ || s->queued_) continue;
        if (!q.stopAllWhenStarted_ && s->layer != q.layer) continue;
        // Without this, a looping clip that is already fading out would hold the queue back until
        // its weight reached 0.
        if (s->fading_ && s->fadeTarget_ <= 0.0f && s->stopWhenFaded_) continue;  // on its way out
        WrapMode mode = s->effectiveWrapMode();
        if (mode == WrapMode::Loop || mode == WrapMode::PingPong) return false;
        if (s->speed <= 0.0f) return false;
        // Real seconds left, so that the cross-fade overlaps the tail of the old clip. Length 2,
        // time 1.8 and speed 1 leave 0.2, which is within a fade of 0.3, so the queued clip may
        // start; with a fade of 0.1 it waits.
        float remaining = (s->length() - s->time) / s->speed;
        if (remaining > q.queueFade_) return false;
    }
    return true;
}

void Animation::StartReadyQueued() {
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        // A copy started here is enabled at once, so copies later in the list count it among the
        // clips they wait for.
        if (s.queued_ && !s.dead_ && OthersFinishing(s)) StartQueued(s);
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s->enabled && !s->dead_ && s->name == name) return true;
    return false;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled && !s->dead_) return true;
    return false;
}

void Animation::Step(float dt) {
    std::vector<const AnimationEvent*>& events = events_;
    events.clear();
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        s.endsThisStep_ = false;
        if (!s.enabled || s.dead_) continue;
        Bind(s);
        float previous = s.time;
        s.time += dt * s.speed;
        if (s.fading_) {
            s.weight = Mathf::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
            if (s.weight == s.fadeTarget_) {
                s.fading_ = false;
                if (s.stopWhenFaded_ && s.fadeTarget_ <= 0.0f) {
                    StopState(s);
                    continue;
                }
            }
        }
        WrapMode mode = s.effectiveWrapMode();
        if (mode == WrapMode::Once && s.length() > 0.0f)
            s.endsThisStep_ = (s.speed > 0.0f && s.time >= s.length()) || (s.speed < 0.0f && s.time <= 0.0f);
        // The previous and new times are unwrapped, as CollectEvents expects. Silent states and
        // reverse play send no events.
        if (s.weight > 0.0f && s.speed > 0.0f) CollectEvents(s.clip(), mode, previous, s.time, s.endsThisStep_, events);
    }
    // Runs after all times have advanced, so the check sees this step's values, and before Apply,
    // so that weights changed by a fade of zero length count in this pose.
    StartReadyQueued();
    Apply();
    // Stopping waits until after Apply, which skips disabled states; done earlier, the last pose
    // of a clip would not be written.
    for (auto& s : states_)
        if (s->endsThisStep_) {
            StopState(*s);
            s->time = 0.0f;
        }
    RemoveDeadCopies();
    // By index: an answer may play clips, but it never steps this animation again meanwhile.
    for (size_t e = 0; e < events.size(); ++e) {
        const AnimationEvent& event = *events[e];
        gameObject().SendMessageUpwards(event.functionName, event.argument, SendMessageOptions::DontRequireReceiver);
    }
}

// Writes the pose for the current times and weights without advancing anything or sending events.
void Animation::Sample() {
    for (auto& s : states_)
        if (s->enabled && !s->dead_) Bind(*s);
    Apply();
}

void Animation::Apply() {
    std::vector<AnimationState*>& active = active_;
    active.clear();
    // A copy that StartReadyQueued has just started is not bound yet, so it first takes part in
    // the next step.
    for (auto& s : states_)
        if (s->enabled && !s->dead_ && s->weight > 0.0f && s->bound_) active.push_back(s.get());
    if (active.empty()) return;
    if (active.size() == 1 && active[0]->distinctBindings_) {
        ApplyAlone(*active[0]);
        return;
    }
    // Highest layer first, states of a layer in their order (a rig plays a handful: an
    // insertion sort, which unlike std::stable_sort needs no buffer).
    for (size_t k = 1; k < active.size(); ++k)
        for (size_t j = k; j > 0 && active[j - 1]->layer < active[j]->layer; --j) std::swap(active[j - 1], active[j]);

    std::vector<Accumulator>& acc = acc_;  // every entry is fresh here; those used are reset at the end
    if (acc.size() != bindings_.size()) acc.assign(bindings_.size(), Accumulator{});
    std::vector<int>& layerTouched = layerTouched_;
    std::vector<int>& touched = touched_;
    layerTouched.clear();
    touched.clear();
    auto aligned = [](const glm::quat& reference, glm::quat q) {
        // q and -q are the same rotation, but summed with opposite signs they cancel out. Flipping
        // to the side of the reference keeps the weighted sum meaningful.
        return glm::dot(reference, q) < 0.0f ? -q : q;
    };

    size_t i = 0;
    while (i < active.size()) {
        int layer = active[i]->layer;
        for (; i < active.size() && active[i]->layer == layer; ++i) {
            const AnimationState& s = *active[i];
            const AnimationClip& clip = s.clip();
            float t = clip.WrapTime(s.time, s.effectiveWrapMode());
            for (size_t c = 0; c < clip.curves.size(); ++c) {
                int b = s.bindings_[c];
                if (b < 0) continue;
                AnimationClip::Pose pose = (*s.samplers_)[c].Sample(clip.curves[c], t);
                Accumulator& a = acc[static_cast<size_t>(b)];
                if (!a.inLayer) {
                    a.inLayer = true;
                    layerTouched.push_back(b);
                }
                // Position and rotation keep separate weights because a curve may supply only one
                // of them, and the other must not be diluted.
                if (pose.position) {
                    a.layerPosition += s.weight * *pose.position;
                    a.layerPositionWeight += s.weight;
                }
                if (pose.rotation) {
                    glm::quat q = a.layerRotationWeight > 0.0f ? aligned(a.layerRotation, *pose.rotation) : *pose.rotation;
                    a.layerRotation += q * s.weight;
                    a.layerRotationWeight += s.weight;
                }
            }
        }
        // Fold the layer in: weights normalised within it, its share taken from what is left.
        for (int b : layerTouched) {
            Accumulator& a = acc[static_cast<size_t>(b)];
            if (!a.listed) {
                a.listed = true;
                touched.push_back(b);
            }
            if (a.layerPositionWeight > 0.0f && a.positionLeft > 0.0f) {
                // Higher layers claim first and lower ones share the rest. A top layer of weight
                // 0.6 takes 0.6 and leaves 0.4; a layer below of weight 0.5 takes 0.2, and the
                // last 0.2 comes from the rest pose. Layer weights above 1 in total count as 1.
                float share = a.positionLeft * std::min(a.layerPositionWeight, 1.0f);
                a.position += a.layerPosition / a.layerPositionWeight * share;
                a.positionLeft -= share;
                a.positionSet = true;
            }
            if (a.layerRotationWeight > 0.0f && a.rotationLeft > 0.0f) {
                glm::quat q = glm::normalize(a.layerRotation);
                if (a.rotationSet) q = aligned(a.rotation, q);
                float share = a.rotationLeft * std::min(a.layerRotationWeight, 1.0f);
                a.rotation += q * share;
                a.rotationLeft -= share;
                a.rotationSet = true;
            }
            a.layerPosition = glm::vec3(0.0f);
            // All four components are zero, not the identity rotation, which would pull the next
            // layer's sum towards no rotation.
            a.layerRotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
            a.layerPositionWeight = a.layerRotationWeight = 0.0f;
            a.inLayer = false;
        }
        layerTouched.clear();
    }

    // What no layer claimed stays at the rest pose.
    for (int b : touched) {
        Accumulator& a = acc[static_cast<size_t>(b)];
        Binding& binding = bindings_[static_cast<size_t>(b)];
        if (a.positionSet) {
            if (a.positionLeft > 0.0f) a.position += binding.restPosition * a.positionLeft;
            binding.transform->SetLocalPosition(a.position);
        }
        if (a.rotationSet) {
            if (a.rotationLeft > 0.0f) a.rotation += aligned(a.rotation, binding.restRotation) * a.rotationLeft;
            binding.transform->SetLocalRotation(glm::normalize(a.rotation));
        }
        a = Accumulator{};
    }
}

void Animation::ApplyAlone(const AnimationState& s) {
    // Apply's arithmetic for one state, step for step (sums start from zero, so a negative
    // zero comes out as Apply gives it), with no other state to share the pose.
    const AnimationClip& clip = s.clip();
    const float t = clip.WrapTime(s.time, s.effectiveWrapMode());
    const float w = s.weight;
    const float share = 1.0f * std::min(w, 1.0f);
    const float left = 1.0f - share;
    for (size_t c = 0; c < clip.curves.size(); ++c) {
        const int b = s.bindings_[c];
        if (b < 0) continue;
        const AnimationClip::Pose pose = (*s.samplers_)[c].Sample(clip.curves[c], t);
        Binding& binding = bindings_[static_cast<size_t>(b)];
        if (pose.position) {
            glm::vec3 layer = glm::vec3(0.0f);
            layer += w * *pose.position;
            glm::vec3 p = glm::vec3(0.0f);
            // The weight cannot be zero here because Apply lets only positive weights through.
            // Multiplying by w and dividing again looks redundant, but keeps the rounding equal to
            // Apply's, so the pose does not shift when a second state joins or leaves.
            p += layer / w * share;
            if (left > 0.0f) p += binding.restPosition * left;
            binding.transform->SetLocalPosition(p);
        }
        if (pose.rotation) {
            glm::quat layer(0.0f, 0.0f, 0.0f, 0.0f);
            layer += *pose.rotation * w;
            glm::quat q(0.0f, 0.0f, 0.0f, 0.0f);
            q += glm::normalize(layer) * share;
            if (left > 0.0f) {
                const glm::quat rest = glm::dot(q, binding.restRotation) < 0.0f ? -binding.restRotation : binding.restRotation;
                q += rest * left;
            }
            binding.transform->SetLocalRotation(glm::normalize(q));
        }
    }
}

void Animation::RemoveDeadCopies() {
    // Frees the states, so it must not be called while looping over states_ or while a pointer to
    // a stopped copy is still needed.
    states_.erase(std::remove_if(states_.begin(), states_.end(), [](auto& s) { return s->copy_ && s->dead_; }),
                  states_.end());
}

void Animation::Start() {
    // Does nothing if something is already playing, so a clip chosen before Start is not replaced
    // by the default.
    if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::OnEnable() {
    runtime().Service<AnimationSystem>().Add(this);
}

void Animation::OnDisable() {
    if (auto* system = runtime().FindService<AnimationSystem>()) system->Remove(this);
}

void Animation::OnDestroy() {
    // The system was given a raw pointer in OnEnable, so this component must be taken out before
    // it goes away.
    if (auto* system = runtime().FindService<AnimationSystem>()) system->Remove(this);
}

}  // namespace engine
