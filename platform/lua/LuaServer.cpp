/*
 * Owns a Lua state and brings it up in stages. The constructor creates the state, publishes its
 * handle and runs InitState, which narrows the standard libraries so that source text comes in
 * through load and the process-wide module loader. Start then gathers the registration lists and
 * hands them to a coroutine that works through them over several frames, adds the support
 * functions and native libraries, and finally marks the server bound. The module loader and the
 * library list are process-wide and shared by all servers, while the handle belongs to one state
 * and is what references and the coroutine check before touching it.
 */
#include "platform/lua/LuaServer.h"

#include "platform/lua/StackCheck.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StaticReset.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaInternal.h"
#include "platform/luapb/ProtobufC.h"

extern "C" int luaopen_lpeg(lua_State* L);

namespace jexlua {

namespace {

// Incremented before use, so the first state gets 1 and 0 remains the generation of a LuaRef that
// never held a value.
std::atomic<std::uint64_t> g_generation{0};

ModuleLoader& Loader() {
    static ModuleLoader loader;
    return loader;
}
const bool g_loaderReset = engine::RegisterStaticReset([] { Loader() = nullptr; });

struct NativeLibrary {
    std::string name;
    lua_CFunction open;
};
// The libraries known without AddNativeLibrary; the static reset puts the list back to these.
std::vector<NativeLibrary> BuiltInLibraries() {
    return {{"lpeg", luaopen_lpeg}, {"protobuf.c", luaopen_protobuf_c}};
}
std::vector<NativeLibrary>& NativeLibraries() {
    static std::vector<NativeLibrary> libs = BuiltInLibraries();
    return libs;
}
const bool g_librariesReset = engine::RegisterStaticReset([] { NativeLibraries() = BuiltInLibraries(); });

// With no loader set, every name counts as not found. The bytes stay owned by the loader's side;
// callers here read them and never free them.
const std::vector<std::uint8_t>* FindModule(const std::string& name) {
    const ModuleLoader& loader = Loader();
    return loader ? loader(name) : nullptr;
}

int Panic(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    engine::Log::Error(std::string("Lua panic: ") + (msg ? msg : "(no message)"));
    return 0;  // Lua aborts
}

// Where load keeps the piece a reader function returned last, so that it lives while it is parsed.
constexpr int kReaderPiece = 5;

// Called by lua_load for each piece, with the script's reader function in slot 1. The returned
// pointer belongs to the string in slot 5, so that slot must stay untouched until the next call. A
// number passes lua_isstring and is converted in place there. Nil ends the chunk, and so does an
// empty string, since lua_load stops at size 0. An error raised here comes back to LoadText as the
// status of lua_load.
const char* ReadPiece(lua_State* L, void*, std::size_t* size) {
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, kReaderPiece);
    return lua_tolstring(L, kReaderPiece, size);
}

// Moves the top n values to just above the first args slots and drops what lay between, so that a
// function that used scratch slots still leaves only its results above its arguments.
int ResultsAbove(lua_State* L, int args, int n) {
    const int from = lua_gettop(L) - n + 1;
    for (int i = 0; i < n; ++i) lua_copy(L, from + i, args + 1 + i);
    lua_settop(L, args + n);
    return n;
}

// load(chunk [, name [, mode [, env]]]) as the base library's, but text only whatever the mode says.
// It is a function of its own rather than a wrapper around the original: a wrapper's upvalue would
// hand the unrestricted load to any script through debug.getupvalue.
int LoadText(lua_State* L) {
    // load takes four arguments; more are dropped, as the reader's scratch slot lies above them.
    if (lua_gettop(L) > kReaderPiece - 1) lua_settop(L, kReaderPiece - 1);
    const int args = lua_gettop(L);
    std::size_t len = 0;
    const char* text = lua_tolstring(L, 1, &len);
    // Tested for absence, not nil: an explicit nil environment is still applied to the chunk. It
    // has to be read before lua_settop below pads the stack, after which slot 4 would always
    // exist.
    const int env = lua_isnone(L, 4) ? 0 : 4;
    int status;
    if (text) {
        const char* name = luaL_optstring(L, 2, text);
        status = luaL_loadbufferx(L, text, len, name, "t");
    } else {
        const char* name = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        // Pads the stack up to slot 5, which ReadPiece replaces with each piece.
        lua_settop(L, kReaderPiece);
        status = lua_load(L, ReadPiece, nullptr, name, "t");
    }
    if (status != LUA_OK) {
        luaL_pushfail(L);
        // Puts the nil below the message, giving the nil, message pair that load returns on
        // failure.
        lua_insert(L, -2);
        return ResultsAbove(L, args, 2);
    }
    if (env) {
        lua_pushvalue(L, env);
        // The first upvalue of a loaded chunk is its _ENV. lua_setupvalue pops the value only when
        // it succeeds, so a failure has to pop it here.
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return ResultsAbove(L, args, 1);
}

// package.searchers entry: finds the module through the process's module loader.
int SearchModule(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const std::vector<std::uint8_t>* bytes = nullptr;
    bool failed = false;
    try {
        bytes = FindModule(name);
        if (bytes) {
            std::string chunk = LuaServer::ModuleChunkName(name);
            lua_pushlstring(L, chunk.data(), chunk.size());
        }
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
        failed = true;
    } catch (...) {
        lua_pushliteral(L, "unknown native exception");
        failed = true;
    }
    if (failed) return luaL_error(L, "error loading module '%s': %s", name, lua_tostring(L, -1));
    if (!bytes) {
        lua_pushfstring(L, "no module '%s' in the script cache", name);
        return 1;
    }
    const char* chunkName = lua_tostring(L, -1);
    if (luaL_loadbufferx(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunkName, "t") !=
        LUA_OK)
        return luaL_error(L, "error loading module '%s':\n\t%s", name, lua_tostring(L, -1));
    // Skips the leading "@", so for game.ui.main the second result, which require passes on to the
    // chunk, is "game/ui/main.lua". chunkName points into the string in slot 2 and must be used
    // before that slot is removed.
    lua_pushstring(L, chunkName + 1);
    lua_remove(L, 2);  // the chunk name: the results stand right above the argument
    return 2;
}

// os.exit([code [, close]]) for scripts: the application quits as the engine quits (Application::Exit:
// quit handlers, the last save of the preferences, the log writer drained) and the process exits
// with code (true or none: success, false: failure). The state is never closed, close or not: the
// call running os.exit never returns to it.
int ExitBody(lua_State* L) {
    int code = EXIT_SUCCESS;
    if (lua_isboolean(L, 1))
        code = lua_toboolean(L, 1) ? EXIT_SUCCESS : EXIT_FAILURE;
    else if (!lua_isnoneornil(L, 1))
        code = Arg<int>::Get(L, 1);
    engine::Application::Exit(code);
}

// Runs under lua_pcall from the constructor, so an error while opening libraries becomes a status
// instead of a panic. luaL_openlibs has to come first, because the steps after it replace or
// remove what it installs.
int InitState(lua_State* L) {
    luaL_openlibs(L);

    lua_getglobal(L, "os");
    lua_pushcfunction(L, (&Protected<&ExitBody>));
    lua_setfield(L, -2, "exit");
    lua_pop(L, 1);

    lua_pushcfunction(L, Balanced<LoadText>);
    lua_setglobal(L, "load");
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");

    lua_getglobal(L, "package");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    // Builds a new searcher list of two entries: the standard preload searcher, taken from the old
    // list, and then SearchModule. The standard searchers that look through the file system are
    // left out. require reads this field at each call, so replacing the table is enough.
    lua_createtable(L, 2, 0);
    lua_getfield(L, -2, "searchers");
    lua_rawgeti(L, -1, 1);  // package.preload
    lua_remove(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, Balanced<SearchModule>);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -2, "searchers");
    lua_pop(L, 1);

    // A registry table with weak values, keyed by the address of kCacheKey: an entry in it does
    // not keep its value alive, and the collector drops it.
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kCacheKey);

