#pragma once
// The registry of component types: one entry per type, serving AddComponent by name, object copies
// (a copied object copies its components' declared fields) and object templates.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/JsonValues.h"
#include "platform/engine/Object.h"

namespace engine {

class Component;

// Resolves the references of a template while it is read: objects and components inside the tree
// by path, assets of the bundle being read and of other open bundles (ObjectTemplate.h).
class ReferenceResolver {
  public:
    // The object that ref names, looked for as typeName ("Engine.SceneObject", "Engine.Sprite", a
    // component type), or null for a JSON null. Throws std::invalid_argument for a reference that
    // does not resolve.
    virtual Object* Resolve(const nlohmann::json& ref, std::string_view typeName) = 0;

  protected:
    ~ReferenceResolver() = default;
};

// The name under which a reference field's target type is looked for: a component type's
// registered name, else the class's kTypeName ("Engine.Sprite"), else "Engine.Object".
template <class R>
std::string ReferenceTypeName() {
    if constexpr (requires { R::StaticType(); })
        return R::StaticType()->name();
    else if constexpr (requires { R::kTypeName; })
        return R::kTypeName;
    else
        return "Engine.Object";
}

struct ComponentField {
    std::string name;
    std::function<void(const Component& src, Component& dst)> copy;
    // Plain fields: the value as JSON, read and written.
    std::function<void(Component&, const nlohmann::json&)> read;
    std::function<nlohmann::json(const Component&)> write;
    // Reference fields (a Ref<T> to an object, a component or an asset): read through the
    // template's resolver, and after a copy pointed at the copy's counterpart of what they named
    // (counterpart gives its argument back for objects outside the copied tree).
    std::function<void(Component&, const nlohmann::json&, ReferenceResolver&)> resolve;
    std::function<void(Component&, const std::function<Object*(Object*)>& counterpart)> remap;
    // A field whose value is no single reference but holds some inside (a list of calls, each with
    // a target): the template reader hands the whole value to resolve once the tree is built, and
    // resolve checks its shape.
    bool compound = false;
    bool isReference() const { return static_cast<bool>(resolve); }
};

template <class S>
struct AccessorOf;
template <class T, class V>
struct AccessorOf<void (T::*)(V)> {
    using Class = T;
    using Value = V;
};

class ComponentType {
  public:
    ComponentType(std::string name, const ComponentType* base) : name_(std::move(name)), base_(base) {
        if (base_) {
            fields_ = base_->fields_;
            hasReferences_ = base_->hasReferences_;
        }
    }
    const std::string& name() const { return name_; }
    const ComponentType* base() const { return base_; }
    bool IsA(const ComponentType* other) const {
        for (auto* t = this; t; t = t->base_)
            if (t == other) return true;
        return false;
    }
    bool creatable() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }
    const std::vector<ComponentField>& fields() const { return fields_; }
    const ComponentField* FindField(std::string_view fieldName) const {
        for (auto& f : fields_)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
    // Whether any field is a reference (copies then re-point them).
    bool hasReferences() const { return hasReferences_; }

    // Declares a field that copies and templates carry.
    template <class T, class M>
    ComponentType& Field(std::string fieldName, M T::*member) {
        ComponentField f;
        f.name = std::move(fieldName);
        f.copy = [member](const Component& s, Component& d) {
            static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
        };
        f.read = [member](Component& c, const nlohmann::json& j) { j.get_to(static_cast<T&>(c).*member); };
        f.write = [member](const Component& c) { return nlohmann::json(static_cast<const T&>(c).*member); };
        Declare(std::move(f));
        return *this;
    }
    // Declares a reference field: templates give it as {"path": ..., "type": ...} or {"asset": ...,
    // "bundle": ..., "type": ...} (ObjectTemplate.h), and a copy of an object tree points it at the
    // copy's own object when it named one inside the tree.
    template <class T, class R>
    ComponentType& Reference(std::string fieldName, Ref<R> T::*member) {
        ComponentField f;
        f.name = std::move(fieldName);
        f.copy = [member](const Component& s, Component& d) {
            static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
        };
        f.resolve = [member, fieldName = f.name](Component& c, const nlohmann::json& j,
                                                 ReferenceResolver& r) {
            Object* o = r.Resolve(j, ReferenceTypeName<R>());
            R* target = dynamic_cast<R*>(o);
            if (o && !target)
                throw std::invalid_argument("field " + fieldName + " takes a " + ReferenceTypeName<R>() +
                                            ", which " + o->name() + " is not");
            static_cast<T&>(c).*member = Ref<R>(target);
        };
        f.remap = [member](Component& c, const std::function<Object*(Object*)>& counterpart) {
            auto& ref = static_cast<T&>(c).*member;
            if (R* now = ref.get()) ref = Ref<R>(dynamic_cast<R*>(counterpart(now)));
        };
        Declare(std::move(f));
        hasReferences_ = true;
        return *this;
    }
    // Declares a list of references: templates give it as an array of references (each as
    // Reference takes one, or null); a copy re-points each element as Reference does.
    template <class T, class R>
    ComponentType& ReferenceList(std::string fieldName, std::vector<Ref<R>> T::*member) {
        ComponentField f;
        f.name = std::move(fieldName);
        f.compound = true;
        f.copy = [member](const Component& s, Component& d) {
            static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
        };
        f.resolve = [member, fieldName = f.name](Component& c, const nlohmann::json& j,
                                                 ReferenceResolver& r) {
            if (!j.is_array())
                throw std::invalid_argument("field " + fieldName + " is an array of references");
            std::vector<Ref<R>> list;
            for (const auto& e : j) {
                Object* o = r.Resolve(e, ReferenceTypeName<R>());
                R* target = dynamic_cast<R*>(o);
                if (o && !target)
                    throw std::invalid_argument("field " + fieldName + " takes " + ReferenceTypeName<R>() +
                                                "s, which " + o->name() + " is not");
                list.push_back(Ref<R>(target));
            }
            static_cast<T&>(c).*member = std::move(list);
        };
        f.remap = [member](Component& c, const std::function<Object*(Object*)>& counterpart) {
            for (auto& ref : static_cast<T&>(c).*member)
                if (R* now = ref.get()) ref = Ref<R>(dynamic_cast<R*>(counterpart(now)));
        };
        fields_.push_back(std::move(f));
        hasReferences_ = true;
        return *this;
    }

    // Declares a field read and written through a getter and a setter (Get: V (T::*)() const, Set:
    // void (T::*)(V)), for a value whose change has to be noticed; copies go through them too.
    template <auto Get, auto Set>
    ComponentType& Property(std::string fieldName) {
        using T = typename AccessorOf<decltype(Set)>::Class;
        using V = std::decay_t<typename AccessorOf<decltype(Set)>::Value>;
        ComponentField f;
        f.name = std::move(fieldName);
        f.copy = [](const Component& s, Component& d) {
            (static_cast<T&>(d).*Set)((static_cast<const T&>(s).*Get)());
        };
        f.read = [](Component& c, const nlohmann::json& j) { (static_cast<T&>(c).*Set)(j.get<V>()); };
        f.write = [](const Component& c) { return nlohmann::json((static_cast<const T&>(c).*Get)()); };
        Declare(std::move(f));
        return *this;
    }
    // Declares a field given by hand: one read and written through accessors, or one whose value
    // holds references inside (ComponentField::compound).
    ComponentType& AddField(ComponentField f) {
        if (f.isReference()) hasReferences_ = true;
        Declare(std::move(f));
        return *this;
    }
    void SetFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }

