// The Lua manager: start with progress, the script bundle, "main", the hook, reloads and failures.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/lua/Binding.h"
#include "script/JexSingleton.h"
#include "script/ScriptBehaviourBase.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;
using engine::LogType;

namespace {
// Only gives the suite its name; InstallScripts, StartLua, Step, Logged and Global are inherited
// from the fixture. The manager under test is JexLuaManager, not this class.
class LuaManager : public jextest::ScriptHostTest {};

// Sets no range: 0, 100 and 105 pass as well, so the caller checks the upper bound itself.
bool MultipleOfFive(int p) {
    return p % 5 == 0;
}
}  // namespace

// "main" counts its own runs and stores the frame it ran in, so that the C++ side can compare that
// frame with those noted for the progress reports.
TEST_F(LuaManager, StartsWithProgressThenRunsMainAFrameAfter100) {
    InstallScripts({{"main", "main_runs = (main_runs or 0) + 1; main_frame = Engine.Time.frameCount"}});
    std::vector<std::pair<int, std::int64_t>> ticks;  // value, frame
    auto* m = JexLuaManager::Instance();
    // The callback writes to ticks by reference, so the reports have to end before the test
    // returns; the wait for isReady below sees to that.
    m->Init([&](int p) { ticks.push_back({p, engine::Time::frameCount()}); });
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0].first, 0);  // at once
    StepUntil([&] { return m->isReady(); });
    ASSERT_TRUE(m->isReady());
    // The three reports sure to come are 0, 2 and 100. Fewer would make ticks[1] and the loop
    // below meaningless, so the test stops here.
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_EQ(ticks[1].first, 2);
    EXPECT_EQ(ticks.back().first, 100);
    // Leaves out 0 and 2 at the front and 100 at the back: for reports 0, 2, 50, 100 only the 50
    // is checked. Writing i + 1 < size() rather than i < size() - 1 keeps the unsigned arithmetic
    // from wrapping.
    for (std::size_t i = 2; i + 1 < ticks.size(); ++i) {
        EXPECT_TRUE(MultipleOfFive(ticks[i].first)) << ticks[i].first;
        EXPECT_LT(ticks[i].first, 100);
        // One report a frame; the first may share the frame of 2, as no frame passes between
        // collecting the lists and the first registrations.
        if (i > 2) {
            EXPECT_GT(ticks[i].second, ticks[i - 1].second);
        }
    }
    EXPECT_EQ(Global("main_runs"), "1");
    // Strictly greater: "main" running in the same frame as the report of 100 would fail here.
    EXPECT_GT(std::stoll(Global("main_frame")), ticks.back().second);
    EXPECT_EQ(m->loadState(), JexLuaManager::LoadState::Ready);
}

// A null callback takes away the reports, not the work between them, so one frame must not be
// enough to get ready.
TEST_F(LuaManager, InitWithoutCallbackStillSpreadsOverFrames) {
    InstallScripts({{"main", "x = 1"}});
    auto* m = JexLuaManager::Instance();
    m->Init(nullptr);
    Step();
    EXPECT_FALSE(m->isReady());
    StepUntil([&] { return m->isReady(); });
    EXPECT_GE(engine::Time::frameCount(), 2);  // 0, 2 and 100 a frame apart, "main" a frame later
    EXPECT_EQ(Global("x"), "1");
}

// The counter in "main" tells a reload from a restart: in the same Lua state the second run finds
// 1 and makes it 2, while a new state would start at 1 again.
TEST_F(LuaManager, SecondInitReloadsAndRunsMainAgainInTheSameState) {
    InstallScripts({{"main", "main_runs = (main_runs or 0) + 1"}, {"game.mod", "return {v = 1}"}});
    auto* m = StartLua();
    ASSERT_TRUE(m->isReady());
    auto* state = JexLuaManager::lua();
    // The second bundle drops game.mod and brings game.mod2, so a reload that merged the new
    // scripts into the old ones would still find game.mod.
    InstallScripts({{"main", "main_runs = (main_runs or 0) + 1"}, {"game.mod2", "return {v = 2}"}});
    int reported = 0;
    m->Init([&](int) { ++reported; });
    // Waits for the counter and not for isReady, which was true before this Init and so is no
    // clear sign that the reload has ended.
    StepUntil([&] { return Global("main_runs") == "2"; });
    EXPECT_EQ(Global("main_runs"), "2");
    EXPECT_EQ(JexLuaManager::lua(), state);
    EXPECT_EQ(reported, 0);  // no progress for a reload
    EXPECT_EQ(JexLuaManager::Loader("game.mod"), nullptr);
    EXPECT_NE(JexLuaManager::Loader("game.mod2"), nullptr);
}

