#pragma once
// Registration of native types for scripts.
//
//   void RegisterDialog(lua_State* L) {
//       jexlua::Class<Dialog, Widget>(L, "UI.Dialog")          // global UI, then UI.Dialog
//           .Constructor<std::string>()                         // UI.Dialog("x") or UI.Dialog.New("x")
//           .Method<&Dialog::Show>("Show")                      // dlg:Show()
//           .Overloads<&Dialog::SetText1, &Dialog::SetText2>("SetText")
//           .Property<&Dialog::title, &Dialog::setTitle>("title")
//           .Field<&Dialog::closeOnClick>("closeOnClick")
//           .Static<&Dialog::Find>("Find")                      // UI.Dialog.Find("x")
//           .Event<&Dialog::closed>("closed")                   // dlg:add_closed(f), dlg:remove_closed(f)
//           .Meta<&Dialog::Describe>("__tostring");
//       jexlua::Enum<DialogState>(L, "DialogState", {{"OK", DialogState::OK}, {"CANCEL",
//       DialogState::CANCEL}});
//   }
//
// A type gives Lua two tables:
// - the type table, at its dotted name (intermediate tables are made as needed, or reused when they
//   exist, so "DownloadManager.Request" may be registered before or after "DownloadManager"): static
//   functions and constants as its fields, static properties through its metatable, and the
//   constructor as "New", which calling the table also reaches.
// - the instance metatable: methods, then properties and fields by name, then an indexer for
//   non-string keys, then the base type's members (found once, then remembered); a missing member
//   reads as nil, and writing one that is no writable property is an error.
// Members of a base type apply to a derived object, and a derived object is taken wherever its base
// is expected, provided the derived type names its base: Class<Derived, Base>.
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Event.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/StackCheck.h"

namespace jexlua {

// A constructor's parameter list, for Constructors<Ctor<>, Ctor<int, int>>().
template <class... A>
struct Ctor {};

namespace detail {

// Stack slots, counted from the builder's base, of the tables it fills.
enum Slot { kMeta = 1, kMethods, kGetters, kSetters, kTypeTable, kStaticGetters, kStaticSetters, kSlotCount };

void BeginClass(lua_State* L, TypeInfo& info, std::string_view name, const TypeInfo* base,
                void* (*toBase)(void*), bool engineObject, const std::type_info* dynamicType);
// Sets table[name] = f, a closure whose one upvalue is the member's full name ("Engine.Vector3.Dot";
// the constructor "New" goes by the type's name), so that its errors name it however it is called.
void SetFunction(lua_State* L, int table, const char* name, lua_CFunction f, const TypeInfo& owner);
void SetIndexer(lua_State* L, int table, lua_CFunction f);
// Pushes the table at a dotted path, made as needed.
void PushNamespace(lua_State* L, std::string_view path);
void CheckMetaName(const char* name);

template <class E>
struct EventArgs;
template <class... A>
struct EventArgs<engine::Event<A...>> {
    using Delegate = LuaDelegate<void(A...)>;
};

template <auto M, class Self>
int AddHandler(lua_State* L) {
    using E = typename MemberType<decltype(M)>::type;
    Self& self = *ObjectAt<Self>(L, 1, false);
    if (lua_type(L, 2) != LUA_TFUNCTION) ThrowExpected(L, 2, "function");
    (self.*M).Add(typename EventArgs<E>::Delegate{LuaRef::FromStack(L, 2)});
    return 0;
}

template <auto M, class Self>
int RemoveHandler(lua_State* L) {
    using E = typename MemberType<decltype(M)>::type;
    using D = typename EventArgs<E>::Delegate;
    Self& self = *ObjectAt<Self>(L, 1, false);
    if (lua_type(L, 2) != LUA_TFUNCTION) ThrowExpected(L, 2, "function");
    LuaRef fn = LuaRef::FromStack(L, 2);
    (self.*M).RemoveLast([&fn](const auto& h) {
        const D* d = h.template target<D>();
        return d && d->fn == fn;
    });
    return 0;
}

}  // namespace detail

template <class T, class Base = void>
class Class {
    static_assert(UserType<T>, "only classes register as types");

