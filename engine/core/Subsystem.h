#pragma once
// A part of the engine that the frame loop calls at fixed points: input before the frame,
// physics in each fixed step, animation sampling before LateUpdate, drawing after it.
namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}
    // One physics step of Time::fixedDeltaTime, after every FixedUpdate of that step.
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}  // after Update and the sequences, before LateUpdate
    virtual void Render() {}
    virtual void EndFrame() {}
    // Called when a scene is about to be unloaded and after a new one has been built.
    virtual void SceneUnloading() {}
    virtual void SceneLoaded() {}
    // Lets go of cached assets that nothing outside the cache holds any more (Runtime's
    // UnloadUnusedAssets); what can be made again is made again when next asked for.
    virtual void ReleaseUnused() {}
};

}  // namespace engine