    // __gc must be in this metatable before any userdata receives it, because Lua marks an object
    // for finalization at the moment the metatable is set.
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, detail::BoxGc);
    lua_setfield(L, -2, "__gc");
    lua_pushliteral(L, "native function");
    lua_setfield(L, -2, "__name");
    lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kHolderMetaKey);
    return 0;
}

int IsNull(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 1);
        return 1;
    }
    // Values that are no box, such as numbers or plain tables, give a null b and so count as not
    // null.
    detail::Box* b = detail::ToBox(L, 1);
    lua_pushboolean(L, b && !b->alive());
    return 1;
}

int RunRegistrationBody(lua_State* L) {
    // The pointer is read before the stack is cleared, so the registration starts with an empty
    // stack. It belongs to the BindJob and is only borrowed here.
    auto* fn = static_cast<Registration*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    (*fn)(L);
    return 0;
}

int OpenLibrary(lua_State* L) {
    auto* lib = static_cast<NativeLibrary*>(lua_touserdata(L, 1));
    // Records the module in package.loaded, so a later require finds it without searching, and the
    // final 0 keeps it from becoming a global. A library already loaded there is not opened again,
    // which makes a repeated name harmless.
    luaL_requiref(L, lib->name.c_str(), lib->open, 0);
    lua_pop(L, 1);  // the module's copy that luaL_requiref leaves
    return 0;
}

