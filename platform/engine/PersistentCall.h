#pragma once
// Calls that object templates wire to an event (a button's click): each names a method of a
// component, or a registered static, by name, with no argument or one int or string argument.
// Methods are made callable by name once, with their types:
//
//   void DialogFields(ComponentType& t) {                    // the type's fields function
//       CallTargets::Method<&Dialog::Close>(t, "Close");     // void (Dialog::*)() or (int-like) or
//   }                                                        // (const std::string&)
//   CallTargets::Static("UI.Dialog", "Hide", [](int s) {});
//
// In a template (a field of PersistentCalls type, the button's "onClick"):
//   [{"target": {"path": "", "type": "UIDialogView"}, "method": "Hide", "int": 2},
//    {"target": {"path": "Label"}, "method": "Refresh"},        an object: its first component
//                                                               that has the method
//    {"class": "UI.Dialog", "method": "Hide", "string": "x"}]
// Targets are resolved as the template's references are (and re-pointed in copies); the methods
// when the owning component is created, that is on instantiation: a call whose method is not there
// is left out with a warning then.
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

enum class CallArgument { None, Int, String };

class CallTargets {
  public:
    using Fn = std::variant<std::function<void(Component&)>, std::function<void(Component&, int)>,
                            std::function<void(Component&, const std::string&)>>;
    using StaticFn = std::variant<std::function<void()>, std::function<void(int)>,
                                  std::function<void(const std::string&)>>;

    static void Add(const ComponentType* type, const std::string& name, Fn fn);
    static void AddStatic(const std::string& className, const std::string& name, StaticFn fn);

    // A member function of a component class: no parameter, one integral or enumeration one, or
    // one string.
    template <auto M>
    static void Method(const ComponentType& type, const std::string& name) {
        Add(&type, name, Wrap<M>(static_cast<decltype(M)>(M)));
    }
    template <class F>
    static void Static(const std::string& className, const std::string& name, F fn) {
        if constexpr (std::is_invocable_v<F>)
            AddStatic(className, name, std::function<void()>(fn));
        else if constexpr (std::is_invocable_v<F, const std::string&>)
            AddStatic(className, name, std::function<void(const std::string&)>(fn));
        else
            AddStatic(className, name, std::function<void(int)>(fn));
    }

    // The method of type (or a base) taking that argument; null when there is none.
    static const Fn* Find(const ComponentType* type, const std::string& name, CallArgument arg);
    static const StaticFn* FindStatic(const std::string& className, const std::string& name,
                                      CallArgument arg);

  private:
    template <auto M, class T, class R>
    static Fn Wrap(R (T::*)() const) {
        return std::function<void(Component&)>([](Component& c) { (static_cast<T&>(c).*M)(); });
    }
    template <auto M, class T, class R>
    static Fn Wrap(R (T::*)()) {
        return std::function<void(Component&)>([](Component& c) { (static_cast<T&>(c).*M)(); });
    }
    template <auto M, class T, class R, class A>
    static Fn Wrap(R (T::*)(A)) {
        using V = std::decay_t<A>;
        if constexpr (std::is_same_v<V, std::string>)
            return std::function<void(Component&, const std::string&)>(
                [](Component& c, const std::string& s) { (static_cast<T&>(c).*M)(s); });
        else
            return std::function<void(Component&, int)>(
                [](Component& c, int v) { (static_cast<T&>(c).*M)(static_cast<V>(v)); });
    }
};

struct PersistentCall {
    Ref<Object> target;     // a component or an object; null for a static
    std::string className;  // for a static
    std::string method;
    CallArgument argument = CallArgument::None;
    int intArgument = 0;
    std::string stringArgument;
};

class PersistentCalls {
  public:
    std::vector<PersistentCall> calls;

    // Finds each call's method; owner names the place in warnings.
    void Resolve(const Object* owner);
    // Runs the resolved calls in order; a call whose target has gone is passed by.
    void Invoke() const;
    std::size_t resolvedCount() const { return bound_.size(); }

    // Declares a PersistentCalls member as a template field of T.
    template <class T>
    static void DeclareField(ComponentType& type, const std::string& name, PersistentCalls T::*member);

  private:
    static ComponentField MakeField(const std::string& name, std::function<PersistentCalls&(Component&)> of);
    struct Bound {
        Ref<Object> target;
        bool needsTarget;
        std::function<void()> call;
    };
    std::vector<Bound> bound_;
};

template <class T>
void PersistentCalls::DeclareField(ComponentType& type, const std::string& name, PersistentCalls T::*member) {
    type.AddField(
        MakeField(name, [member](Component& c) -> PersistentCalls& { return static_cast<T&>(c).*member; }));
}

}  // namespace engine
