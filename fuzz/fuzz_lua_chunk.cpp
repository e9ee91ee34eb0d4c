// A chunk of script text run by the script server (TryDoString): whatever it is, the server must
// come back with a result and keep working; a precompiled (binary) chunk is refused.
//
// The state is fenced for fuzzing, not for the game:
//  - a count hook ends a chunk after about 100k instructions (and, once over, at every instruction,
//    so that pcall cannot keep it going), and one that holds more than 32 MiB;
//  - the allocator refuses single blocks over 4 MiB and a state over 128 MiB;
//  - the pattern functions refuse a subject and pattern whose backtracking could run for minutes
//    inside one C call, where no hook runs;
//  - Lua runs finalizers with hooks off, so nothing could end one that loops: setmetatable refuses
//    a metatable with __gc;
//  - what reaches the machine or the process is removed: io, os.execute, exit, remove, rename,
//    tmpname, setlocale and getenv, and the debug library but traceback.
// A fresh server runs each input, so a finding replays from its input alone.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/LuaServer.h"

namespace {

constexpr int kHookEvery = 1000;
constexpr long kInstructionBudget = 100000;
constexpr std::size_t kMaxBlock = 4u << 20;
constexpr std::size_t kMaxState = 128u << 20;
constexpr std::size_t kMaxLive = 32u << 20;
// Matching a pattern of m bytes with q repetition items (and balances, back-references) against a
// subject of n bytes costs up to about m * n^(q+1) steps.
constexpr double kMaxPatternSteps = 5e7;

struct Budget {
    long spent = 0;
    std::size_t used = 0;
    std::size_t limit = kMaxState;
    lua_Alloc next = nullptr;
    void* nextUd = nullptr;
};
Budget g_budget;

void* LimitedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* b = static_cast<Budget*>(ud);
    std::size_t old = ptr ? osize : 0;
    if (nsize > old && (nsize > kMaxBlock || b->used + (nsize - old) > b->limit)) return nullptr;
    void* p = b->next(b->nextUd, ptr, osize, nsize);
    if (p || nsize == 0) b->used = b->used - old + nsize;
    return p;
}

void Hook(lua_State* L, lua_Debug*) {
    g_budget.spent += kHookEvery;
    if (g_budget.spent > kInstructionBudget) {
        lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
        luaL_error(L, "fuzz: instruction budget exceeded");
    }
    if (g_budget.used > kMaxLive) luaL_error(L, "fuzz: memory budget exceeded");
}

int PatternGuard(lua_State* L) {
    std::size_t n = 0, plen = 0;
    const char* subject = luaL_checklstring(L, 1, &n);
    const char* pattern = luaL_checklstring(L, 2, &plen);
    (void)subject;
    int items = 0;
    for (std::size_t i = 0; i < plen; ++i)
        if (std::memchr("*+-?", pattern[i], 4) ||
            (pattern[i] == '%' && i + 1 < plen && std::memchr("b123456789", pattern[i + 1], 10)))
            ++items;
    double steps = static_cast<double>(plen) + 1;
    for (int i = 0; i <= items && steps <= kMaxPatternSteps; ++i) steps *= static_cast<double>(n) + 1;
    if (steps > kMaxPatternSteps) return luaL_error(L, "fuzz: pattern too costly");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

constexpr const char* kFence = R"(
io = nil
package.loaded.io = nil
print = function() end
for _, name in ipairs{"execute", "exit", "remove", "rename", "tmpname", "setlocale", "getenv"} do
    os[name] = nil
end
debug = {traceback = debug.traceback}
package.loaded.debug = debug
local setmt = setmetatable
setmetatable = function(t, mt)
    if type(mt) == "table" and rawget(mt, "__gc") ~= nil then error("fuzz: no finalizers", 2) end
    return setmt(t, mt)
end
)";

std::unique_ptr<jexlua::LuaServer> NewServer() {
    auto server = std::make_unique<jexlua::LuaServer>();
    server->RegisterSupport();
    lua_State* L = server->state();
    auto r = server->TryDoString(kFence, "=fence");
    if (!r.ok()) jexfuzz::Finding("fuzz harness: fencing failed: " + r.error.message);
    lua_getglobal(L, "string");
    for (const char* name : {"find", "match", "gmatch", "gsub"}) {
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, PatternGuard, 1);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
    g_budget.used = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT)) * 1024 +
                    static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB));
    g_budget.next = lua_getallocf(L, &g_budget.nextUd);
    lua_setallocf(L, LimitedAlloc, &g_budget);
    return server;
}

void Arm(lua_State* L, std::size_t limit = kMaxState) {
    g_budget.spent = 0;
    g_budget.limit = limit;
    lua_sethook(L, Hook, LUA_MASKCOUNT, kHookEvery);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string chunk(reinterpret_cast<const char*>(data), size);
    auto server = NewServer();
    lua_State* L = server->state();

    Arm(L);
    const int top = lua_gettop(L);
    jexlua::CallResult r = server->TryDoString(chunk, "=input");
    jexfuzz::Check(lua_gettop(L) == top, "TryDoString left the stack changed");
    jexfuzz::Check(
        r.status == jexlua::CallResult::Status::Ok || r.status == jexlua::CallResult::Status::Failed,
        "TryDoString gave neither a value nor a failure");
    if (size > 0 && data[0] == LUA_SIGNATURE[0])
        jexfuzz::Check(!r.ok() && r.error.message.find("binary chunk") != std::string::npos,
                       "a binary chunk was not refused: " + r.error.message);
    r = {};

    // The server keeps working: finalizers run, and a plain chunk gives its value.
    Arm(L);
    lua_gc(L, LUA_GCCOLLECT);
    // The probe's few bytes are never refused, however full the chunk left the state.
    Arm(L, SIZE_MAX);
    jexlua::CallResult probe = server->TryDoString("return 40 + 2", "=probe");
    jexfuzz::Check(probe.ok() && probe.value.As<int>() == 42,
                   "the server failed after the chunk: " + probe.error.message);
    probe = {};
    // Closing runs the finalizers still pending; the hook stays to end any that would not return.
    Arm(L);
    server.reset();
    engine::Log::Clear();
    return 0;
}
