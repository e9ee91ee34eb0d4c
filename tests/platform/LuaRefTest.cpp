// LuaRef identity and life, and calls from native code into Lua by name and by reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/LuaTestFixture.h"

namespace {

// Holds Lua values in native code and checks what such references equal, when they go null and how
// calls through them succeed or fail. Scripts pass values to Keep, which stores them in this
// vector for the test to compare by position. The vector outlives every fixture, so it is emptied
// both before a test's script runs and before the base teardown. The calling tests share the small
// game.mod table, whose functions return, count, or raise in a known way.
std::vector<jexlua::LuaRef> g_kept;
void Keep(jexlua::LuaRef r) {
    g_kept.push_back(std::move(r));
}

class LuaRefs : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        g_kept.clear();
        // The fixture class serves merely as a type to hang the static function on; no instance of
        // it is passed to Lua.
        jexlua::Class<LuaRefs>(lua->state(), "Test.Refs").Static<&Keep>("Keep");
        lua->DoString(R"(
            game = { mod = {} }
            function game.mod.add(a, b) return a + b, 'second' end
            function game.mod.count(...) return select('#', ...) end
            function game.mod.seven() return 7 end
            function game.mod.fail(why) error('broken: ' .. tostring(why)) end
        )");
    }
    void TearDown() override {
        // Comes before the base teardown so that no kept reference stays behind in the global
        // vector once the fixture is gone.
        g_kept.clear();
        LuaTest::TearDown();
    }
};

TEST_F(LuaRefs, TheSameValueIsTheSameReference) {
    lua->DoString(R"(
        local args, fn = {1, 2}, function() end
        Test.Refs.Keep(args); Test.Refs.Keep(args); Test.Refs.Keep({1, 2})
        Test.Refs.Keep(fn); Test.Refs.Keep(fn); Test.Refs.Keep(function() end)
        Test.Refs.Keep('text'); Test.Refs.Keep('te' .. 'xt')
    )");
    // Positions 0 to 2 are tables, 3 to 5 functions, 6 and 7 strings.
    ASSERT_EQ(g_kept.size(), 8u);
    EXPECT_EQ(g_kept[0], g_kept[1]);
    // Equal contents are not enough: {1, 2} written twice makes two tables, and tables compare by
    // identity.
    EXPECT_FALSE(g_kept[0] == g_kept[2]);
    EXPECT_EQ(g_kept[3], g_kept[4]);
    EXPECT_FALSE(g_kept[3] == g_kept[5]);
    // Strings compare by value, so one joined at run time equals the literal.
    EXPECT_EQ(g_kept[6], g_kept[7]);
    EXPECT_TRUE(g_kept[0].isTable() && g_kept[3].isFunction());
    // Stored natively, the table is still the script's table.
    lua->DoString("shared = {}");
    jexlua::LuaRef shared = lua->Global("shared");
    shared.RawSet("mark", 5);
    EXPECT_EQ(Eval("shared.mark"), "5");
    EXPECT_EQ(shared, lua->Global("shared"));
    // A path whose first step is already missing gives a null reference rather than an error.
    EXPECT_EQ(jexlua::LuaRef(), lua->Global("nothing.here"));
}

TEST_F(LuaRefs, ReferencesReadNullOnceTheirStateIsClosed) {
    jexlua::LuaRef table = lua->DoString("return {}");
    jexlua::LuaRef fn = lua->Global("game.mod.seven");
    jexlua::LuaRef copy = table;
    const auto firstGeneration = lua->generation();
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(table.generation(), firstGeneration);

    // The new server is built while the old one still exists; the assignment then destroys the old
    // one, closing the state that all three references came from.
    lua = std::make_unique<jexlua::LuaServer>();
    EXPECT_NE(lua->generation(), firstGeneration);
    for (const auto* r : {&table, &fn, &copy}) {
        EXPECT_TRUE(r->isNull());
        EXPECT_EQ(r->state(), nullptr);
        EXPECT_EQ(r->type(), LUA_TNIL);
    }
    EXPECT_EQ(table, jexlua::LuaRef());
    EXPECT_FALSE(fn.Call());
    EXPECT_EQ(fn.TryCall().status, jexlua::CallResult::Status::Closed);
    // With no state left to call into, Invoke falls back to the default of its result type, and as
    // the next check shows, none of these calls logs an error.
    EXPECT_EQ(fn.Invoke<int>(), 0);
    EXPECT_TRUE(Lines(engine::LogType::Error).empty());
    // Releasing them now touches nothing (the sanitizer build checks it).
    table = {};
    copy = {};
}

