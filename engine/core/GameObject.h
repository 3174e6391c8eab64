#pragma once
// An object in a scene: a name, a layer, an active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

namespace detail {
// One address per component type, the key of the look-up cache.
template <class T> inline char lookupTag = 0;
}  // namespace detail

class GameObject {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = 0;  // 0 to 31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Runtime& runtime() const { return *runtime_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    // The first live component that is a T: a component class, or an interface that a
    // component implements. Answers are kept per type until the components of this object
    // change, so a look-up every frame costs no casts.
    template <class T> T* GetComponent() const {
        const void* type = &detail::lookupTag<T>;
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        lookups_.push_back({type, found});
        return found;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants, depth first; inactive ones only when asked.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // This object or its nearest ancestor with a T.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Messages by method name; they reach enabled and disabled components of active objects.
    void SendMessage(std::string_view method, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(std::string_view method, SendMessageOptions options) { SendMessage(method, {}, options); }
    void SendMessageUpwards(std::string_view method, const MessageArg& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, SendMessageOptions options) {
        SendMessageUpwards(method, {}, options);
    }
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, SendMessageOptions options) {
        BroadcastMessage(method, {}, options);
    }

    // The active object with this name, or at this "/"-separated path, in the running game.
    static GameObject* Find(std::string_view nameOrPath);

private:
    friend class Runtime;
    friend class Transform;
    struct Lookup {
        const void* type;
        void* found;  // the T* for that type (a component, or an interface one implements); null for none
    };
    void Attach(std::unique_ptr<Component> c);
    void ComponentsChanged();
    void ParentChanged();
    void RefreshActiveInHierarchy();
    bool DeliverHere(std::string_view method, const MessageArg& arg);
    void Broadcast(std::string_view method, const MessageArg& arg, bool& delivered);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Runtime* runtime_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
