#pragma once
// Plays keyframed clips on an object's hierarchy by clip name: play, stop, cross-fade, queued
// cross-fade and blend, with a state per clip (speed, weight, layer, time, wrap mode).
//
// Every frame, after Update and before LateUpdate, the animation system advances the playing
// states and writes the blended local poses of the transforms they animate, so LateUpdate code
// can add to the pose. Layers: the highest layer takes its share of the pose first (all of it
// when its weights add up to 1 or more; weights are normalised within a layer), lower layers
// share what is left, and what no state claims stays at the pose the transform had when it was
// first animated. Transforms that no playing state animates are left alone.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };

class Animation : public Component {
public:
    std::string clip;              // played on Start when playAutomatically is set
    bool playAutomatically = true;

    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    bool HasClip(std::string_view name) const { return FindBase(name) != nullptr; }

    // The state of a clip by name (the clip's own state, not a queued copy); null when unknown.
    AnimationState* State(std::string_view name) const { return FindBase(name); }
    AnimationState* operator[](std::string_view name) const { return FindBase(name); }
    std::vector<AnimationState*> states() const;

    // Plays the clip at full weight, stopping the others of its layer (or all). A clip that is
    // already playing is not rewound. Returns false for an unknown clip.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool Play() { return !clip.empty() && Play(clip); }
    // Stops and rewinds every state (queued copies go).
    void Stop();
    void Stop(std::string_view name);
    // Fades the clip in to weight 1 and the others of its layer (or all) out over fade seconds;
    // faded-out states stop. A clip already playing keeps its time.
    void CrossFade(std::string_view name, float fade = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Makes a fresh copy of the clip's state that starts from its beginning, either at once or
    // when the others of its layer are about to finish, with a cross-fade. The returned state
    // can be changed (speed, ...) until it stops; null for an unknown clip.
    AnimationState* CrossFadeQueued(std::string_view name, float fade = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer) {
        return CrossFadeQueued(name, 0.0f, queue, mode);
    }
    // Moves the clip's weight to targetWeight over fade seconds; other states are not touched.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fade = 0.3f);

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Writes the current pose of the playing states without advancing time.
    void Sample();
    // Advances every playing state by dt seconds of game time, writes the pose, then fires the
    // events passed (each calls its method by name on this object and up its parents, so a
    // component on the player answers clips played on the model below it; events fire on
    // forward play of once, loop and clampForever clips). The animation system calls this
    // once a frame.
    void Step(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Binding {
        std::string path;
        Transform* transform = nullptr;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    AnimationState* FindBase(std::string_view name) const;
    void Bind(AnimationState& state);
    void FadeTo(AnimationState& state, float target, float fade, bool stopWhenFaded);
    void StopState(AnimationState& state);
    void FadeOutOthers(const AnimationState& keep, float fade, PlayMode mode);
    void StartQueued(AnimationState& state);
    void StartReadyQueued();
    bool OthersFinishing(const AnimationState& queued) const;
    void Apply();
    // The pose of one state playing alone, worked out as Apply's sums would, without them.
    void ApplyAlone(const AnimationState& state);
    void RemoveDeadCopies();

    // One transform's share of the pose while Apply sums the layers.
    struct Accumulator {
        glm::vec3 position{0.0f};
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        float positionLeft = 1.0f, rotationLeft = 1.0f;
        bool positionSet = false, rotationSet = false;
        // The layer being summed.
        glm::vec3 layerPosition{0.0f};
        glm::quat layerRotation{0.0f, 0.0f, 0.0f, 0.0f};
        float layerPositionWeight = 0.0f, layerRotationWeight = 0.0f;
        bool inLayer = false;
        bool listed = false;
    };

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Binding> bindings_;
    // The samplers of each clip added, kept with the clip so that its address stays its own.
    struct ClipSamplers {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<CurveSampler> samplers;
    };
    std::vector<std::unique_ptr<ClipSamplers>> clipSamplers_;
    const std::vector<CurveSampler>& SamplersFor(const std::shared_ptr<const AnimationClip>& clip);
    std::map<std::string, int, std::less<>> bindingByPath_;
    // Kept from frame to frame, so that stepping a rig allocates nothing once it has played.
    std::vector<const AnimationEvent*> events_;  // the clips keep their events alive
    std::vector<AnimationState*> active_;
    std::vector<Accumulator> acc_;
    std::vector<int> layerTouched_, touched_;
};

}  // namespace engine