// " lpeg\r" gives b = 1 and a last index of 4, so four characters are kept: "lpeg". Text of blanks
// alone gives an empty string.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

// Takes effect for every state at its next lookup, as the loader is read afresh each time; modules
// already loaded stay as they are.
void SetModuleLoader(ModuleLoader loader) {
    Loader() = std::move(loader);
}

// A known name gets its opener replaced in place, so names stay unique in the list. Nothing is
// opened until OpenNativeLibraries meets the name in its resource.
void AddNativeLibrary(const std::string& name, lua_CFunction open) {
    for (auto& lib : NativeLibraries())
        if (lib.name == name) {
            lib.open = open;
            return;
        }
    NativeLibraries().push_back({name, open});
}

// ---- the state ----------------------------------------------------------------------------------

LuaServer::LuaServer() {
    L_ = luaL_newstate();
    if (!L_) throw std::bad_alloc();
    // The handle is filled in and stored in the state's extra space before InitState runs. Lua
    // copies the main thread's extra space into each new coroutine, so all threads lead to the
    // same handle. The stored pointer is raw; handle_ keeps its target alive.
    handle_ = std::make_shared<detail::StateHandle>();
    handle_->L = L_;
    handle_->generation = ++g_generation;
    handle_->server = this;
    *static_cast<detail::StateHandle**>(lua_getextraspace(L_)) = handle_.get();
    lua_atpanic(L_, Panic);
    lua_pushcfunction(L_, Balanced<InitState>);
    if (lua_pcall(L_, 0, 0, 0) != LUA_OK) {
        // The message lives on the Lua stack, so it is copied before the state closes. The
        // destructor does not run when a constructor throws, which is why the state is closed
        // here, with the handle already reading as closed.
        std::string msg = detail::SafeToString(L_, -1);
        handle_->L = nullptr;
        lua_close(L_);
        throw std::runtime_error("Lua state could not start: " + msg);
    }
}

LuaServer::~LuaServer() {
    // References read null from here on; those released while the state closes do nothing.
    handle_->L = nullptr;
    // Finalizers run in here and can still reach the server through From, since the handle's
    // server pointer is cleared only afterwards.
    lua_close(L_);
    handle_->server = nullptr;
}