  public:
    Class(lua_State* L, std::string_view name) : L_(L), base_(lua_gettop(L)) {
        const TypeInfo* base = nullptr;
        void* (*toBase)(void*) = nullptr;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
            base = &TypeOf<Base>();
            toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
        }
        const std::type_info* dyn = nullptr;
        if constexpr (std::is_polymorphic_v<T>) dyn = &typeid(T);
        detail::BeginClass(L, TypeOf<T>(), name, base, toBase, std::is_base_of_v<engine::Object, T>, dyn);
    }
    ~Class() { lua_settop(L_, base_); }
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    // An instance method: a member function, or a function whose first parameter is the object.
    template <auto F>
    Class& Method(const char* name) {
        return Set(detail::kMethods, name, &Protected<&Call<F, T>>);
    }
    template <auto... Fs>
    Class& Overloads(const char* name) {
        return Set(detail::kMethods, name, &Protected<&Overloaded<T, Fs...>>);
    }
    template <auto F>
    Class& Static(const char* name) {
        return Set(detail::kTypeTable, name, &Protected<&Call<F, T>>);
    }
    template <auto... Fs>
    Class& StaticOverloads(const char* name) {
        return Set(detail::kTypeTable, name, &Protected<&Overloaded<T, Fs...>>);
    }
    // Getter: a const member function, or a function of the object; setter likewise with the value.
    template <auto Getter, auto Setter = nullptr>
    Class& Property(const char* name) {
        Set(detail::kGetters, name, &Protected<&detail::GetProperty<Getter, T>>);
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
            Set(detail::kSetters, name, &Protected<&detail::SetProperty<Setter, T>, Site::Set>);
        return *this;
    }
    // A public data member, read and written (read only when it is const).
    template <auto M>
    Class& Field(const char* name) {
        using V = typename detail::MemberType<decltype(M)>::type;
        Set(detail::kGetters, name, &Protected<&detail::GetProperty<M, T>>);
        if constexpr (!std::is_const_v<V>)
            Set(detail::kSetters, name, &Protected<&detail::SetProperty<M, T>, Site::Set>);
        return *this;
    }
    template <auto M>
    Class& ReadOnlyField(const char* name) {
        return Set(detail::kGetters, name, &Protected<&detail::GetProperty<M, T>>);
    }
    // A public data member that scripts only write (a callback they set): reading it gives nil.
    template <auto M>
    Class& WriteOnlyField(const char* name) {
        return Set(detail::kSetters, name, &Protected<&detail::SetProperty<M, T>, Site::Set>);
    }
    // Getter: a function of nothing, or the address of a static variable (then also the setter).
    template <auto Getter, auto Setter = nullptr>
    Class& StaticProperty(const char* name) {
        Set(detail::kStaticGetters, name, &Protected<&detail::GetStatic<Getter>>);
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
            Set(detail::kStaticSetters, name, &Protected<&detail::SetStatic<Setter>, Site::Set>);
        return *this;
    }
    template <auto Var>
    Class& StaticField(const char* name) {
        return StaticProperty<Var, Var>(name);
    }
    template <class V>
    Class& Constant(const char* name, V&& value) {
        lua_pushstring(L_, name);
        jexlua::Push(L_, std::forward<V>(value));
        lua_rawset(L_, base_ + detail::kTypeTable);
        return *this;
    }
    // Objects made from Lua are shared: the userdata holds a std::shared_ptr<T>.
    template <class... A>
    Class& Constructor() {
        static_assert(!EngineType<T>, "engine objects belong to the engine: give a Factory<>() instead");
        return Set(detail::kTypeTable, "New", &Protected<&Call<&detail::MakeShared<T, A...>, void>>);
    }
    template <class... Cs>
    Class& Constructors() {
        static_assert(!EngineType<T>, "engine objects belong to the engine: give a Factory<>() instead");
        return Set(detail::kTypeTable, "New", &Protected<&Overloaded<void, MakerOf(Cs{})...>>);
    }
    // Constructors given as functions returning the new object (engine objects are made this way).
    template <auto... Fs>
    Class& Factory() {
        if constexpr (sizeof...(Fs) == 1)
            return Set(detail::kTypeTable, "New", &Protected<&Call<Fs..., void>>);
        else
            return Set(detail::kTypeTable, "New", &Protected<&Overloaded<void, Fs...>>);
    }
    // A metamethod ("__add", "__eq", "__lt", "__le", "__tostring", "__len", "__call", ...).
    template <auto F>
    Class& Meta(const char* name) {
        detail::CheckMetaName(name);
        if (std::string_view(name) == "__eq")
            return Set(detail::kMeta, name, &Protected<&detail::Equal<F, T>>);
        return Set(detail::kMeta, name, &Protected<&Call<F, T>>);
    }
    // An engine::Event member: scripts add and remove their functions with add_<name> / remove_<name>.
    template <auto M>
    Class& Event(const char* name) {
        std::string add = std::string("add_") + name, remove = std::string("remove_") + name;
        Set(detail::kMethods, add.c_str(), &Protected<&detail::AddHandler<M, T>>);
        return Set(detail::kMethods, remove.c_str(), &Protected<&detail::RemoveHandler<M, T>>);
    }
    // obj[k] for keys that are not strings: Getter(obj, key), Setter(obj, key, value).
    template <auto Getter, auto Setter = nullptr>
    Class& Indexer() {
        detail::SetIndexer(L_, base_ + detail::kGetters, &Protected<&Call<Getter, T>>);
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
            detail::SetIndexer(L_, base_ + detail::kSetters, &Protected<&Call<Setter, T>>);
        return *this;
    }
    // Hand-written functions; they must keep to the rule of LuaFunction.h (use Protected).
    // Given as template arguments so that, with assertions on, each is checked to leave exactly its
    // results above its arguments (platform/lua/StackCheck.h).
    template <lua_CFunction F>
    Class& RawMethod(const char* name) {
        return Set(detail::kMethods, name, Balanced<F>);
    }
    template <lua_CFunction F>
    Class& RawStatic(const char* name) {
        return Set(detail::kTypeTable, name, Balanced<F>);
    }

