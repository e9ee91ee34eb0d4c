#pragma once
// Scene objects: a name, an active flag, a layer, a Transform and an ordered list of components.
// The engine owns every object; Create, Instantiate and the scene builders make them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class SceneObject : public Object {
  public:
    // A new active object at the top level (or under parent).
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // Copies original with its children and its components' declared fields.
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    // "/a/b": the top-level object a, then its child b. "a/b": any active object named a, then b.
    static SceneObject* Find(std::string_view path);

    Transform* transform() const { return transform_; }
    int layer = 0;
    std::string tag = "Untagged";

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Marks this top-level object (with its children) to survive scene loads.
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

    std::uint64_t creationSeq() const { return seq_; }

  private:
    friend class Engine;
    friend class Component;
    friend struct EngineAccess;
    SceneObject() = default;
    static SceneObject* NewObject(std::string name);
    Component* AddComponentImpl(std::unique_ptr<Component> c);

    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool kept_ = false;
    bool destroying_ = false;
    std::uint64_t seq_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Deferred destruction: x stays live until the deferred-destruction step of the frame in which
// t scaled seconds have passed. Objects and components alike.
void Destroy(Object* x, double t = 0);
// Acts at once: handlers run and references read null; memory is freed when the running step returns.
void DestroyImmediate(Object* x);

}  // namespace engine
