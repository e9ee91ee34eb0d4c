#pragma once
// Components of an object and of its descendants that are active in the hierarchy, depth first,
// parents before children, each object's components in list order. An inactive descendant and
// everything under it are passed by; disabled components are listed. The object itself is always
// looked at, even when it is inactive: a component asking for its own tree (a particle system
// stopped on a parked branch) finds at least itself, where SceneObject::GetComponentsInChildren
// finds nothing under an object that is not active in the hierarchy.
//
//   for (auto* ps : engine::GetComponentsInChildren<engine::ParticleSystem>(*effect)) ps->Play();
//
// T may be an interface that components implement beside Component.
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace detail {
template <class T>
void CollectInActiveChildren(const SceneObject& o, std::vector<T*>& out) {
    for (T* c : o.GetComponents<T>()) out.push_back(c);
    for (Transform* child : o.transform()->children())
        if (SceneObject* co = child->sceneObject(); co->activeSelf()) CollectInActiveChildren(*co, out);
}
}  // namespace detail

template <class T>
std::vector<T*> GetComponentsInChildren(const SceneObject& o) {
    std::vector<T*> out;
    detail::CollectInActiveChildren(o, out);
    return out;
}

}  // namespace engine
