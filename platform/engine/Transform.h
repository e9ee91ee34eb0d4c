#pragma once
// Position in the hierarchy: every scene object has exactly one Transform, its first component.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform : public Component {
    JEX_COMPONENT(Transform)
  public:
    Transform* parent() const { return parent_; }
    // Moves this transform under p (null: to the top level), keeping the local values. A move that
    // would make a cycle, or take an object into or out of an object template (a prototype), is
    // refused (the latter logged).
    void SetParent(Transform* p);
    // With worldPositionStays, the world position, rotation and scale stay as they were (the local
    // values change); without, as SetParent(p).
    void SetParent(Transform* p, bool worldPositionStays);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // The child by name, or by a path of names joined with "/"; null when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* t) const;

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale = Vector3::one();

    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    // A point of this transform's local space in world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

  protected:
    // After the parent changed (local values kept).
    virtual void OnParentChanged() {}

  private:
    friend class SceneObject;
    friend struct EngineAccess;
    // SetParent without its checks, for objects being made.
    void AttachTo(Transform* p);
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