  private:
    // A field declared again under a base type's field name replaces it in its place (a derived
    // type that reads or copies that value its own way).
    void Declare(ComponentField f) {
        for (auto& old : fields_)
            if (old.name == f.name) {
                old = std::move(f);
                return;
            }
        fields_.push_back(std::move(f));
    }

    std::string name_;
    const ComponentType* base_;
    std::vector<ComponentField> fields_;
    bool hasReferences_ = false;
    std::function<std::unique_ptr<Component>()> factory_;
};

class ComponentRegistry {
  public:
    // The type registered under its full name, or null.
    static const ComponentType* Find(const std::string& name);
    static void Add(const ComponentType* t);
    static std::vector<const ComponentType*> All();

    template <class T, class Base>
    static const ComponentType* Define(const char* name, void (*fields)(ComponentType&)) {
        auto* t = new ComponentType(name, Base::StaticType());  // lives for the process
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t->SetFactory([] { return std::unique_ptr<Component>(new T()); });
        if (fields) fields(*t);
        Add(t);
        return t;
    }
};

}  // namespace engine

// In a component's class body; what follows it is public until the class says otherwise. It tells
// the engine which handlers T overrides (decltype(&T::OnFrame) names the class that declares the
// OnFrame T has), so that T joins the engine's lists for those and no others; a handler that a
// base class overrides is then protected or public, not private.
#define JEX_COMPONENT(T)                                                                        \
  public:                                                                                       \
    static const ::engine::ComponentType* StaticType();                                         \
    const ::engine::ComponentType* type() const override {                                      \
        return StaticType();                                                                    \
    }                                                                                           \
                                                                                                \
    std::uint8_t overriddenHandlers() const override {                                          \
        return ::engine::OverriddenHandlers<decltype(&T::OnPhysicsStep), decltype(&T::OnFrame), \
                                            decltype(&T::OnLateFrame), decltype(&T::OnOverlay), \
                                            decltype(&T::OnPause), decltype(&T::OnQuit)>();     \
    }

// In the component's source file; FIELDS is a function (ComponentType&) -> void, or nullptr.
#define JEX_DEFINE_COMPONENT(T, BASE, NAME, FIELDS)                     \
    const ::engine::ComponentType* T::StaticType() {                    \
        static const ::engine::ComponentType* t =                       \
            ::engine::ComponentRegistry::Define<T, BASE>(NAME, FIELDS); \
        return t;                                                       \
    }
