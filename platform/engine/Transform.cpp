/*
 * Keeps the tree of transforms and works out world values from it. Only local position, rotation
 * and scale are stored; world values are computed on demand by walking up the parents, so there is
 * no cache to refresh after a change. Each link is held on both sides, as the child's parent and
 * in the parent's ordered list, and AttachTo changes the two together after SetParent has checked
 * the move.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/JsonValues.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
void TransformFields(ComponentType& t) {
    t.Field("localPosition", &Transform::localPosition)
        .Field("localRotation", &Transform::localRotation)
        .Field("localScale", &Transform::localScale);
}
}  // namespace

JEX_DEFINE_COMPONENT(Transform, Component, "Engine.Transform", &TransformFields)

void Transform::SetParent(Transform* p) {
    // Setting the same parent again does nothing, so the place among the siblings is kept.
    if (p == parent_ || p == this) return;
    if (p && p->IsChildOf(this)) return;  // would make a cycle
    // A prototype is an asset: nothing moves into or out of one, or copies would change with it.
    if (p && sceneObject() && p->sceneObject() &&
        sceneObject()->isPrototype() != p->sceneObject()->isPrototype()) {
        Log::Error("Setting the parent of " + sceneObject()->name() + " to " + p->sceneObject()->name() +
                       " is refused: an object template's tree is changed only by its own objects",
                   sceneObject());
        return;
    }
    // The check above needs two objects, so moving to no parent is tested on its own.
    if (!p && sceneObject() && sceneObject()->isPrototype()) {
        Log::Error("Moving " + sceneObject()->name() + " out of its object template is refused",
                   sceneObject());
        return;
    }
    AttachTo(p);
}

// Makes the link without any checks, placing this transform last among its new siblings.
// OnParentChanged runs once both sides agree.
void Transform::AttachTo(Transform* p) {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    OnParentChanged();
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (!worldPositionStays) {
        SetParent(p);
        return;
    }
    // World values depend on the parent, so they must be read before the link changes.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    Transform* before = parent_;
    SetParent(p);
    // SetParent returns nothing, so a refusal shows as a parent that did not change. The local
    // values are then left alone.
    if (parent_ == before && p != before) return;  // refused
    if (!parent_) {
        localPosition = pos;
        localRotation = rot;
        localScale = scale;
        return;
    }
    Quaternion pr = parent_->rotation();
    // Negating x, y and z inverts a unit quaternion, which takes the parent's rotation out of the
    // world rotation.
    localRotation = Quaternion{-pr.x, -pr.y, -pr.z, pr.w} * rot;
    localPosition = parent_->InverseTransformPoint(pos);
    Vector3 ps = parent_->lossyScale();
    // A parent axis scaled to 0 cannot be divided out; the local scale becomes 0 there.
    localScale = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                  ps.z != 0 ? scale.z / ps.z : 0};
}

// Scales, rotates, then moves, and hands the result up to the parent. With a scale of 2 and a
// position of 10 along x, 1 becomes 12.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation.Rotate(Scale(localScale, local)) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost parent first, then each step in reverse order: 12 loses the position 10
    // and is divided by 2, giving 1 again.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Quaternion inv{-localRotation.x, -localRotation.y, -localRotation.z, localRotation.w};
    Vector3 d = inv.Rotate(p - localPosition);
    Vector3 s = localScale;
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// The index counts the siblings without this one, since it is removed first: moving A to 1 in A,
// B, C gives B, A, C. Values out of range go to the nearest end.
void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    i = std::clamp(i, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Follows the first living child of each name and never goes back to try a later one with the same
// name. Empty parts are skipped, so "/a//b" finds the same as "a/b", and a path without names
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->alive() && c->sceneObject()->alive() && c->sceneObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* t) const {
    for (auto* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

// Multiplies the scales axis by axis and leaves the rotations between them out.
Vector3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->position() + parent_->rotation().Rotate(Scale(parent_->lossyScale(), localPosition));
}

// Solves the formula of position() for the local position: subtract the parent's position, undo
// its rotation, divide by its scale. An axis with scale 0 gets 0.
void Transform::setPosition(Vector3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Quaternion r = parent_->rotation();
    Quaternion inv{-r.x, -r.y, -r.z, r.w};
    Vector3 d = inv.Rotate(world - parent_->position());
    Vector3 s = parent_->lossyScale();
    localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

}  // namespace engine
