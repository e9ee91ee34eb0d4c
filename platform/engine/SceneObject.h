#pragma once
// Scene objects: a name, an active flag, a layer, a Transform and an ordered list of components.
// The engine owns every object; Create, Instantiate and the scene builders make them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class SceneObject : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.SceneObject";

    // A new active object at the top level (or under parent). transformType, when given, is the
    // type of its transform (Engine.RectTransform); it must be Engine.Transform or derive from it.
    static SceneObject* Create(std::string name, Transform* parent = nullptr,
                               const ComponentType* transformType = nullptr);
    // A new prototype root: an object outside every scene, as object templates are. Its tree never
    // goes live whatever its active flags say (it keeps them, and copies take them); scene loads,
    // the lists of roots and finds pass it by. Objects made under it with Create belong to it;
    // nothing moves into or out of it; Destroy refuses it (it is an asset). Instantiate copies it
    // into the scene.
    static SceneObject* CreatePrototype(std::string name, const ComponentType* transformType = nullptr);
    // Copies original with its children and its components' declared fields; the copy's root is
    // named "<name>(Clone)". References of the copied components that named objects or components
    // inside the original tree name the copy's counterparts; others are kept as they are.
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    // The copy of original's object, and in it the counterpart of original.
    static Component* Instantiate(const Component& original, Transform* parent = nullptr);
    // Copies of several trees at the top level as one copy (references between them re-pointed),
    // with their names kept: a scene's roots. Handlers run once every tree is copied.
    static std::vector<SceneObject*> InstantiateAll(const std::vector<const SceneObject*>& originals);
    // "/a/b": the top-level object a, then its child b. "a/b": any active object named a, then b.
    static SceneObject* Find(std::string_view path);

    Transform* transform() const { return transform_; }
    int layer = 0;
    std::string tag = "Untagged";

    bool activeSelf() const { return activeSelf_; }
    // Active, and every parent too, in a scene (never inside a prototype).
    bool activeInHierarchy() const;
    // Part of a prototype's tree.
    bool isPrototype() const;
    void SetActive(bool active);

    // Marks this top-level object (with its children) to survive scene loads; nothing for a prototype.
    void DontDestroyOnLoad();
    bool keptAcrossScenes() const;

    template <class T>
    T* AddComponent() {
        static_assert(
            std::is_same_v<decltype(&T::overriddenHandlers), std::uint8_t (T::*)() const>,
            "a component class names itself with JEX_COMPONENT, which tells the engine its handlers");
        return static_cast<T*>(AddComponentImpl(std::unique_ptr<Component>(new T())));
    }
    // Null when the type cannot be created.
    Component* AddComponent(const ComponentType* t);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive() && !c->destroying_) return p;
        return nullptr;
    }
    Component* GetComponent(const ComponentType* t) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive() && !c->destroying_) out.push_back(p);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- lookups in the tree and the scene ----------------------------------------------------
    // This object first, then its descendants depth first in child order. Without includeInactive
    // only objects active in the hierarchy count (and a component that is disabled still does, as
    // GetComponent's do).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            for (T* c : o.GetComponents<T>()) out.push_back(c);
            return false;
        });
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const;
    // The first live (enabled, active) component of the type on an object of the loaded scenes or
    // the kept ones, in creation order of objects; never one inside an object template.
    static Component* FindObjectOfType(const ComponentType* t);
    template <class T>
    static T* FindObjectOfType() {
        T* found = nullptr;
        VisitLive([&](Component& c) {
            found = dynamic_cast<T*>(&c);
            return found != nullptr;
        });
        return found;
    }

    std::uint64_t creationSeq() const { return seq_; }

  private:
    // visit(object) true stops the walk.
    void VisitTree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;
    static void VisitLive(const std::function<bool(Component&)>& visit);

    friend class Engine;
    friend class Component;
    friend struct EngineAccess;
    SceneObject() = default;
    static SceneObject* NewObject(std::string name);
    // A new object with its transform, attached under parent; no handler runs.
    static SceneObject* Make(std::string name, Transform* parent, const ComponentType* transformType);
    Component* AddComponentImpl(std::unique_ptr<Component> c);

    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool kept_ = false;
    bool prototype_ = false;  // on the root of a prototype
    bool destroying_ = false;
    std::uint64_t seq_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->sceneObject()->GetComponent<T>()) return c;
    return nullptr;
}

// Deferred destruction: x stays live until the deferred-destruction step of the frame in which
// t scaled seconds have passed. Objects and components alike. Assets (IsAsset) are refused with a
// log line: they belong to their bundle.
void Destroy(Object* x, double t = 0);
// Acts at once: handlers run and references read null; memory is freed when the running step returns.
// An asset is refused with a log line unless allowDestroyingAssets; then it is destroyed, and every
// reference to it reads null.
void DestroyImmediate(Object* x, bool allowDestroyingAssets = false);

}  // namespace engine
