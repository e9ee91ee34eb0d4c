// Modules come only from the process's module loader, and only as text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/platform/LuaTestFixture.h"

namespace {

// Runs small modules through require and DoFile, then checks what reaches the script and what is
// logged. SetUp registers three text modules: one that counts its runs, one that fails while
// running and one that does not compile. Both routes look modules up by dotted name, but require
// keeps the first result while DoFile executes the chunk again. The last test puts compiled bytes
// behind the same routes, and behind load, to see them refused.
class LuaLoader : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        UseModules();
        // The global runs outlives each execution, so n tells which run built the table. The chunk
        // receives its module name through the dots, which is how name gets filled.
        AddModule("game.counter", "runs = (runs or 0) + 1\nreturn { n = runs, name = ... }");
        // The error sits on the second line so that the reported position, :2:, can be told from a
        // default of 1.
        AddModule("game.bad", "local x = 1\nerror('bad module')");
        AddModule("game.syntax", "return {");
    }
};

TEST_F(LuaLoader, RequireFindsModulesThroughTheLoaderOnce) {
    // Both calls must yield the very same table, and runs stays 1 because the second require takes
    // the stored result.
    EXPECT_EQ(Eval("rawequal(require 'game.counter', require 'game.counter'), runs"), "true,1");
    EXPECT_EQ(Eval("require('game.counter').name"), "game.counter");
    EXPECT_EQ(Eval("#package.searchers, package.loadlib, dofile, loadfile"), "2,nil,nil,nil");
    EXPECT_NE(ErrorOf("require 'game.none'").find("no module 'game.none' in the script cache"),
              std::string::npos);
}

TEST_F(LuaLoader, DoFileRunsTheChunkAnewEachTime) {
    jexlua::LuaRef first = lua->DoFile("game.counter");
    jexlua::LuaRef second = lua->DoFile("game.counter");
    ASSERT_TRUE(first.isTable() && second.isTable());
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first.RawGet("n").As<int>(), 1);
    EXPECT_EQ(second.RawGet("n").As<int>(), 2);
    EXPECT_EQ(first.RawGet("name").As<std::string>(), "game.counter");
}

TEST_F(LuaLoader, MissingAndFailingModules) {
    EXPECT_FALSE(lua->DoFile("game.none"));
    // The whole list is compared, so a second error line for the same miss would fail here.
    // TryDoFile reports the miss through its status instead.
    EXPECT_EQ(Lines(engine::LogType::Error), std::vector<std::string>{"Can't find game.none"});
    EXPECT_EQ(lua->TryDoFile("game.none").status, jexlua::CallResult::Status::Missing);

    // Errors name the module's file, which is what a script author looks for.
    auto bad = lua->TryDoFile("game.bad");
    ASSERT_EQ(bad.status, jexlua::CallResult::Status::Failed);
    EXPECT_EQ(bad.error.message, "game/bad.lua:2: bad module");
    // The source is just the position prefix of the message, trailing space included.
    EXPECT_EQ(bad.error.source, "game/bad.lua:2: ");
    EXPECT_NE(bad.error.traceback.find("game/bad.lua:2"), std::string::npos);

    engine::Log::Clear();
    EXPECT_FALSE(lua->DoFile("game.syntax"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "game/syntax.lua:1:"));
    EXPECT_NE(ErrorOf("require 'game.bad'").find("game/bad.lua:2: bad module"), std::string::npos);
}

TEST_F(LuaLoader, BytecodeIsNeverRun) {
    auto dumped =
        lua->DoString("return string.dump(function() return 'ran' end)").As<std::vector<std::uint8_t>>();
    ASSERT_FALSE(dumped.empty());
    modules["game.dumped"] = dumped;
    lua->SetGlobal("dumped", dumped);

    auto viaDoFile = lua->TryDoFile("game.dumped");
    EXPECT_EQ(viaDoFile.status, jexlua::CallResult::Status::Failed);
    EXPECT_NE(viaDoFile.error.message.find("attempt to load a binary chunk (mode is 't')"),
              std::string::npos);
    EXPECT_NE(ErrorOf("require 'game.dumped'").find("binary chunk"), std::string::npos);
    EXPECT_EQ(Eval("load(dumped)"), "nil,attempt to load a binary chunk (mode is 't')");
    // Asking for mode 'b' changes nothing: the message still speaks of mode 't'.
    EXPECT_EQ(Eval("load(dumped, 'x', 'b')"), "nil,attempt to load a binary chunk (mode is 't')");
    // Built from the iterator pair because bytecode can hold zero bytes, at which a C string would
    // end.
    EXPECT_FALSE(lua->TryDoString(std::string(dumped.begin(), dumped.end())).ok());
    // load holds no original to be fetched through the debug library.
    EXPECT_EQ(Eval("select('#', debug.getupvalue(load, 1))"), "0");
    // Text still loads, with its environment, from a string or a reader function.
    EXPECT_EQ(Eval("load('return 1')(), load('return x', 'chunk', 't', {x = 5})()"), "1,5");
    // The reader hands over 'return ' and then '7'; the coroutine's end gives nothing, which
    // closes the chunk. The pieces join to 'return 7'.
    EXPECT_EQ(Eval("load(coroutine.wrap(function() coroutine.yield('return ') coroutine.yield('7') end))()"),
              "7");
    // A reader that fails does not raise out of load: the error comes back as the second result,
    // after nil.
    EXPECT_EQ(Eval("load(function() return {} end)"), "nil,test:1: reader function must return a string");
    EXPECT_EQ(Eval("load(coroutine.wrap(function() coroutine.yield(dumped) end))"),
              "nil,attempt to load a binary chunk (mode is 't')");
}

}  // namespace
