#include "engine/ui/UIComponentKind.h"

#include <typeinfo>
#include <unordered_map>

namespace engine {

uint8_t UIComponentKind::Of(const Component& component) {
    // Per thread, so walks on several threads (tests) need no lock; a class is classified once
    // per thread. Keyed by the address of the class's type_info: a class with two such records
    // (across shared libraries) is only classified twice.
    thread_local std::unordered_map<const std::type_info*, uint8_t> kinds;
    thread_local const std::type_info* lastType = nullptr;
    thread_local uint8_t lastKind = 0;
    const std::type_info* type = &typeid(component);
    if (type == lastType) return lastKind;
    auto it = kinds.find(type);
    if (it == kinds.end()) {
        uint8_t kind = 0;
        if (dynamic_cast<const UIPanel*>(&component)) kind |= kPanel;
        if (dynamic_cast<const UIWidget*>(&component)) kind |= kWidget;
        if (dynamic_cast<const UIBoxCollider*>(&component)) kind |= kBoxCollider;
        it = kinds.emplace(type, kind).first;
    }
    lastType = type;
    lastKind = it->second;
    return lastKind;
}

}  // namespace engine
