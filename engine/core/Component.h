#pragma once
// The base of every component: its owner, the enabled switch, the lifecycle calls the frame
// loop makes, named sequences and repeated calls, and the messages it answers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Named sequences. Starting runs the first step at once; stopping a name stops every
    // pending sequence of that name on this component.
    void StartSequence(std::string name, Sequence sequence);
    void StartSequence(Sequence sequence) { StartSequence(std::string(), std::move(sequence)); }
    void StopSequence(std::string_view name);
    void StopAllSequences();
    bool IsSequenceRunning(std::string_view name) const;

    // Repeated calls of an answered method (see Answers) by name, in game time.
    void Invoke(std::string method, float delay);
    void InvokeRepeating(std::string method, float delay, float interval);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Messages. Returns true when this component answers the method.
    bool ReceiveMessage(std::string_view method, const MessageArg& arg);
    bool AnswersMessage(std::string_view method) const;

    // The component's class name, for log lines.
    std::string TypeName() const;
    void LogInfo(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;

    // Lifecycle calls from the runtime.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame calls. A component that does not override one is called once and then passed
    // over by the frame loop (so an override must not call these base versions).
    virtual void FixedUpdate() { idle_ |= kIdleFixedUpdate; }
    virtual void Update() { idle_ |= kIdleUpdate; }
    virtual void LateUpdate() { idle_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Physics notifications (filled by the physics layer).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    bool started() const { return started_; }
    bool isDestroyed() const { return destroyed_; }

protected:
    // Declares a message this component answers; the handler may take no argument or one of
    // int, float, bool or std::string.
    template <class C>
    void Answers(std::string method, void (C::*fn)()) {
        static_assert(std::is_base_of_v<Component, C>);
        handlers_.push_back({std::move(method), [this, fn](const MessageArg&) { (static_cast<C*>(this)->*fn)(); }});
        AnswersChanged();
    }
    template <class C, class A>
    void Answers(std::string method, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<Component, C>);
        using Arg = std::remove_cvref_t<A>;
        std::string name = method;
        handlers_.push_back({std::move(method), [this, fn, name](const MessageArg& arg) {
                                 Arg value{};
                                 if (!std::holds_alternative<std::monostate>(arg) && !detail::ConvertMessageArg(arg, value))
                                     LogError("message " + name + " received an argument of the wrong type");
                                 (static_cast<C*>(this)->*fn)(value);
                             }});
        AnswersChanged();
    }

private:
    friend class GameObject;
    friend class Runtime;
    // What the component answers counts as the runtime's structure once it is on an object.
    void AnswersChanged();
    enum Idle : uint8_t { kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4 };

    GameObject* gameObject_ = nullptr;
    uint8_t idle_ = 0;  // frame calls this component leaves to the base class
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool awaitingAwake_ = false;
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> handlers_;
};

}  // namespace engine

// The template look-ups are defined in GameObject.h, which includes this header.