std::uint64_t LuaServer::generation() const {
    return handle_->generation;
}

bool LuaServer::busy() const {
    // Native code only ever calls into the main thread, so any call in progress, a coroutine's
    // included (its resume is a call on the main thread), leaves a frame there.
    lua_Debug ar;
    return lua_getstack(L_, 0, &ar) != 0;
}

LuaServer* LuaServer::From(lua_State* L) {
    detail::StateHandle* h = detail::HandleOf(L);
    return h ? h->server : nullptr;
}

void LuaServer::CollectGarbage() {
    lua_gc(L_, LUA_GCCOLLECT);
}

LuaRef LuaServer::NewTable() const {
    lua_newtable(L_);
    return LuaRef::Pop(L_);
}

// ---- modules and chunks -------------------------------------------------------------------------

std::string LuaServer::ModuleChunkName(const std::string& name) {
    // game.ui.main becomes "@game/ui/main.lua". The "@" tells Lua that the rest is a file name, so
    // error positions start with game/ui/main.lua and the line number.
    std::string path = name;
    for (char& c : path)
        if (c == '.') c = '/';
    return "@" + path + ".lua";
}

namespace {
// The handler goes to base + 1, the compiled chunk to base + 2 and the optional argument above it,
// where the chunk sees it as "...". A syntax error leaves its message in the chunk's place, so
// FinishCall can treat it like a failed call. Mode "t" accepts source text only.
CallResult RunChunk(lua_State* L, const char* data, std::size_t size, const std::string& chunkName,
                    const std::string* arg) {
    int base = detail::BeginCall(L, 2);
    int status = luaL_loadbufferx(L, data, size, chunkName.c_str(), "t");
    if (status != LUA_OK) return detail::FinishCall(L, base, status);
    int nargs = 0;
    if (arg) {
        lua_pushlstring(L, arg->data(), arg->size());
        nargs = 1;
    }
    return detail::FinishCall(L, base, lua_pcall(L, nargs, 1, base + 1));
}
}  // namespace

// Runs the module's text at each call; package.loaded is neither consulted nor filled, unlike with
// require. The module's own name is passed as the chunk's argument.
CallResult LuaServer::TryDoFile(const std::string& name) {
    const std::vector<std::uint8_t>* bytes = nullptr;
    try {
        bytes = FindModule(name);
    } catch (const std::exception& e) {
        CallResult r;
        r.status = CallResult::Status::Failed;
        r.error.message = "error loading module '" + name + "': " + e.what();
        return r;
    }
    if (!bytes) {
        // Logged here because LogFailure ignores the Missing status, so DoFile reports an absent
        // module once.
        engine::Log::Error(fmt::format("Can't find {0}", name));
        CallResult r;
        r.status = CallResult::Status::Missing;
        r.error.message = fmt::format("Can't find {0}", name);
        return r;
    }
    return RunChunk(L_, reinterpret_cast<const char*>(bytes->data()), bytes->size(), ModuleChunkName(name),
                    &name);
}

LuaRef LuaServer::DoFile(const std::string& name) {
    CallResult r = TryDoFile(name);
    detail::LogFailure(r);
    return std::move(r.value);
}

CallResult LuaServer::TryDoString(const std::string& code, const std::string& chunkName) {
    // An unnamed chunk uses its own source as its name, from which Lua builds the [string "..."]
    // prefix of its messages.
    return RunChunk(L_, code.data(), code.size(), chunkName.empty() ? code : chunkName, nullptr);
}

LuaRef LuaServer::DoString(const std::string& code, const std::string& chunkName) {
    CallResult r = TryDoString(code, chunkName);
    detail::LogFailure(r);
    return std::move(r.value);
}

// ---- globals ------------------------------------------------------------------------------------

