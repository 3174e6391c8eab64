/*
 * Stores each transform's local pose and works out its world pose on demand from the parent's.
 * Setters write local values, the world-space ones converting through the parent first, and end in
 * Touched, which takes a fresh stamp and marks the subtree stale. World getters cache their result
 * and call Keep, which clears the stale flag up towards the root. The two belong together: a
 * transform that is not stale has no stale ancestor, and Invalidate's early return depends on
 * that.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {
// Change stamps, unique and rising across every transform, so a version (the newest stamp on
// the way to the root) is new after any change and never repeats an earlier one.
std::atomic<uint64_t> nextStamp{0};

// Compares bits, not values: 0.0 and -0.0 count as a change, while a NaN matches the same NaN and
// does not stale the subtree on every call.
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

glm::vec3 Transform::localEulerAngles() const {
    if (!(cached_ & kLocalEuler)) {
        localEuler_ = QuatToEuler(localRotation_);
        cached_ |= kLocalEuler;  // not a world value: no Keep, and a change here clears it (Touched)
    }
    return localEuler_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touched();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touched();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    // The interface sets the scale a pressed look shares with its button every frame; the same
    // scale again is no change, so what is anchored below it need not be placed again.
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Touched();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!(cached_ & kPosition)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        Keep(kPosition);
    }
    return worldPosition_;
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!(cached_ & kRotation)) {
        worldRotation_ = parent_->rotation() * localRotation_;
        Keep(kRotation);
    }
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    if (!(cached_ & kEuler)) {
        worldEuler_ = QuatToEuler(rotation());
        Keep(kEuler);
    }
    return worldEuler_;
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (!(cached_ & kScale)) {
        worldScale_ = parent_->lossyScale() * localScale_;
        Keep(kScale);
    }
    return worldScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touched();
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touched();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // As SetPosition then SetRotation (neither reads this transform's own pose), as one change.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touched();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (!(cached_ & kMatrix)) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        Keep(kMatrix);
    }
    return localToWorld_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    if (!(cached_ & kInverse)) {
        worldToLocal_ = glm::inverse(localToWorldMatrix());
        Keep(kInverse);
    }
    return worldToLocal_;
}

uint64_t Transform::version() const {
    if (!(cached_ & kVersion)) {
        // The newest stamp on the path wins: own 5 under a parent at 9 gives 9, and moving this
        // one next takes a stamp above both.
        version_ = parent_ ? std::max(stamp_, parent_->version()) : stamp_;
        Keep(kVersion);
    }
    return version_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // Each level's own pose in turn, from this one up to the root.
    glm::vec3 v = p;
    for (const Transform* t = this; t; t = t->parent_) v = t->localPosition_ + t->localRotation_ * (t->localScale_ * v);
    return v;
}

// Undoes TransformPoint from the root down: the recursion brings p into the parent's space, then
// this level removes position, rotation and scale in that order. An axis scaled to about zero
// yields 0, not infinity: with no rotation, offset (4, 5, 1) under scale (2, 0, 1) gives (2, 0,
// 1).
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (!(cached_ & kLocalInverse)) {
        inverseLocalRotation_ = glm::inverse(localRotation_);
        auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
        inverseLocalScale_ = glm::vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
        cached_ |= kLocalInverse;  // not a world value: no Keep, and a change here clears it (Touched)
    }
    glm::vec3 v = inverseLocalRotation_ * (inParent - localPosition_);
    return v * inverseLocalScale_;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // A Self delta is turned by the world rotation but not scaled, so its length is in world units
    // whatever the parents' scale.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = EulerToQuat(eulerDegrees);
    // Self multiplies on the right of the local rotation, turning about the object's own axes;
    // World multiplies on the left of the world rotation.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat q = AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so parenting to itself is refused as well as to a descendant.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, since these getters go through parent_.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides out the parent's scale: world 6 under 2 becomes local 3. Under a scale of about
        // zero no local value could restore it, so the world scale is used unchanged.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    gameObject_->ParentChanged();
    // Needed even when the local pose is unchanged: the ancestors differ, and leaving a parent
    // with a newer stamp would otherwise let version() fall back to an earlier value.
    Touched();
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty names are skipped, so "/a//b" finds the same as "a/b".
        if (part.empty()) continue;
        // The first living match in child order is taken, with no going back: if two children are
        // called "a" and only the second holds "b", "a/b" finds nothing.
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject_->name == part && !c->gameObject_->isDestroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// True for the transform itself too.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::Touched() {
    stamp_ = nextStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    // Cleared here because Invalidate returns at once on a stale transform, which can still hold
    // the local inverse or local Euler angles, cached without Keep.
    cached_ = 0;
    Invalidate();
}

void Transform::Invalidate() {
    // A stale transform's subtree is stale already.
    if (stale_) return;
    stale_ = true;
    cached_ = 0;
    for (Transform* c : children_) c->Invalidate();
}

// The walk can stop at the first ancestor that is not stale, as those above it are not stale
// either. Without it, changing a stale ancestor would hit Invalidate's early return and leave this
// value outdated.
void Transform::Keep(uint16_t what) const {
    cached_ |= what;
    for (const Transform* t = this; t && t->stale_; t = t->parent_) t->stale_ = false;
}

}  // namespace engine
