/*
 * Drives components from creation to destruction and runs the frame that calls them. Register
 * queues a new component, and RefreshComponent then decides from its flags whether Awake, OnEnable
 * or OnDisable is due. Frame advances the clocks and hands control in a fixed order to starts,
 * fixed steps, updates, invokes, sequences and subsystems. Destruction has two stages: marking
 * takes effect at once, while CollectGarbage makes the last callbacks and frees memory at a point
 * where that is allowed. Component code can call back into the runtime, so many loops here go by
 * index or over a copy, and state flags change before the call they describe.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
// Defined in Sequence.cpp. ResumeSequences sets it around the end-of-frame pass, so that waits
// begun in that pass can be told apart.
void SetEndOfFramePhase(bool on);
}

namespace {
Runtime*& CurrentSlot() {
    static Runtime* current = nullptr;
    return current;
}
// Slack in seconds for comparing clock sums: repeated addition of doubles can land a hair short of
// a deadline, which would otherwise delay a step or wait by a whole frame.
constexpr double kClockEpsilon = 1e-9;
}  // namespace

Runtime::Runtime() {
    // Runtimes nest like a stack through previous_, so they must be destroyed in the reverse order
    // of their creation.
    previous_ = CurrentSlot();
    CurrentSlot() = this;
    Time::Reset();
}

Runtime::~Runtime() {
    // Objects go first, while the services still exist for OnDisable and OnDestroy to use. The
    // list of plain subsystem pointers is emptied before the services it points to are freed.
    Shutdown();
    subsystems_.clear();
    while (!services_.empty()) services_.pop_back();  // last made, first gone
    CurrentSlot() = previous_;
}

// Needs a live runtime, since the slot is dereferenced unchecked; CurrentOrNull is for callers
// that may run without one.
Runtime& Runtime::Current() { return *CurrentSlot(); }
Runtime* Runtime::CurrentOrNull() { return CurrentSlot(); }

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Runtime::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

// True means accepted, not loaded. Inside a frame only the name is kept, so of two requests in one
// frame the later one wins; outside a frame the load happens before this returns.
bool Runtime::LoadScene(std::string name) {
    if (!HasScene(name)) {
        Log::Error("SceneManager", "cannot load scene \"" + name + "\": no scene of that name is registered");
        return false;
    }
    if (!inFrame_) return LoadSceneNow(name);
    pendingScene_ = std::move(name);
    return true;
}

bool Runtime::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("SceneManager", "cannot load scene \"" + name + "\": no scene of that name is registered");
        return false;
    }
    PerformSceneLoad(name);
    return true;
}

// Ids start at 1 and are not reused, so an old id cannot remove a newer subscription.
int Runtime::SubscribeActiveSceneChanged(SceneChanged callback) {
    int id = nextSubscription_++;
    sceneChanged_[id] = std::move(callback);
    return id;
}

void Runtime::UnsubscribeActiveSceneChanged(int id) { sceneChanged_.erase(id); }

void Runtime::PerformSceneLoad(const std::string& name) {
    auto builder = scenes_.find(name)->second;  // copy: a builder may register scenes
    for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->SceneUnloading();
    // Looking at roots is enough: MarkDestroyed goes down to the children, and DontDestroyOnLoad
    // puts its flag on the root.
    for (auto& o : objects_)
        if (!o->transform_.parent() && !o->persistent_) MarkDestroyed(o.get());
    // Called directly because CanCollectNow refuses during a frame, which is when deferred loads
    // run. The old scene must be gone before listeners hear of the change.
    CollectGarbage();
    std::string previous = activeScene_;
    activeScene_ = name;
    // Listeners may subscribe or unsubscribe while being called. The copy keeps the loop valid,
    // the count check skips those removed meanwhile, and new ones first hear of the next change.
    auto listeners = sceneChanged_;
    for (auto& [id, cb] : listeners)
        if (sceneChanged_.count(id)) cb(previous, activeScene_);
    BeginBatch();
    builder(*this);
    EndBatch();
    for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->SceneLoaded();
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    // The runtime owns the object. The returned pointer survives growth of the vector, which moves
    // only the owning pointers, and stays good until the object is collected.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) o->transform_.SetParent(parent, false);
    return o;
}

// Null and repeated calls are ignored. The object is marked at once, so Find no longer returns it,
// even when its memory stays until a later collection.
void Runtime::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    MarkDestroyed(object);
    if (CanCollectNow()) CollectGarbage();
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    component->gameObject_->ComponentsChanged();
    // Sequences and invokes stop now, but OnDisable and OnDestroy wait for CollectGarbage.
    StopSequences(component, {}, true);
    CancelInvokes(component, {}, true);
    garbage_ = true;
    if (CanCollectNow()) CollectGarbage();
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scene loads test the flag on roots alone, so marking the root keeps the whole tree, siblings
    // of this object included.
    object->transform_.root().gameObject().persistent_ = true;
}

// For "/A/B/C" the leading slash is dropped, first is "A" and rest is "B/C". Objects named "A" are
// tried in creation order, and one without an active "B/C" below it does not end the search.
GameObject* Runtime::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy_ || o->name != first) continue;
        if (rest.empty()) return o.get();
        if (Transform* t = o->transform_.Find(rest))
            if (t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) out.push_back(o.get());
    return out;
}

void Runtime::BeginBatch() { ++batchDepth_; }

void Runtime::EndBatch() {
    // Inner batches only count down; the outermost one does the waking.
    if (batchDepth_ > 1) {
        --batchDepth_;
        return;
    }
    // Awake and OnEnable in creation order; components created by these calls join the list.
    // The batch stays open meanwhile, so an object destroyed by an Awake goes only afterwards.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) pendingAwake_[i]->awaitingAwake_ = false;
    for (size_t i = 0; i < pendingAwake_.size(); ++i) RefreshComponent(pendingAwake_[i]);
    pendingAwake_.clear();
    batchDepth_ = 0;
    if (CanCollectNow()) CollectGarbage();
}

// Outside a batch, Awake and OnEnable can run before this returns, so fields set afterwards come
// too late for them. Start waits in the queue for RunStarts either way.
void Runtime::Register(Component* c) {
    components_.push_back(c);
    CallListsChanged();
    startsPending_ = true;
    startQueue_.push_back(c);
    if (batchDepth_ > 0) {
        c->awaitingAwake_ = true;
        pendingAwake_.push_back(c);
    } else {
        RefreshComponent(c);
    }
}

// Brings a component into line with its flags and may be called at any number of changes: awoken_
// lets Awake run once, and enabledCalled_ makes OnEnable and OnDisable alternate. Each flag is set
// before its callback, so a nested refresh does not repeat the call.
void Runtime::RefreshComponent(Component* c) {
    StructureChanged();
    startsPending_ = true;
    if (c->destroyed_ || c->awaitingAwake_) return;
    // Keeps a Destroy made by these callbacks outside a frame from freeing the component while its
    // own method is still running.
    CallScope scope(*this);
    GameObject& go = *c->gameObject_;
    // Awake is put off until the object is first active. Only a component that had OnEnable gets
    // the matching OnDisable.
    if (!go.activeInHierarchy_ || go.destroyed_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed its own component or object; OnEnable must not follow then.
        if (c->destroyed_ || go.destroyed_) return;
    }
    // Read after Awake, which may have switched either one. A disabled component on an active
    // object thus gets Awake but no OnEnable.
    bool should = c->enabled_ && go.activeInHierarchy_;
    if (should && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    } else if (!should && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void Runtime::ObjectActivationChanged(GameObject* object) {
    StructureChanged();
    // The subtree is gathered before any callback runs, because OnEnable and OnDisable may change
    // the hierarchy being walked.
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform_.children()) subtree.push_back(&child->gameObject());
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            RefreshComponent(c);
            // Deactivation ends sequences for good, and activating the object again does not
            // resume them. Invokes are left running.
            if (!o->activeInHierarchy_) StopSequences(c, {}, true);
        }
    }
}

// Marks the object and everything below it without making any OnDisable or OnDestroy call; those
// come from CollectGarbage. The early return also ends the recursion at branches marked before.
void Runtime::MarkDestroyed(GameObject* object) {
    if (object->destroyed_) return;
    object->destroyed_ = true;
    garbage_ = true;
    object->ComponentsChanged();
    for (auto& c : object->components_) {
        c->destroyed_ = true;
        StopSequences(c.get(), {}, true);
        CancelInvokes(c.get(), {}, true);
    }
    for (Transform* child : object->transform_.children()) MarkDestroyed(&child->gameObject());
}

void Runtime::CollectGarbage() {
    while (garbage_) {
        garbage_ = false;
        std::vector<Component*> dying;
        for (Component* c : components_)
            if (c->destroyed_) dying.push_back(c);
        // All OnDisable calls of a round come before its first OnDestroy. The flags restrict each
        // call to components that had the matching OnEnable or Awake.
        for (Component* c : dying)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        for (Component* c : dying)
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        if (garbage_) continue;  // the callbacks destroyed more; collect them too

        auto isDying = [](Component* c) { return c->destroyed_; };
        // The lists hold plain pointers and the test reads destroyed_ through them, so they are
        // purged before the components are freed below.
        components_.erase(std::remove_if(components_.begin(), components_.end(), isDying), components_.end());
        CallListsChanged();
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), isDying), startQueue_.end());
        pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), isDying), pendingAwake_.end());
        // A callback may have added an invoke after the first cancelling. Marking it dead keeps
        // RunInvokes from reading an owner that no longer exists.
        for (Component* c : dying) {
            StopSequences(c, {}, true);
            CancelInvokes(c, {}, true);
        }
        CompactSequences();

        // Drops single components destroyed on living objects as well as those of dying objects.
        for (auto& o : objects_) {
            auto& cs = o->components_;
            cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
        }
        for (auto& o : objects_)
            if (o->destroyed_ && o->transform_.parent() && !o->transform_.parent()->gameObject().destroyed_)
                o->transform_.parent()->DetachChild(&o->transform_);
        // Links among the dying are cut first, so that no transform still points to another while
        // the objects are freed one by one.
        for (auto& o : objects_)
            if (o->destroyed_) {
                o->transform_.parent_ = nullptr;
                o->transform_.children_.clear();
            }
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                       objects_.end());
        StructureChanged();
    }
}

void Runtime::Shutdown() {
    if (shuttingDown_) return;
    // Guards against a component callback calling Shutdown again during the collection below. It
    // is lowered at the end, so a later call, such as the destructor's, runs normally.
    shuttingDown_ = true;
    for (auto& o : objects_)
        if (!o->transform_.parent()) MarkDestroyed(o.get());
    CollectGarbage();
    // A coroutine handle does not free its frame by itself, so each remaining one is destroyed by
    // hand, before the objects its locals may refer to.
    for (auto& run : sequences_)
        if (run->root) run->root.destroy();
    sequences_.clear();
    invokes_.clear();
    objects_.clear();
    components_.clear();
    CallListsChanged();
    shuttingDown_ = false;
}

// ---------------------------------------------------------------- frame

void Runtime::AddSubsystem(Subsystem* s) {
    // Adding a subsystem twice has no effect, so it is not called twice per phase. Calls go in the
    // order of adding.
    if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end()) subsystems_.push_back(s);
}

// The frame calls subsystems by index: a service made during one of those calls joins the
// list (and is called from then on) without breaking the loop.
void Runtime::RemoveSubsystem(Subsystem* s) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

void Runtime::RunStarts() {
    // Components waiting on an inactive object stay in the queue; look again only once
    // something that could let one start has happened (a new component, an Awake, an enable
    // or activation change), including during this pass.
    if (startQueue_.empty() || !startsPending_) return;
    // Lowered before the pass, so a change made by a Start raises it again and the next RunStarts
    // looks at components this pass had already gone by.
    startsPending_ = false;
    // Components created by a Start are started in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->started_) continue;
        if (c->destroyed_ || c->awaitingAwake_ || !c->awoken_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_)
            continue;
        c->started_ = true;
        // The slot is emptied, not erased, because the loop is still walking the queue and Start
        // may append to it.
        startQueue_[i] = nullptr;
        c->Start();
    }
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return c == nullptr || c->started_; }),
                      startQueue_.end());
}

// Keeps creation order and leaves out components whose idle bit is set. Disabled or inactive ones
// stay in, since the dispatch tests that at each call and switching them needs no new list.
void Runtime::MakeCallList(CallList& calls, uint8_t idleBit) {
    calls.list.clear();
    for (Component* c : components_)
        if (!(c->idle_ & idleBit)) calls.list.push_back(c);
    calls.stale = false;
}

// Components made during the pass wait for the next one, as do those the list does not hold yet.
#define DIRTLINE_DISPATCH(method, calls)                                                               \
    if (calls.stale) MakeCallList(calls, Component::kIdle##method);                                    \
    for (size_t i = 0, n = calls.list.size(); i < n; ++i) {                                            \
        Component* c = calls.list[i];                                                                  \
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_) {       \
            c->method();                                                                               \
            if (c->idle_ & Component::kIdle##method) calls.stale = true;                               \
        }                                                                                              \
    }

void Runtime::Frame(double realDt) {
    inFrame_ = true;
    if (realDt < 0.0) realDt = 0.0;
    Time::unscaledDeltaTime = static_cast<float>(realDt);
    // Clocks are summed as doubles and the floats derived from them, so float rounding does not
    // build up over a long run.
    Time::realtimeExact += realDt;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeExact);
    Time::unscaledTime = Time::realtimeSinceStartup;
    // A negative timeScale counts as zero: scaled time can stand still but not run backwards.
    double scale = std::max(0.0f, Time::timeScale);
    // The cap applies before the scale: with a real frame of 1.0 s, a maximum of 0.25 and a scale
    // of 2, dt is 0.5.
    double dt = std::min(realDt, static_cast<double>(Time::maximumDeltaTime)) * scale;
    Time::timeExact += dt;
    Time::time = static_cast<float>(Time::timeExact);
    Time::deltaTime = static_cast<float>(dt);
    ++Time::frameCount;

    for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->BeginFrame();
    // Components made since the last frame start here, ahead of their first FixedUpdate. The
    // second call, after the fixed steps, catches those made during them.
    RunStarts();

    const double fixedDt = Time::fixedDeltaTime;
    clockSinceRestart_ += dt;
    // With steps of 0.02 and frames of 0.05, the first frame steps to 0.02 and 0.04 and leaves
    // 0.01 over; the second steps to 0.06, 0.08 and 0.10. A step length of zero or less runs no
    // steps instead of looping forever.
    while (fixedDt > 0.0 && steppedSinceRestart_ + fixedDt <= clockSinceRestart_ + kClockEpsilon) {
        steppedSinceRestart_ += fixedDt;
        fixedClock_ = clockBase_ + steppedSinceRestart_;
        Time::inFixedTimeStep = true;
        // During a step deltaTime and time hold the step's values, so code reading them works in
        // FixedUpdate too. The frame's own values are put back after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::time = static_cast<float>(fixedClock_);
        Time::fixedTime = Time::time;
        DIRTLINE_DISPATCH(FixedUpdate, fixedCalls_)
        for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->FixedStep(Time::fixedDeltaTime);
        Time::inFixedTimeStep = false;
    }
    Time::deltaTime = static_cast<float>(dt);
    Time::time = static_cast<float>(Time::timeExact);

    RunStarts();
    DIRTLINE_DISPATCH(Update, updateCalls_)
    RunInvokes();
    ResumeSequences(false);
    for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->AfterUpdate();
    DIRTLINE_DISPATCH(LateUpdate, lateCalls_)
    for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->Render();
    ResumeSequences(true);

    CollectGarbage();
    if (unloadAssetsRequested_) ReleaseUnusedAssetsNow();
    if (!pendingScene_.empty()) {
        // Taken out before the load: a LoadScene made by the builder or a listener is stored
        // afresh and happens at the end of the next frame.
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        PerformSceneLoad(next);
    }
    for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->EndFrame();
    inFrame_ = false;
}

#undef DIRTLINE_DISPATCH

// At timeExact 10 with steps of 0.02, the base becomes 9.98 with 0.02 already due. A next frame of
// 0.016 makes that 0.036, so one step runs, at time 10, and 0.016 is left over.
void Runtime::RestartFixedStepClock() {
    // One step is due at once: the next frame begins with it.
    clockBase_ = Time::timeExact - Time::fixedDeltaTime;
    clockSinceRestart_ = Time::fixedDeltaTime;
    steppedSinceRestart_ = 0.0;
    fixedClock_ = clockBase_;
}

void Runtime::UnloadUnusedAssets() {
    // Several requests within one frame lead to a single release.
    unloadAssetsRequested_ = true;
    if (CanCollectNow()) ReleaseUnusedAssetsNow();
}

void Runtime::ReleaseUnusedAssetsNow() {
    unloadAssetsRequested_ = false;
    for (size_t k = 0; k < subsystems_.size(); ++k) subsystems_[k]->ReleaseUnused();
}

void Runtime::RunFrames(int count, double frameSeconds) {
    // Quit lets the current frame finish; it only keeps the next from starting.
    for (int i = 0; i < count && !quitRequested_; ++i) Frame(frameSeconds);
}

// Disabled components are told too; only destroyed ones and those on inactive objects are left
// out.
void Runtime::SetApplicationPaused(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->destroyed_ && c->gameObject_->activeInHierarchy_) c->OnApplicationPause(paused);
    }
}

// ---------------------------------------------------------------- sequences

void Runtime::StartSequence(Component* owner, std::string name, Sequence sequence) {
    // The first step runs inside this call, up to the first wait. A sequence that finishes in that
    // step is killed before this returns.
    if (!sequence.valid() || sequence.done()) return;
    if (owner->destroyed_ || !owner->gameObject_->activeInHierarchy_) {
        Log::Warning(owner->TypeName(), "sequence \"" + name + "\" not started: its object \"" +
                                            owner->gameObject_->name + "\" is inactive");
        return;
    }
    // Allocated on its own so that raw stays valid when the first step starts further sequences
    // and the vector grows.
    auto run = std::make_unique<SequenceRun>();
    run->owner = owner;
    run->name = std::move(name);
    // The run takes over the coroutine, so from here KillSequence or Shutdown has to destroy it.
    run->root = sequence.release();
    SequenceRun* raw = run.get();
    sequences_.push_back(std::move(run));
    CallScope scope(*this);
    raw->running = true;
    raw->root.resume();
    raw->running = false;
    if (raw->root.done() || raw->stopped) KillSequence(*raw);
}

void Runtime::KillSequence(SequenceRun& run) {
    run.stopped = true;
    // Destroying a coroutine while it executes is undefined behaviour, so a sequence that stops
    // itself is only flagged; StartSequence or Resume calls this again once the step returns.
    if (run.running || !run.root) return;  // destroyed when the running step suspends
    run.root.destroy();
    run.root = {};
    sequencesDirty_ = true;
}

void Runtime::StopSequences(Component* owner, std::string_view name, bool all) {
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceRun& run = *sequences_[i];
        if (run.owner == owner && run.root && (all || run.name == name)) KillSequence(run);
    }
}

bool Runtime::HasSequence(const Component* owner, std::string_view name) const {
    // A run that was stopped during its own step no longer counts, even though its coroutine still
    // exists.
    for (auto& run : sequences_)
        if (run->owner == owner && run->root && !run->stopped && run->name == name) return true;
    return false;
}

bool Runtime::Ready(const SequenceWait& w, bool endOfFrame) const {
    using K = SequenceWait::Kind;
    // A wait begun during frame 7's updates resumes at the end of frame 7, but one begun in that
    // end-of-frame pass waits for the end of frame 8. Without this, a loop on EndOfFrame could
    // resume twice in one frame.
    if (w.kind == K::EndOfFrame) return endOfFrame && (Time::frameCount > w.frame || !w.beganAtEndOfFrame);
    // Other waits last until at least the next frame, so even a wait of zero seconds begun in
    // frame 7 resumes in frame 8 at the earliest.
    if (endOfFrame || Time::frameCount <= w.frame) return false;
    switch (w.kind) {
        case K::None:
        case K::NextFrame: return true;
        case K::Seconds: return Time::timeExact + kClockEpsilon >= w.until;
        case K::RealSeconds: return Time::realtimeExact + kClockEpsilon >= w.until;
        // An empty predicate counts as already true.
        case K::Until: return !w.predicate || w.predicate();
        default: return false;
    }
}

void Runtime::Resume(SequenceRun& run) {
    // Only the innermost child holds a live wait, so that is the one to resume. If it finishes,
    // its parent carries on within the same call, which is why the root is checked for being done
    // afterwards.
    Sequence::Handle leaf = run.root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    run.running = true;
    leaf.resume();
    run.running = false;
    if (run.root.done() || run.stopped) KillSequence(run);
}

void Runtime::ResumeSequences(bool endOfFrame) {
    if (sequences_.empty()) return;
    detail::SetEndOfFramePhase(endOfFrame);
    // Sequences started during the pass have already run their first step, so they are left for a
    // later pass.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceRun* run = sequences_[i].get();
        if (!run->root || run->stopped) continue;
        Sequence::Handle leaf = run->root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (Ready(leaf.promise().wait, endOfFrame)) Resume(*run);
    }
    detail::SetEndOfFramePhase(false);
    CompactSequences();
}

// KillSequence leaves emptied runs in the list so that indexes and pointers in use stay valid;
// they are erased here.
void Runtime::CompactSequences() {
    if (!sequencesDirty_) return;
    bool anyRunning = false;
    for (auto& r : sequences_) anyRunning |= r->running;
    if (anyRunning) return;  // a step is on the stack; compact later
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& r) { return !r->root; }),
                     sequences_.end());
    sequencesDirty_ = false;
}

// ---------------------------------------------------------------- invokes

void Runtime::AddInvoke(Component* owner, std::string method, float delay, float interval, bool repeating) {
    // Checked when the invoke is requested, so a wrong name is logged at its source and not when
    // the call falls due.
    if (!owner->AnswersMessage(method)) {
        Log::Error(owner->TypeName(), "Invoke of \"" + method + "\": the component does not answer it");
        return;
    }
    InvokeRun run;
    run.owner = owner;
    run.method = std::move(method);
    // A negative delay counts as zero. An invoke added while RunInvokes is working waits for the
    // next frame.
    run.next = Time::timeExact + std::max(0.0f, delay);
    run.interval = interval;
    run.repeating = repeating;
    invokes_.push_back(std::move(run));
}

// Only marks, because the call may come from a message sent by RunInvokes, whose loop relies on
// the positions; it erases the dead ones at its end.
void Runtime::CancelInvokes(const Component* owner, std::string_view method, bool all) {
    for (auto& run : invokes_)
        if (run.owner == owner && (all || run.method == method)) run.dead = true;
}

bool Runtime::HasInvoke(const Component* owner, std::string_view method, bool all) const {
    for (auto& run : invokes_)
        if (!run.dead && run.owner == owner && (all || run.method == method)) return true;
    return false;
}

void Runtime::RunInvokes() {
    if (invokes_.empty()) return;
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        // A repeat shorter than the frame catches up with several calls in one frame.
        for (int guard = 0; guard < 100000; ++guard) {
            InvokeRun& run = invokes_[i];
            if (run.dead || Time::timeExact + kClockEpsilon < run.next) break;
            Component* owner = run.owner;
            // Copied because the message may add invokes and move the vector, leaving run
            // dangling. For the same reason run is not touched after ReceiveMessage.
            std::string method = run.method;
            if (owner->destroyed_) {
                run.dead = true;
                break;
            }
            // With interval 0.25, a call due at 1.0 and the clock at 1.6, calls run for 1.0, 1.25
            // and 1.5, and next becomes 1.75. An interval of zero or less moves next just past the
            // clock, giving one call per frame. Advancing before the call lets the method cancel
            // its own repeat.
            if (run.repeating)
                run.next += run.interval > 0.0 ? run.interval : std::max(1e-6, Time::timeExact - run.next + 1e-6);
            else
                run.dead = true;
            owner->ReceiveMessage(method, {});
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& r) { return r.dead; }), invokes_.end());
}

}  // namespace engine
