/*
 * Turns wired calls, stored as a target or class name with a method name and at most one argument,
 * into functions that Invoke can run. Add and AddStatic fill two registries; Resolve looks each
 * stored call up there and builds bound_, the only list Invoke reads. MakeField supplies the hooks
 * that read the calls from JSON, copy them between components and redirect their targets. These
 * hooks change calls alone, so Resolve has to run after them before Invoke sees the result.
 */
#include "platform/engine/PersistentCall.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
// The argument kind is part of the key, so overloads of one name are separate entries: registering
// the (int) form leaves the () form in place.
struct Key {
    std::string owner, name;
    CallArgument arg;
    friend bool operator<(const Key& a, const Key& b) {
        return std::tie(a.owner, a.name, a.arg) < std::tie(b.owner, b.name, b.arg);
    }
};
// Wiring made once with the types, as the component registry is: no reset clears it.
std::map<Key, CallTargets::Fn>& Methods() {
    static std::map<Key, CallTargets::Fn> m;
    return m;
}
std::map<Key, CallTargets::StaticFn>& Statics() {
    static std::map<Key, CallTargets::StaticFn> m;
    return m;
}

// The variant's index serves as the argument kind. Its alternatives must therefore stay in the
// order of CallArgument, which Resolve also relies on when it takes std::get<0> for None, 1 for
// Int and 2 for String.
template <class V>
CallArgument ArgumentOf(const V& fn) {
    return static_cast<CallArgument>(fn.index());
}

const char* ArgumentText(CallArgument a) {
    return a == CallArgument::None ? "()" : a == CallArgument::Int ? "(int)" : "(string)";
}
}  // namespace

// Registering the same type, name and argument kind again replaces the earlier function.
void CallTargets::Add(const ComponentType* type, const std::string& name, Fn fn) {
    CallArgument arg = ArgumentOf(fn);
    Methods()[{type->name(), name, arg}] = std::move(fn);
}

void CallTargets::AddStatic(const std::string& className, const std::string& name, StaticFn fn) {
    CallArgument arg = ArgumentOf(fn);
    Statics()[{className, name, arg}] = std::move(fn);
}

const CallTargets::Fn* CallTargets::Find(const ComponentType* type, const std::string& name,
                                         CallArgument arg) {
    // Walks from the type itself towards its bases, so the most derived registration wins and a
    // method registered for a base serves the types derived from it.
    for (; type; type = type->base())
        if (auto it = Methods().find({type->name(), name, arg}); it != Methods().end()) return &it->second;
    return nullptr;
}

const CallTargets::StaticFn* CallTargets::FindStatic(const std::string& className, const std::string& name,
                                                     CallArgument arg) {
    auto it = Statics().find({className, name, arg});
    return it == Statics().end() ? nullptr : &it->second;
}

// Rebuilds bound_ from nothing, in the order of calls. Functions and arguments are copied into the
// closures, so a later edit to calls has no effect until the next Resolve.
void PersistentCalls::Resolve(const Object* owner) {
    bound_.clear();
    for (const PersistentCall& pc : calls) {
        std::function<void()> call;
        Ref<Object> target = pc.target;
        if (pc.target.isNull() && !pc.className.empty()) {
            if (const CallTargets::StaticFn* fn =
                    CallTargets::FindStatic(pc.className, pc.method, pc.argument)) {
                switch (pc.argument) {
                    case CallArgument::None:
                        call = std::get<0>(*fn);
                        break;
                    case CallArgument::Int:
                        call = [g = std::get<1>(*fn), v = pc.intArgument] { g(v); };
                        break;
                    case CallArgument::String:
                        call = [g = std::get<2>(*fn), v = pc.stringArgument] { g(v); };
                        break;
                }
            }
        } else if (Object* o = pc.target.get()) {
            // A component as named, or the first component of an object that has the method.
            std::vector<Component*> candidates;
            if (auto* c = dynamic_cast<Component*>(o))
                candidates.push_back(c);
            else if (auto* so = dynamic_cast<SceneObject*>(o))
                for (auto& c : so->components()) candidates.push_back(c.get());
            // Component order decides between several matches. The argument kind has to match as
            // well: a call wired with an int passes over a component that has only the () form of
            // the method.
            for (Component* c : candidates) {
                const CallTargets::Fn* fn = CallTargets::Find(c->type(), pc.method, pc.argument);
                if (!fn) continue;
                Ref<Component> ref(c);
                // Narrows the target from the object named to the component found, so that
                // Invoke's check is about the component the call really runs on.
                target = Ref<Object>(c);
                switch (pc.argument) {
                    case CallArgument::None:
                        call = [g = std::get<0>(*fn), ref] { g(*ref); };
                        break;
                    case CallArgument::Int:
                        call = [g = std::get<1>(*fn), ref, v = pc.intArgument] { g(*ref, v); };
                        break;
                    case CallArgument::String:
                        call = [g = std::get<2>(*fn), ref, v = pc.stringArgument] { g(*ref, v); };
                        break;
                }
                break;
            }
        }
        // Still empty when the static is not registered, when no candidate has the method, or when
        // the target is gone. Only this entry is dropped; the remaining calls are bound as usual.
        if (!call) {
            std::string on = !pc.className.empty() && pc.target.isNull() ? pc.className
                             : pc.target                                 ? pc.target->name()
                                                                         : std::string("a missing target");
            Log::Warning("No method " + pc.method + ArgumentText(pc.argument) + " on " + on +
                             " for a wired call; it is left out",
                         owner);
            continue;
        }
        bound_.push_back({target, !pc.target.isNull(), std::move(call)});
    }
}