// Both asset names fall on one key, as '/', '.' and '_' do not tell modules apart here: asking for
// "game/ui.main" gives the text of "game_ui_main".
TEST_F(LuaManager, LoaderKeysAndDuplicates) {
    InstallScripts({{"main", ""}, {"game/ui.main", "return 'first'"}, {"game_ui_main", "return 'second'"}});
    StartLua();
    const auto* b = JexLuaManager::Loader("game/ui.main");
    // Loader returns a pointer that is null for an unknown key, so the test must stop before the
    // bytes are read through it.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(b->begin(), b->end()), "return 'second'");  // the later asset wins
    EXPECT_EQ(JexLuaManager::Loader("game.UI.main"), nullptr);        // keys are case-sensitive
    EXPECT_EQ(JexLuaManager::Loader("nothing"), nullptr);
}

// Before the start, DoFile and DoString answer with a null reference while GetLuaFunction throws,
// so a caller that may run early has to treat them differently.
TEST_F(LuaManager, DoFileDoStringAndFunctions) {
    InstallScripts({{"main", "game = {util = {twice = function(x) return 2 * x end}}"},
                    {"game.counter", "n = (n or 0) + 1; return {n = n}"}});
    auto* m = JexLuaManager::Instance();
    EXPECT_TRUE(m->DoFile("main").isNull());  // no state yet
    EXPECT_TRUE(m->DoString("return 1").isNull());
    EXPECT_THROW(m->GetLuaFunction("game.util.twice"), std::logic_error);
    StartLua();
    // The module counts its runs in the global n. A cached module, as require gives it, would
    // answer 1 a second time.
    EXPECT_EQ(m->DoFile("game.counter").RawGet("n").As<int>(), 1);
    EXPECT_EQ(m->DoFile("game.counter").RawGet("n").As<int>(), 2);  // runs anew each call
    EXPECT_TRUE(m->DoString("").isNull());
    EXPECT_EQ(m->DoString("return 40 + 2").As<int>(), 42);
    // The dotted name is followed table by table from the globals: game, then util, then twice,
    // which turns 21 into 42.
    EXPECT_EQ(m->GetLuaFunction("game.util.twice").Call(21).As<int>(), 42);
    EXPECT_TRUE(m->GetLuaFunction("game.util").isNull());  // a table, not a function
    // The path breaks off in the middle, at game.none. The result is null, not the error that Lua
    // raises for indexing nil.
    EXPECT_TRUE(m->GetLuaFunction("game.none.here").isNull());
    EXPECT_TRUE(m->DoFile("missing.module").isNull());
    EXPECT_TRUE(Logged(LogType::Error, "Can't find missing.module"));
}

