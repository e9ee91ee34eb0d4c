#pragma once
// LuaServer: owns one Lua state (standard libraries open), runs modules and chunks, calls scripts'
// functions by dotted global name, and starts the state by running the registrations over frames.
//
// Code only enters the state as text: every chunk is loaded in text mode ("t"), so precompiled Lua
// bytecode, which the VM does not verify, is never run. Scripts get modules through `require`,
// whose only searchers are package.preload and the process-wide module loader; `load` is limited
// to text; `dofile`, `loadfile` and `package.loadlib` are removed.
//
// Closing the state (the destructor) makes every LuaRef into it read as null; it must not be
// busy() then.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/lua/LuaCall.h"

namespace engine {
class Component;
}

namespace jexlua {

// One registration: registers one type (or enumeration) in the state it is given.
using Registration = void (*)(lua_State*);
using RegistrationList = std::vector<Registration>;

struct BindOptions {
    // Each gives one list of registrations; all are collected (in order) before progress 2.
    std::vector<std::function<RegistrationList()>> lists;
    // Receives 0, 2, the intermediate values and 100; the spreading over frames does not depend on it.
    std::function<void(int)> progress;
    // Called one frame after 100, once the support functions are registered and the native
    // libraries opened.
    std::function<void()> completed;
    // Open the native libraries listed in the packaged resource "lua3rdmeta".
    bool openNativeLibraries = true;
};

// The module loader of the process: the bytes of a module by the name `require` or DoFile gives,
// or null when there is none. The bytes must stay valid while the chunk is loaded.
using ModuleLoader = std::function<const std::vector<std::uint8_t>*(const std::string& name)>;
void SetModuleLoader(ModuleLoader loader);

// Adds a native library that "lua3rdmeta" may name ("lpeg" and "protobuf.c" are there from the
// start).
void AddNativeLibrary(const std::string& name, lua_CFunction open);

class LuaServer {
  public:
    LuaServer();
    ~LuaServer();
    LuaServer(const LuaServer&) = delete;
    LuaServer& operator=(const LuaServer&) = delete;

    lua_State* state() const { return L_; }
    // Unique to this state within the process.
    std::uint64_t generation() const;
    // The server of any thread of its state.
    static LuaServer* From(lua_State* L);
    // Whether a call into the state is under way: native code called into it and the call has not
    // returned (a script's native call that is running now, a handler called from a routine...).
    // Closing the state then would free the stack that call returns to, so its owner must not.
    bool busy() const;

    // ---- start ----------------------------------------------------------------------------------
    // Reports 0 at once, collects the lists, reports 2, then runs the registrations on a routine of
    // `driver` (which must be on an active object and outlive the start): after registration n of N
    // (from 0), p = int(float(n) / float(N) * 98.0f) + 2; when p is a multiple of 5 and at least 21
    // registrations ran since the last report, p is reported and the rest goes on in the next frame.
    // After the last one, 100; in the next frame the support functions (IsNull) are registered,
    // the native libraries opened and `completed` called. False (logged) when the routine is refused.
    bool Start(engine::Component& driver, BindOptions options);
    bool bound() const { return bound_; }
    // The layer's own functions for scripts: IsNull(x), true for nil and for a destroyed object.
    void RegisterSupport();
    // Opens each library that the packaged resource "lua3rdmeta" names, one per line, into
    // package.loaded (so `require "lpeg"` finds it); an unknown name is logged and skipped.
    void OpenNativeLibraries();

    // ---- modules and chunks ---------------------------------------------------------------------
    // Runs the module `name` through the module loader anew (nothing is cached, unlike require) and
    // returns its first result. A missing module logs "Can't find {0}" with the name and gives
    // null; a failing chunk is logged with its traceback and gives null.
    LuaRef DoFile(const std::string& name);
    // Same, but a failing chunk comes back in the result unlogged ("Can't find" is still logged).
    CallResult TryDoFile(const std::string& name);
    // Runs a chunk of text; its name defaults to the text itself.
    LuaRef DoString(const std::string& code, const std::string& chunkName = {});
    CallResult TryDoString(const std::string& code, const std::string& chunkName = {});
    // The chunk name of a module: "@game/ui/main.lua" for "game.ui.main".
    static std::string ModuleChunkName(const std::string& name);

    // ---- globals and calls ----------------------------------------------------------------------
    // The value at a dotted global name ("game.LuaGameManager.Init"), or null.
    LuaRef Global(std::string_view dottedName) const;
    // Sets it, making intermediate tables as needed.
    template <class V>
    void SetGlobal(std::string_view dottedName, V&& value);

    // Calls the function at a dotted global name; the first result, or null (a failure is logged
    // with its traceback; a missing function is a failure too).
    template <class... A>
    LuaRef Call(std::string_view dottedName, A&&... args) const;
    template <class... A>
    CallResult TryCall(std::string_view dottedName, A&&... args) const;
    LuaRef CallList(std::string_view dottedName, const std::vector<LuaRef>& args) const;
    CallResult TryCallList(std::string_view dottedName, const std::vector<LuaRef>& args) const;

    // A reference to a native value converted to Lua.
    template <class V>
    LuaRef Ref(V&& value) const;
    LuaRef NewTable() const;
    void CollectGarbage();

  private:
    CallResult MissingFunction(std::string_view dottedName) const;
    void SetGlobalFromTop(std::string_view dottedName);
    struct BindJob;
    static engine::Routine BindRoutine(std::weak_ptr<detail::StateHandle> state,
                                       std::shared_ptr<BindJob> job);

    lua_State* L_ = nullptr;
    std::shared_ptr<detail::StateHandle> handle_;
    bool bound_ = false;
};

template <class V>
void LuaServer::SetGlobal(std::string_view dottedName, V&& value) {
    jexlua::Push(L_, std::forward<V>(value));
    SetGlobalFromTop(dottedName);
}

template <class... A>
LuaRef LuaServer::Call(std::string_view dottedName, A&&... args) const {
    CallResult r = TryCall(dottedName, std::forward<A>(args)...);
    if (!r.ok()) detail::LogFailure(r);
    return std::move(r.value);
}

template <class... A>
CallResult LuaServer::TryCall(std::string_view dottedName, A&&... args) const {
    LuaRef fn = Global(dottedName);
    if (!fn) return MissingFunction(dottedName);
    return fn.TryCall(std::forward<A>(args)...);
}

template <class V>
LuaRef LuaServer::Ref(V&& value) const {
    jexlua::Push(L_, std::forward<V>(value));
    return LuaRef::Pop(L_);
}

}  // namespace jexlua