LuaRef LuaServer::Global(std::string_view dottedName) const {
    if (!lua_checkstack(L_, 5)) return {};
    lua_pushglobaltable(L_);
    // Either outcome leaves one value above the globals table: the result or the error. That is
    // why the failing branch pops two, while the other lets Pop take the result and then removes
    // the table.
    if (!detail::PushPath(L_, -1, dottedName)) {
        engine::Log::Error("Lua: looking up " + std::string(dottedName) +
                           " failed: " + detail::SafeToString(L_, -1));
        lua_pop(L_, 2);
        return {};
    }
    LuaRef r = LuaRef::Pop(L_);
    lua_pop(L_, 1);
    return r;
}

// Consumes the value on top of the stack, on failure as well. For "game.ui.open" the last dot is
// at 7, so the key is "open" and the namespace "game.ui"; a name without a dot goes straight into
// the globals table.
void LuaServer::SetGlobalFromTop(std::string_view dottedName) {
    const int value = lua_gettop(L_);
    auto dot = dottedName.rfind('.');
    std::string_view key = dot == std::string_view::npos ? dottedName : dottedName.substr(dot + 1);
    try {
        if (dot == std::string_view::npos)
            lua_pushglobaltable(L_);
        else
            detail::PushNamespace(L_, dottedName.substr(0, dot));
    } catch (...) {
        lua_settop(L_, value - 1);
        throw;
    }
    lua_pushlstring(L_, key.data(), key.size());
    lua_pushvalue(L_, value);
    // A raw store, so a __newindex on the target table does not run.
    lua_rawset(L_, -3);
    lua_settop(L_, value - 1);
}

CallResult LuaServer::MissingFunction(std::string_view dottedName) const {
    CallResult r;
    r.status = CallResult::Status::Failed;
    r.error.message = "attempt to call a nil value (global '" + std::string(dottedName) + "')";
    return r;
}

CallResult LuaServer::TryCallList(std::string_view dottedName, const std::vector<LuaRef>& args) const {
    // The name is resolved again at each call, so a function redefined by a script is picked up. A
    // lookup that raises is logged by Global and then also ends as a missing function.
    LuaRef fn = Global(dottedName);
    if (!fn) return MissingFunction(dottedName);
    return fn.TryCallList(args);
}

LuaRef LuaServer::CallList(std::string_view dottedName, const std::vector<LuaRef>& args) const {
    CallResult r = TryCallList(dottedName, args);
    detail::LogFailure(r);
    return std::move(r.value);
}

// ---- start --------------------------------------------------------------------------------------

struct LuaServer::BindJob {
    // Filled completely by Start before the routine begins and left unchanged after that, so the
    // pointers into it that RunRegistration passes to Lua stay valid. The routine shares ownership
    // of the job across its suspensions.
    RegistrationList registrations;
    BindOptions options;
    void Report(int p) const {
        if (options.progress) options.progress(p);
    }
};

namespace {
// A failing registration is logged and the binding goes on with the next one. Both exits restore
// the stack to base, so failures do not pile up slots.
void RunRegistration(lua_State* L, Registration* fn) {
    int base = detail::BeginCall(L, 2);
    lua_pushcfunction(L, (&Protected<&RunRegistrationBody>));
    lua_pushlightuserdata(L, fn);
    int status = lua_pcall(L, 1, 0, base + 1);
    if (status != LUA_OK) {
        CallResult r = detail::FinishCall(L, base, status);
        engine::Log::Error("Lua registration failed: " + r.error.Describe());
        return;
    }
    lua_settop(L, base);
}
}  // namespace

// The lists are collected at once, while the registrations run in the routine. True therefore
// means only that the routine was started; the end of the binding shows in bound_ and the
// completed callback.
bool LuaServer::Start(engine::Component& driver, BindOptions options) {
    auto job = std::make_shared<BindJob>();
    job->options = std::move(options);
    job->Report(0);
    for (auto& list : job->options.lists) {
        if (!list) continue;
        RegistrationList part = list();
        job->registrations.insert(job->registrations.end(), part.begin(), part.end());
    }
    job->Report(2);
    return driver.StartRoutine(BindRoutine(handle_, job), "Lua binding") != nullptr;
}

