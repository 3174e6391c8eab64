/*
 * Attaches components to an object, keeps its effective active flag in step with its ancestors,
 * and delivers messages by method name. An activation or parent change first recomputes the flags
 * of the whole subtree and then tells the runtime once, for the top object. The three ways of
 * sending all end in DeliverHere, which decides whether an object may receive, and they log an
 * error when a required receiver is missing.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string n) : name(std::move(n)), runtime_(&runtime), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ComponentsChanged();
    // A component added to a destroyed object is still owned here, but it is marked destroyed and
    // not registered with the runtime.
    if (destroyed_) {
        raw->destroyed_ = true;
        return;
    }
    runtime_->Register(raw);
}

void GameObject::ComponentsChanged() {
    // The cache also holds misses as null, so without this a type looked up earlier would stay
    // unfound after being added.
    lookups_.clear();
    runtime_->StructureChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    bool before = activeInHierarchy_;
    RefreshActiveInHierarchy();
    // Under an inactive parent the object's own flag can change while the effective one stays
    // false; the runtime then hears nothing.
    if (before != activeInHierarchy_) runtime_->ObjectActivationChanged(this);
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::ParentChanged() {
    runtime_->StructureChanged();
    bool before = activeInHierarchy_;
    RefreshActiveInHierarchy();
    if (before != activeInHierarchy_) runtime_->ObjectActivationChanged(this);
}

bool GameObject::DeliverHere(std::string_view method, const MessageArg& arg) {
    if (destroyed_ || !activeInHierarchy_) return false;
    Runtime::CallScope scope(*runtime_);
    bool delivered = false;
    // Indexed, with the size read again each time, because a handler may add components and
    // reallocate the vector; those added also get the message.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_ && c->ReceiveMessage(method, arg)) delivered = true;
    }
    return delivered;
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
    bool delivered = DeliverHere(method, arg);
    if (!delivered && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage", std::string(method) + " has no receiver on \"" + name + "\"");
}

void GameObject::SendMessageUpwards(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
    bool delivered = false;
    // The |= does not short-circuit, so ancestors are still asked after one has answered.
    for (Transform* t = &transform_; t; t = t->parent()) delivered |= t->gameObject().DeliverHere(method, arg);
    if (!delivered && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessageUpwards", std::string(method) + " has no receiver from \"" + name + "\" upwards");
}

void GameObject::Broadcast(std::string_view method, const MessageArg& arg, bool& delivered) {
    delivered |= DeliverHere(method, arg);
    auto children = transform_.children();
    for (Transform* c : children) c->gameObject().Broadcast(method, arg, delivered);
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
    bool delivered = false;
    Broadcast(method, arg, delivered);
    if (!delivered && options == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage", std::string(method) + " has no receiver under \"" + name + "\"");
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Runtime* r = Runtime::CurrentOrNull();
    return r ? r->Find(nameOrPath) : nullptr;
}

}  // namespace engine