void PersistentCalls::Invoke() const {
    auto bound = bound_;  // a call may change the list
    // The target is tested just before its own call, not once for the whole list, so the effect of
    // earlier calls on it counts. Static calls have no target and skip the test.
    for (auto& b : bound)
        if (!b.needsTarget || b.target) b.call();
}

// The hooks reach the list through of, which each captures by value, so one implementation serves
// any component type that holds a PersistentCalls.
ComponentField PersistentCalls::MakeField(const std::string& name,
                                          std::function<PersistentCalls&(Component&)> of) {
    ComponentField f;
    f.name = name;
    f.compound = true;
    // Copied targets still point at the source's objects until remap redirects them. The
    // const_cast is there because of takes a mutable component; the source is only read.
    f.copy = [of](const Component& s, Component& d) { of(d).calls = of(const_cast<Component&>(s)).calls; };
    f.resolve = [of](Component& c, const nlohmann::json& j, ReferenceResolver& r) {
        if (!j.is_array()) throw std::invalid_argument("a list of calls is an array");
        // Entries gather in a local list that is assigned after the last one has been read, so a
        // throw midway leaves the component's calls as they were.
        std::vector<PersistentCall> calls;
        for (const auto& e : j) {
            if (!e.is_object()) throw std::invalid_argument("a call is an object");
            PersistentCall pc;
            auto method = e.find("method");
            if (method == e.end() || !method->is_string())
                throw std::invalid_argument("a call names its \"method\"");
            pc.method = method->get<std::string>();
            auto target = e.find("target");
            auto cls = e.find("class");
            // Equal answers mean both keys are present or neither is, and each case is refused.
            if ((target != e.end()) == (cls != e.end()))
                throw std::invalid_argument("a call has a \"target\" or a \"class\"");
            if (cls != e.end()) {
                if (!cls->is_string()) throw std::invalid_argument("\"class\" is not a string");
                pc.className = cls->get<std::string>();
            } else {
                if (!target->is_object() || !target->contains("path"))
                    throw std::invalid_argument("a call's \"target\" is a path reference");
                if (!(*target)["path"].is_string()) throw std::invalid_argument("\"path\" is not a string");
                if (target->contains("type") && !(*target)["type"].is_string())
                    throw std::invalid_argument("\"type\" is not a string");
                // The second argument is the type for a reference that names none: the target is
                // then the object itself, and Resolve searches its components for the method.
                pc.target = Ref<Object>(r.Resolve(*target, "Engine.SceneObject"));
            }
            auto i = e.find("int");
            auto s = e.find("string");
            if (i != e.end() && s != e.end())
                throw std::invalid_argument("a call takes one argument at most");
            if (i != e.end()) {
                if (!i->is_number_integer()) throw std::invalid_argument("\"int\" is not an integer");
                // Read as 64 bits first, so that 3000000000 is refused by the range check instead
                // of being narrowed to a different int.
                auto v = i->get<std::int64_t>();
                if (v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument("\"int\" is out of range");
                pc.argument = CallArgument::Int;
                pc.intArgument = static_cast<int>(v);
            } else if (s != e.end()) {
                if (!s->is_string()) throw std::invalid_argument("\"string\" is not a string");
                pc.argument = CallArgument::String;
                pc.stringArgument = s->get<std::string>();
            }
            calls.push_back(std::move(pc));
        }
        of(c).calls = std::move(calls);
    };
    f.remap = [of](Component& c, const std::function<Object*(Object*)>& counterpart) {
        // Calls on a class have no target and are left alone.
        for (auto& pc : of(c).calls)
            if (Object* o = pc.target.get()) pc.target = Ref<Object>(counterpart(o));
    };
    return f;
}

}  // namespace engine
