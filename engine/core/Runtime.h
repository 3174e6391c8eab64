#pragma once
// The component runtime: objects, scenes and the frame loop.
//
// One frame:
//  1. scaled time advances by min(real frame time, maximumDeltaTime) x timeScale;
//  2. zero or more fixed steps: FixedUpdate of every enabled component, then the physics step
//     with its trigger and collision notifications;
//  3. Start for components that have not started, then Update;
//  4. sequences waiting for the next frame, scaled or real seconds or a condition resume, and
//     repeated calls that are due run;
//  5. animation sampling, then LateUpdate;
//  6. render, then sequences waiting for the end of the frame resume;
//  7. deferred work: destroyed objects go, a requested scene load happens.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Runtime {
public:
    using SceneBuilder = std::function<void(Runtime&)>;
    using SceneChanged = std::function<void(const std::string& previous, const std::string& next)>;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime the game runs in (the last one created that is still alive).
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // --- Scenes ---
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Takes effect at the end of the frame. An unknown name is logged and ignored.
    bool LoadScene(std::string name);
    // Loads at once (start-up and tests; never from inside a frame).
    bool LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Fires after the old scene is gone and before the new scene's objects are created.
    int SubscribeActiveSceneChanged(SceneChanged callback);
    void UnsubscribeActiveSceneChanged(int id);

    // --- Objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object);  // at the end of the frame (or at once outside a frame)
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> RootObjects() const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    size_t objectCount() const { return objects_.size(); }
    // Rises whenever an object or component comes or goes, is switched on or off, changes
    // parent or declares a message it answers: two walks of the hierarchy that saw the same
    // value saw the same objects and components in the same places. Poses and plain fields
    // are not counted (transforms keep their own versions).
    uint64_t structureVersion() const { return structureVersion_; }

    // While a batch is open, Awake and OnEnable of new components wait until it closes, so a
    // builder can set fields first. Scene builders run inside one.
    void BeginBatch();
    void EndBatch();

    // --- The frame ---
    void Frame(double realDeltaSeconds);
    // Runs frames of a fixed real length (headless runs and tests).
    void RunFrames(int count, double frameSeconds = 1.0 / 60.0);
    bool inFrame() const { return inFrame_; }
    // The fixed steps start over from the present moment: the next frame begins with a fixed
    // step, and the steps fall on the frames that follow the same way whenever this is called
    // (time not yet stepped is dropped). Something that must play out the same whenever it
    // starts (a run of the bike) starts the clock over at its start.
    void RestartFixedStepClock();
    // Scaled seconds since the last fixed step (0 up to one step): how far drawing is between
    // steps. Counted from the last restart of the clock, so it comes out the same, to the bit,
    // in every run started over by RestartFixedStepClock, however late in the game.
    double SecondsSinceFixedStep() const { return clockSinceRestart_ - steppedSinceRestart_; }
    void AddSubsystem(Subsystem* subsystem);
    // The runtime's one instance of an engine service (physics world, renderer, audio, ...),
    // made on first use with T(Runtime&) and called by the frame loop as a subsystem. Services
    // live until the runtime ends, after every object is gone.
    template <class T> T& Service() {
        static_assert(std::is_base_of_v<Subsystem, T>);
        for (auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*service);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        services_.emplace_back(std::type_index(typeid(T)), std::move(made));
        AddSubsystem(&ref);
        return ref;
    }
    template <class T> T* FindService() const {
        for (auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }
    void RemoveSubsystem(Subsystem* subsystem);
    // Asks every service to let go of cached assets (materials, textures, meshes, pictures)
    // that no live object uses. Inside a frame this waits for the frame's deferred work, after
    // the objects destroyed in the frame are gone and before a requested scene is built;
    // outside a frame it happens at once.
    void UnloadUnusedAssets();
    void SetApplicationPaused(bool paused);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Destroys every object, persistent ones too.
    void Shutdown();

private:
    friend class Component;
    friend class GameObject;

    struct SequenceRun {
        Component* owner = nullptr;
        std::string name;
        Sequence::Handle root{};
        bool running = false;
        bool stopped = false;
    };
    struct InvokeRun {
        Component* owner = nullptr;
        std::string method;
        double next = 0.0;
        double interval = 0.0;
        bool repeating = false;
        bool dead = false;
    };

    // Component and object bookkeeping.
    void Register(Component* c);
    void RefreshComponent(Component* c);
    void ObjectActivationChanged(GameObject* object);
    void MarkDestroyed(GameObject* object);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void CollectGarbage();
    void RunStarts();

    // Sequences.
    void StartSequence(Component* owner, std::string name, Sequence sequence);
    void StopSequences(Component* owner, std::string_view name, bool all);
    bool HasSequence(const Component* owner, std::string_view name) const;
    void ResumeSequences(bool endOfFrame);
    bool Ready(const SequenceWait& w, bool endOfFrame) const;
    void Resume(SequenceRun& run);
    void KillSequence(SequenceRun& run);
    void CompactSequences();

    // Invokes.
    void AddInvoke(Component* owner, std::string method, float delay, float interval, bool repeating);
    void CancelInvokes(const Component* owner, std::string_view method, bool all);
    bool HasInvoke(const Component* owner, std::string_view method, bool all) const;
    void RunInvokes();

    void PerformSceneLoad(const std::string& name);
    void ReleaseUnusedAssetsNow();

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::map<int, SceneChanged> sceneChanged_;
    int nextSubscription_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components each frame call goes to, in creation order: those that left the call to
    // the base class are left out when the list is next made.
    struct CallList {
        std::vector<Component*> list;
        bool stale = true;
    };
    CallList fixedCalls_, updateCalls_, lateCalls_;
    void MakeCallList(CallList& calls, uint8_t idleBit);
    void CallListsChanged() { fixedCalls_.stale = updateCalls_.stale = lateCalls_.stale = true; }
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> startQueue_;
    bool startsPending_ = true;  // something happened since the queue was last looked through
    int batchDepth_ = 0;
    bool garbage_ = false;
    uint64_t structureVersion_ = 0;
    void StructureChanged() { ++structureVersion_; }

    std::vector<std::unique_ptr<SequenceRun>> sequences_;
    bool sequencesDirty_ = false;
    std::vector<InvokeRun> invokes_;
    std::vector<Subsystem*> subsystems_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> services_;

    // Engine code that is calling into components right now; while it is non-zero an object
    // destroyed outside a frame waits for the end of the outermost call before it goes.
    struct CallScope {
        Runtime& r;
        explicit CallScope(Runtime& runtime) : r(runtime) { ++r.callDepth_; }
        ~CallScope() { --r.callDepth_; }
    };
    int callDepth_ = 0;
    bool CanCollectNow() const { return !inFrame_ && batchDepth_ == 0 && callDepth_ == 0; }

    double fixedClock_ = 0.0;
    // The fixed-step clock counts from its last restart (at clockBase_): the scaled time since
    // then, and the time its steps have covered. Both are sums of the same frame and step
    // lengths in every run started at a restart, so steps fall alike in each.
    double clockBase_ = 0.0;
    double clockSinceRestart_ = 0.0;
    double steppedSinceRestart_ = 0.0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool unloadAssetsRequested_ = false;
    bool shuttingDown_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