TEST_F(LuaManager, PerFrameHookAndErrorsKeepTheFrameGoing) {
    // The error in "main" comes last on purpose: ticks and the hook are already set when it is
    // raised, so they outlive the failed run.
    InstallScripts({{"main", R"(
        ticks = 0
        JexLuaManager.Instance.updateFn = function()
            ticks = ticks + 1
            if ticks == 2 then error("hook failed") end
        end
        error("main failed")
    )"}});
    auto* m = StartLua();
    EXPECT_TRUE(m->isReady());
    EXPECT_TRUE(Logged(LogType::Error, "main failed"));
    // The hook raises its error in the second of the three frames, after counting. A total of 3
    // shows that it stays installed and is called again in the third.
    Step(3);
    EXPECT_EQ(Global("ticks"), "3");
    EXPECT_TRUE(Logged(LogType::Error, "hook failed"));
    EXPECT_TRUE(Logged(LogType::Error, "stack traceback"));
}

// Each case takes a good package, spoils one thing in it and expects the load to end in Failed,
// with the reason both in failure() and in the error log.
TEST_F(LuaManager, BundleFailuresLeaveTheManagerNotReadyWithAReason) {
    struct Case {
        const char* name;
        // Gets the package folder and runs after the scripts are installed and before the Lua
        // manager starts, so it can change files that are already in place.
        std::function<void(const std::filesystem::path& pkg)> spoil;
        // A part of the message, searched for anywhere in the text. Three of the cases share one
        // reason, so the message does not tell a wrong key from damaged data.
        const char* reason;
    };
    const Case cases[] = {
        {"no bundle", [](auto& p) { std::filesystem::remove(p / "assets/android/lua.u3d"); },
         "could not be fetched"},
        {"no key data", [](auto& p) { std::filesystem::remove(p / "resources/des.json"); },
         "\"des\" is missing"},
        {"wrong key",
         [](auto& p) {
             // Only the key file is written anew; the bundle stays sealed with the key it was
             // installed with, so the two no longer fit.
             jex::KeyVData k;
             k.KEY.assign(32, 1);
             k.IV.assign(16, 9);
             jextest::WriteFile(p / "resources/des.json", k.ToJson().dump());
         },
         "could not be opened"},
        {"damaged bytes",
         [](auto& p) {
             auto f = p / "assets/android/lua.u3d";
             std::string b = jextest::ReadFile(f);
             // XOR with a value other than zero changes the byte whatever it was, so the damage
             // does not depend on the bundle's content. Three bytes are cut off the end as well.
             b[b.size() / 2] ^= 0x5a;
             b.resize(b.size() - 3);
             jextest::WriteFile(f, b);
         },
         "could not be opened"},
        {"no bundle inside",
         [](auto& p) {
             // These values have to match the key file that the fixture installs. Then opening the
             // seal succeeds and the load fails on the content; with other values this would only
             // repeat the wrong key case.
             jex::KeyVData k;
             k.KEY.assign(32, 7);
             k.IV.assign(16, 9);
             std::string junk = "not a zip archive at all";
             auto sealed = jex::CryptographHelper::Encrypt(
                 std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()), k.KEY, k.IV);
             jextest::WriteFile(p / "assets/android/lua.u3d", std::string(sealed.begin(), sealed.end()));
         },
         "could not be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp and TearDown once per test, not per loop pass. Calling them here
        // gives each case a new host, and the calls stay paired: the first TearDown answers the
        // framework's SetUp, its final TearDown the last SetUp here.
        TearDown();
        SetUp();
        InstallScripts({{"main", "main_ran = true"}});
        c.spoil(package());
        auto* m = StartLua();
        EXPECT_FALSE(m->isReady());
        EXPECT_EQ(m->loadState(), JexLuaManager::LoadState::Failed);
        EXPECT_NE(m->failure().find(c.reason), std::string::npos) << m->failure();
        EXPECT_TRUE(Logged(LogType::Error, c.reason));
        EXPECT_EQ(Global("main_ran"), "");
    }
}

TEST_F(LuaManager, ALocalCopyWinsOverThePackagedOne) {
    InstallScripts({{"main", "where = 'package'"}});
    auto packaged = std::filesystem::path(package()) / "assets/android/lua.u3d";
    auto local = std::filesystem::path(persistent()) / "1705/android/lua.u3d";
    // InstallScripts serves as the bundle builder: it writes the 'local' version to the packaged
    // place, from where it is copied. The install after the copy puts 'package' back, so the two
    // files differ when the manager starts.
    InstallScripts({{"main", "where = 'local'"}});
    // copy_file does not create missing folders and would throw without this.
    std::filesystem::create_directories(local.parent_path());
    std::filesystem::copy_file(packaged, local);
    InstallScripts({{"main", "where = 'package'"}});  // same key, packaged copy differs again
    StartLua();
    EXPECT_EQ(Global("where"), "local");
}

TEST_F(LuaManager, RestartClosesTheOldStateAndNullsItsReferences) {
    InstallScripts({{"main", "keep = {}"}});
    StartLua();
    // A C++ handle into the old state, used as a probe: it turns null when that state is closed.
    jexlua::LuaRef old = JexLuaManager::lua()->Global("keep");
    ASSERT_FALSE(old.isNull());
    // Destroy takes effect with the next Step, which is why the checks come after one.
    engine::Destroy(JexSingleton::SingletonObject());
    Step();
    EXPECT_EQ(JexLuaManager::Instance(), nullptr);
    EXPECT_FALSE(old.isNull());  // the state outlives the manager ...
    // While the flag is set, Instance() returns null, as checked above, so a new game must clear
    // it before it can start.
    JexSingleton::SetIsDestroy(false);
    StartLua();
    EXPECT_TRUE(old.isNull());  // ... until the next game starts its own
    // The new game ran "main" in its own state and has its own table under the same name.
    EXPECT_FALSE(JexLuaManager::lua()->Global("keep").isNull());
}

TEST_F(LuaManager, BytecodeInTheBundleIsNeverRun) {
    InstallScripts({{"main", "dumped = string.dump(function() return 1 end)"}});
    StartLua();
    // Bytecode may hold zero bytes; std::string carries its length, so the chunk reaches the
    // bundle uncut.
    std::string dumped = JexLuaManager::lua()->Global("dumped").As<std::string>();
    InstallScripts({{"main", "x = 1"}, {"evil", dumped}});
    auto* m = JexLuaManager::Instance();
    m->Init(nullptr);
    Step(2);
    // The module is in the bundle but is refused when it is loaded: Lua names the chunk as binary
    // in its error, and the caller gets null.
    EXPECT_TRUE(m->DoFile("evil").isNull());
    EXPECT_TRUE(Logged(LogType::Error, "binary"));
}

TEST_F(LuaManager, TheHookIsAFunctionOrNilAndItsFailuresNameItWithTheirTraceback) {
    InstallScripts({{"main", R"(
        local manager = JexLuaManager.Instance
        refused = {}
        for _, v in ipairs({5, "tick", {}, true}) do
            local ok, e = pcall(function() manager.updateFn = v end)
            refused[#refused + 1] = ok and "accepted" or e
        end
        manager.updateFn = require("game.ticker").tick
    )"},
                    {"game.ticker", R"(
        local ticker = {ticks = 0}
        local function check(n)
            if n == 2 then error("tick " .. n .. " went wrong") end
        end
        function ticker.tick()
            ticker.ticks = ticker.ticks + 1
            check(ticker.ticks)
        end
        return ticker
    )"}});
    StartLua();
    auto refused = JexLuaManager::lua()->Global("refused");
    ASSERT_EQ(refused.Length(), 4u);
    const char* got[] = {"number", "string", "table", "boolean"};
    // Lua lists start at 1 and the C++ array at 0, hence got[i - 1]: i = 1 is the value 5, a
    // "number".
    for (lua_Integer i = 1; i <= 4; ++i) {
        std::string e = refused.RawGet(i).ToString();
        // Refused where it is assigned, naming the hook and what it was given.
        EXPECT_NE(e.find("main.lua:5: JexLuaManager.updateFn takes a function or nil, got " +
                         std::string(got[i - 1])),
                  std::string::npos)
            << e;
    }
    Step(3);
    // The count is a local of the module, so it is read through require, which hands back the
    // cached table that the hook is updating.
    EXPECT_EQ(JexLuaManager::lua()->DoString("return require('game.ticker').ticks").As<int>(), 3);
    auto errors = Lines(LogType::Error);
    // Three ticks with one failure give one log entry: message and traceback arrive together, and
    // the good ticks log nothing.
    ASSERT_EQ(errors.size(), 1u);
    const std::string& e = errors[0];
    EXPECT_EQ(
        e.rfind("JexLuaManager.updateFn failed: game/ticker.lua:4: tick 2 went wrong\nstack traceback:", 0),
        0u)
        << e;
    EXPECT_NE(e.find("game/ticker.lua:8: in "), std::string::npos) << e;
    // Assigning nil removes the hook, and C++ then reads a null reference.
    JexLuaManager::lua()->DoString("JexLuaManager.Instance.updateFn = nil");
    EXPECT_TRUE(JexLuaManager::Instance()->updateFn().isNull());
}

TEST_F(LuaManager, AnOldGameCallingInitAfterARestartKeepsItsStateOpenUntilItReturns) {
    // A component of the old game outlives the restart (its object is not the root) and calls Init
    // from a delayed call: that call runs in the old state, which must stay open under it.
    const char* restarter = R"(
        local Restarter = {}
        function Restarter:on_start() self.this:LuaInvoke(0.05, function() self:restart() end) end
        function Restarter:restart()
            JexLuaManager.Instance:Init(nil)
            Engine.Log.Info("restart: the old game went on after Init, ready " ..
                            tostring(JexLuaManager.Instance.isReady))
        end
        return Restarter
    )";
    InstallScripts({{"main", "main_runs = (main_runs or 0) + 1"}, {"game.restarter", restarter}});
    StartLua();
    auto* s = MakeScripted("game.restarter", "keeper");
    jexlua::LuaRef oldTable = s->GetLuaTable();
    ASSERT_TRUE(oldTable.isTable());
    // Kept only to compare addresses. It must not be used to reach the state, which is closed by
    // the end of the test.
    auto* oldState = JexLuaManager::lua();

    // Only the root goes. The "keeper" object stays, and with it the delayed call that its
    // on_start asked for.
    engine::Destroy(JexSingleton::SingletonObject());
    Step();
    // Has to come before the delayed call runs: the script reaches for JexLuaManager.Instance,
    // which is null while the flag is set.
    JexSingleton::SetIsDestroy(false);
    // The delay of 0.05 s needs at least three steps of 0.02 s. "ready false" in the line shows
    // that Init returned to the old script before the new load was done.
    StepUntil([] { return Logged(LogType::Info, "restart: the old game went on after Init, ready false"); },
              10, 0.02);
    EXPECT_TRUE(Logged(LogType::Info, "restart: the old game went on after Init, ready false"));
    EXPECT_NE(JexLuaManager::lua(), oldState);  // the new game's state started

    StepUntil([] { return JexLuaManager::Instance()->isReady(); });
    EXPECT_TRUE(JexLuaManager::Instance()->isReady());
    // In the old state the counter would have gone on to 2.
    EXPECT_EQ(Global("main_runs"), "1");  // "main" of the new game, in its own state
    EXPECT_TRUE(oldTable.isNull());       // the old state closed once nothing ran in it
    // An error anywhere along the way fails the test, with its text in the report.
    for (auto& e : Lines(LogType::Error)) ADD_FAILURE() << e;
}