TEST_F(LuaRefs, CallsByNameAndByReference) {
    EXPECT_EQ(lua->Call("game.mod.seven").As<int>(), 7);
    EXPECT_EQ(lua->Call("game.mod.count", "one").As<int>(), 1);
    EXPECT_EQ(lua->Call("game.mod.add", 2, 3).As<int>(), 5);  // the first result only
    // The empty third item is a null reference. It still takes an argument slot as nil, and
    // select('#') counts it, hence 3.
    EXPECT_EQ(lua->CallList("game.mod.count", {lua->Ref(1), lua->Ref("x"), {}}).As<int>(), 3);

    jexlua::LuaRef add = lua->Global("game.mod.add");
    EXPECT_EQ(add.Call(1.5, 1.5).As<double>(), 3.0);
    EXPECT_EQ(add.CallList({lua->Ref(4), lua->Ref(5)}).As<int>(), 9);
    EXPECT_EQ(add.Invoke<int>(20, 22), 42);
    EXPECT_EQ(lua->Global("game.mod").Get("seven").Call().As<int>(), 7);
    // A tuple argument spreads over several parameters.
    EXPECT_EQ(lua->Global("game.mod.count").Call(std::tuple<int, int, int>{1, 2, 3}).As<int>(), 3);
    // Table fields are found through metatables too.
    lua->DoString("proxy = setmetatable({}, {__index = game.mod})");
    // proxy has no fields of its own, so a raw lookup along the path would miss seven.
    EXPECT_EQ(lua->Global("proxy.seven").Call().As<int>(), 7);
    EXPECT_TRUE(Lines(engine::LogType::Error).empty());
}

TEST_F(LuaRefs, FailedCallsComeBackWithMessageSourceAndTraceback) {
    auto r = lua->TryCall("game.mod.fail", "why");
    ASSERT_EQ(r.status, jexlua::CallResult::Status::Failed);
    EXPECT_NE(r.error.message.find("broken: why"), std::string::npos);
    EXPECT_EQ(r.error.message.rfind(r.error.source, 0), 0u);  // the message starts with its source
    EXPECT_NE(r.error.source.find(":6: "), std::string::npos) << r.error.source;
    EXPECT_NE(r.error.traceback.find("stack traceback:"), std::string::npos);
    EXPECT_FALSE(r.value);
    EXPECT_TRUE(Lines(engine::LogType::Error).empty());  // the trying form logs nothing

    struct Case {
        // Stored as a callable so that each call runs inside the loop, after the log is cleared,
        // and not while the table is being built.
        std::function<jexlua::LuaRef()> call;
        const char* logged;
    };
    // The logging forms return a null reference on failure, so the message can be checked just in
    // the log. Without an argument, why is nil and tostring turns it into 'nil'.
    const Case cases[] = {
        {[&] { return lua->Call("game.mod.fail", 1); }, "broken: 1"},
        {[&] { return lua->Global("game.mod.fail").Call(); }, "broken: nil"},
        {[&] { return lua->Call("game.mod.missing"); },
         "attempt to call a nil value (global 'game.mod.missing')"},
        {[&] { return lua->DoString("local t = nil; return t.x"); }, "attempt to index a nil value"},
    };
    for (const auto& c : cases) {
        engine::Log::Clear();
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(Logged(engine::LogType::Error, c.logged)) << c.logged;
    }
    // The traceback comes with the logged error.
    engine::Log::Clear();
    lua->Call("game.mod.fail", 2);
    EXPECT_TRUE(Logged(engine::LogType::Error, "stack traceback:"));
    // A result of the wrong kind is logged too, and gives the default.
    engine::Log::Clear();
    // A number converts to a string, as is usual in Lua, so this gives '7' and not the default.
    EXPECT_EQ(lua->Global("game.mod.seven").Invoke<std::string>(), "7");
    // Called without arguments, count returns 0, which Lua itself treats as true. Getting false
    // therefore shows the default at work, not a truth test.
    EXPECT_EQ(lua->Global("game.mod.count").Invoke<bool>(), false);
    EXPECT_TRUE(Logged(engine::LogType::Error, "boolean expected, got number"));
}

}  // namespace