    lua_State* state() const { return L_; }

  private:
    template <class... A>
    static constexpr auto MakerOf(Ctor<A...>) {
        return &detail::MakeShared<T, A...>;
    }
    Class& Set(int slot, const char* name, lua_CFunction f) {
        detail::SetFunction(L_, base_ + slot, name, f, TypeOf<T>());
        return *this;
    }

    lua_State* L_;
    int base_;
};

// An enumeration: a table of its named integer values at a dotted name.
template <class E>
void Enum(lua_State* L, std::string_view name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E> || std::is_integral_v<E>);
    int top = lua_gettop(L);
    detail::PushNamespace(L, name);
    for (const auto& [key, value] : values) {
        lua_pushstring(L, key);
        lua_pushinteger(L, static_cast<lua_Integer>(value));
        lua_rawset(L, -3);
    }
    lua_settop(L, top);
}

// An enumeration whose values are 0, 1, 2, ... in the order of names.
template <class Names>
void SequentialEnum(lua_State* L, std::string_view name, const Names& names) {
    int top = lua_gettop(L);
    detail::PushNamespace(L, name);
    lua_Integer value = 0;
    for (const char* key : names) {
        lua_pushstring(L, key);
        lua_pushinteger(L, value++);
        lua_rawset(L, -3);
    }
    lua_settop(L, top);
}

}  // namespace jexlua
