// A bound static function and a bound method called from a Lua loop, against hand-written
// lua_CFunctions doing the same work (adding two numbers) through the bare C API.
#include <benchmark/benchmark.h>

#include "bench/BestTimes.h"

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>

#include <unistd.h>

#include "platform/engine/ComponentTypes.h"
#include "platform/lua/Binding.h"

namespace {

// Both the loop length and the expected sum: each call adds 1, so a run must end at exactly
// 1000000, which a double holds without rounding.
constexpr int kCalls = 1000000;

// With bias left at 0 the method returns the same sum as the static function, so one check in Loop
// serves both.
struct Adder {
    double bias = 0;
    double Add(double a, double b) const { return a + b + bias; }
    static double AddStatic(double a, double b) { return a + b; }
};

int BareAdd(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
    return 1;
}

// Argument 1 is the object, as o:Add(s, 1) passes it, so the numbers sit at 2 and 3.
// luaL_checkudata compares the metatable on every call and raises a Lua error for any other value.
int BareMethodAdd(lua_State* L) {
    auto* a = static_cast<Adder*>(luaL_checkudata(L, 1, "BareAdder"));
    lua_pushnumber(L, a->Add(luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
    return 1;
}

void RegisterAdder(lua_State* L) {
    jexlua::Class<Adder>(L, "Bench.Adder")
        .Constructor<>()
        .Method<&Adder::Add>("Add")
        .Static<&Adder::AddStatic>("Add");
}

// lua is declared first, so it is built before the references and destroyed after them.
struct Fixture {
    jexlua::LuaServer lua;
    jexlua::LuaRef staticLoop, methodLoop;
    jexlua::LuaRef bareTable, boundTable, bareObject, boundObject;

    Fixture() {
        lua_State* L = lua.state();
        RegisterAdder(L);

        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, BareAdd);
        lua_setfield(L, -2, "Add");
        bareTable = jexlua::LuaRef::Pop(L);

        luaL_newmetatable(L, "BareAdder");
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, BareMethodAdd);
        lua_setfield(L, -2, "Add");
        // The setfield before this one popped the function into the method table; this one pops
        // that table into the metatable. The pop that follows drops only the stack's copy, as the
        // registry keeps the metatable under its name.
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        // The Adder lives in memory that Lua owns and collects. No __gc is set, which is fine only
        // while Adder has a trivial destructor.
        new (lua_newuserdatauv(L, sizeof(Adder), 0)) Adder();
        luaL_setmetatable(L, "BareAdder");
        bareObject = jexlua::LuaRef::Pop(L);

        boundTable = lua.Global("Bench.Adder");
        boundObject = lua.Ref(std::make_shared<Adder>());
        // t.Add is looked up on every pass, so the timing covers the field lookup as well as the
        // call, for both tables.
        staticLoop = lua.DoString(
            "return function(t, n) local s = 0 for i = 1, n do s = t.Add(s, 1) end return s end");
        methodLoop = lua.DoString(
            "return function(o, n) local s = 0 for i = 1, n do s = o:Add(s, 1) end return s end");
    }
};

// Built on first use, which comes after main has registered the component types. Callers evaluate
// F() before entering Loop, so the set-up stays out of the timing.
Fixture& F() {
    static Fixture f;
    return f;
}

// One benchmark iteration is a single entry from C++ and kCalls calls made inside Lua, so the cost
// of Invoke is spread thin.
void Loop(benchmark::State& state, const jexlua::LuaRef& loop, const jexlua::LuaRef& target) {
    for (auto _ : state) {
        double s = loop.Invoke<double>(target, kCalls);
        if (s != kCalls) state.SkipWithError("wrong sum");
        benchmark::DoNotOptimize(s);
    }
}

void BM_lua_static_call_bare(benchmark::State& s) {
    Loop(s, F().staticLoop, F().bareTable);
}
void BM_lua_static_call_bound(benchmark::State& s) {
    Loop(s, F().staticLoop, F().boundTable);
}
void BM_lua_method_call_bare(benchmark::State& s) {
    Loop(s, F().methodLoop, F().bareObject);
}
void BM_lua_method_call_bound(benchmark::State& s) {
    Loop(s, F().methodLoop, F().boundObject);
}

// Alternating the two sides over several repetitions and keeping each one's best time keeps
// another process's load from deciding the ratio.
#define JEX_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Repetitions(7)->MinTime(0.2)
JEX_BENCH(BM_lua_static_call_bare);
JEX_BENCH(BM_lua_static_call_bound);
JEX_BENCH(BM_lua_method_call_bare);
JEX_BENCH(BM_lua_method_call_bound);

using jexbench::BestTimes;

}  // namespace

int main(int argc, char** argv) {
    engine::RegisterComponentTypes(engine::EngineComponentTypes());
    benchmark::Initialize(&argc, argv);
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"lua_static_call", "lua_method_call"}) {
        auto bound = reporter.best.find(std::string("BM_") + name + "_bound");
        auto bare = reporter.best.find(std::string("BM_") + name + "_bare");
        // A filter on the command line can leave out either side; the pair is then skipped.
        if (bound == reporter.best.end() || bare == reporter.best.end()) continue;
        // Seconds for a whole run become nanoseconds a call: 0.05 s * 1e9 / 1000000 gives 50.
        std::printf("FIGURE %s_bound %.2f ns/call\n", name, bound->second * 1e9 / kCalls);
        std::printf("FIGURE %s_bare %.2f ns/call\n", name, bare->second * 1e9 / kCalls);
        std::printf("RATIO %s %.3f\n", name, bound->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