// The arguments are held by value in the coroutine frame, and the server is reached through a weak
// handle instead of this, because it may be destroyed between two frames.
engine::Routine LuaServer::BindRoutine(std::weak_ptr<detail::StateHandle> state,
                                       std::shared_ptr<BindJob> job) {
    const std::size_t count = job->registrations.size();
    int sinceReport = 0;
    for (std::size_t n = 0; n < count; ++n) {
        {
            // The handle is locked anew for each registration and released at the end of this
            // block, so it is not kept alive while the routine is suspended.
            auto st = state.lock();
            if (!st || !st->L) co_return;
            RunRegistration(st->L, &job->registrations[n]);
        }
        // Single precision, as the start-up screen's values have always been computed.
        const float share = static_cast<float>(n) / static_cast<float>(count);
        // With 1000 registrations, n = 500 gives a share of 0.5 and so 49 + 2 = 51; the first 2
        // percent were reported by Start.
        const int p = static_cast<int>(share * 98.0f) + 2;
        ++sinceReport;
        // Reports and yields a frame only at multiples of five and after at least 21
        // registrations. With 1000 of them, p first reaches 5 at n = 31, when sinceReport is 32;
        // the reset then keeps the following n, which also give 5, from reporting again. With 20
        // or fewer, the loop never yields.
        if (p % 5 == 0 && sinceReport >= 21) {
            job->Report(p);
            sinceReport = 0;
            co_await engine::NextFrame();
        }
    }
    // 100 is shown one frame before the support functions and native libraries are in place, so it
    // is no sign that the server is ready.
    job->Report(100);
    co_await engine::NextFrame();
    // A frame has passed, so the state may have closed meanwhile and must be checked again.
    auto st = state.lock();
    if (!st || !st->L || !st->server) co_return;
    LuaServer* server = st->server;
    server->RegisterSupport();
    if (job->options.openNativeLibraries) server->OpenNativeLibraries();
    // Set before the callback, so that code run from completed already finds the server bound.
    server->bound_ = true;
    if (job->options.completed) job->options.completed();
}

void LuaServer::RegisterSupport() {
    lua_pushglobaltable(L_);
    lua_pushliteral(L_, "IsNull");
    lua_pushcfunction(L_, Balanced<IsNull>);
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
}

// Opens the libraries the resource names, one per line and in that order. A missing resource, an
// unknown name or a failing opener is logged and does not stop the binding; the remaining names
// are still tried.
void LuaServer::OpenNativeLibraries() {
    auto text = engine::Resources::LoadText("lua3rdmeta");
    if (!text) {
        engine::Log::Warning("lua3rdmeta is missing: no native Lua library opened");
        return;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // Lines are split at "\n" alone, so a "\r" before it would otherwise end up in the name
        // and make the lookup miss.
        std::string name = Trim(line);
        if (name.empty()) continue;
        NativeLibrary* lib = nullptr;
        for (auto& l : NativeLibraries())
            if (l.name == name) lib = &l;
        if (!lib) {
            engine::Log::Error(fmt::format("Unknown native Lua library {0} in lua3rdmeta", name));
            continue;
        }
        int base = detail::BeginCall(L_, 3);
        lua_pushcfunction(L_, Balanced<OpenLibrary>);
        lua_pushlightuserdata(L_, lib);
        int status = lua_pcall(L_, 1, 0, base + 1);
        if (status != LUA_OK) {
            CallResult r = detail::FinishCall(L_, base, status);
            engine::Log::Error(
                fmt::format("Opening native Lua library {0} failed: {1}", name, r.error.Describe()));
            continue;
        }
        lua_settop(L_, base);
    }
}

}  // namespace jexlua
