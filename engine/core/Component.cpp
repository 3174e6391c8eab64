/*
 * Connects a component to the runtime of the game object it sits on. Sequences, delayed calls and
 * changes of state are all handed to that runtime with this component as their owner, while
 * messages are answered here from a list of named handlers. Methods that go through runtime() need
 * an attached object; the destructor, SetEnabled, AnswersChanged and isActiveAndEnabled also work
 * without one.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// The runtime holds sequences and delayed calls under this pointer, so they must end before the
// component is gone. An empty name with true means all of them, whatever their name.
Component::~Component() {
    if (gameObject_) {
        Runtime& r = gameObject_->runtime();
        r.StopSequences(this, {}, true);
        r.CancelInvokes(this, {}, true);
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }
Runtime& Component::runtime() const { return gameObject_->runtime(); }
const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag changes before the runtime is told, so that a refresh reading it sees the new
    // value.
    enabled_ = on;
    if (gameObject_) gameObject_->runtime().RefreshComponent(this);
}

void Component::AnswersChanged() {
    if (gameObject_) gameObject_->runtime().StructureChanged();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::StartSequence(std::string name, Sequence sequence) {
    runtime().StartSequence(this, std::move(name), std::move(sequence));
}
void Component::StopSequence(std::string_view name) { runtime().StopSequences(this, name, false); }
void Component::StopAllSequences() { runtime().StopSequences(this, {}, true); }
bool Component::IsSequenceRunning(std::string_view name) const { return runtime().HasSequence(this, name); }

// An interval of 0 with false makes a single call; InvokeRepeating passes its interval with true.
void Component::Invoke(std::string method, float delay) { runtime().AddInvoke(this, std::move(method), delay, 0, false); }
void Component::InvokeRepeating(std::string method, float delay, float interval) {
    runtime().AddInvoke(this, std::move(method), delay, interval, true);
}
void Component::CancelInvoke(std::string_view method) { runtime().CancelInvokes(this, method, false); }
void Component::CancelInvoke() { runtime().CancelInvokes(this, {}, true); }
bool Component::IsInvoking(std::string_view method) const { return runtime().HasInvoke(this, method, false); }
bool Component::IsInvoking() const { return runtime().HasInvoke(this, {}, true); }

// Runs only the first handler under the name and tells whether there was one.
bool Component::ReceiveMessage(std::string_view method, const MessageArg& arg) {
    bool answered = false;
    for (size_t i = 0; i < handlers_.size(); ++i)
        if (handlers_[i].first == method) {
            // Calling a copy matters because a handler that adds to the list may make the vector
            // move its elements, including the function being run.
            auto fn = handlers_[i].second;  // the handler may declare more answers
            fn(arg);
            answered = true;
            break;
        }
    return answered;
}

bool Component::AnswersMessage(std::string_view method) const {
    for (auto& h : handlers_)
        if (h.first == method) return true;
    return false;
}

// Gives the class's bare name, which the log methods use as their heading: a class Door in
// namespace engine demangles to "engine::Door" and gives "Door". If demangling fails, the raw name
// is used.
std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

void Component::LogInfo(std::string_view message) const { Log::Info(TypeName(), message); }
void Component::LogWarning(std::string_view message) const { Log::Warning(TypeName(), message); }
void Component::LogError(std::string_view message) const { Log::Error(TypeName(), message); }

}  // namespace engine
