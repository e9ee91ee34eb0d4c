// Scripts written as games write them: class-style modules whose methods live behind metatables,
// modules that require each other, errors raised deep in helpers. What such a game meets when its
// components get events, are called by name, schedule calls, fail, and show themselves.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Binding.h"
#include "script/JexGameManager.h"
#include "script/ScriptBehaviourBase.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;
using engine::LogType;
using engine::SceneObject;

namespace {

// The functions find the instance's name through self and append "name:event" to the global events
// table, so a recorded line proves both that the function was found and that it got the right
// self.
const char* kBaseView = R"LUA(
local class = require "game.class"
local BaseView = class("BaseView")
function BaseView:ctor(name) self.name = name end
function BaseView:note(what) events[#events + 1] = self.name .. ":" .. what end
function BaseView:on_start() self:note("on_start") end
function BaseView:on_enable() self:note("on_enable") end
function BaseView:on_disable() self:note("on_disable") end
function BaseView:on_destroy() self:note("on_destroy") end
return BaseView
)LUA";

// An instance of a subclass: not one event function is the table's own.
const char* kShopView = R"LUA(
local class = require "game.class"
local BaseView = require "game.ui.BaseView"
local ShopView = class("ShopView", BaseView)
function ShopView:on_frame() self:note("on_frame") end
function ShopView:on_late_frame() self:note("on_late_frame") end
function ShopView:Refresh(n, m) self:note("Refresh " .. n .. (m or "")); return n * 2 end
return ShopView("shop")
)LUA";

// Strict tables raise for every name they do not have.
const char* kStrict = R"LUA(
local t = {}
function t:on_start() events[#events + 1] = "strict:on_start" end
return setmetatable(t, {__index = function(_, k) error("strict: no member '" .. tostring(k) .. "'", 2) end})
)LUA";

// on_app_pause records its argument as well, so the test can tell pausing from resuming. The
// module returns an instance, whose functions are found through the metatable and not in the table
// itself.
const char* kGameManager = R"LUA(
local class = require "game.class"
local GameManager = class("GameManager")
function GameManager:on_app_pause(paused) events[#events + 1] = "pause:" .. tostring(paused) end
function GameManager:on_app_quit() events[#events + 1] = "quit" end
function GameManager:on_destroy() events[#events + 1] = "gm destroyed" end
return GameManager()
)LUA";

// A view whose frame function fails two calls down, in another module.
const char* kInventory = R"LUA(
local inventory = {}
local function slotOf(bag, id) return bag.slots[id] end
function inventory.count(bag, id) return slotOf(bag, id).count end
return inventory
)LUA";
const char* kBagView = R"LUA(
local class = require "game.class"
local BaseView = require "game.ui.BaseView"
local inventory = require "game.util.inventory"
local BagView = class("BagView", BaseView)
function BagView:on_frame() self.count = inventory.count(self.bag, 3) end
return BagView("bag")
)LUA";

class GameScripts : public jextest::ScriptHostTest {
  protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        // The main script creates the global events table that the modules append to. Without it
        // their first event would fail on indexing nil.
        InstallScripts({{"main", "events = {}"},
                        // The sample game's class helper: Class(name, super), instances find their
                        // methods through __index and a subclass its base's through its metatable.
                        {"game.class", jextest::ReadFile(JEX_SAMPLE_DIR "/scripts/game/class.lua")},
                        {"game.ui.BaseView", kBaseView},
                        {"game.ui.ShopView", kShopView},
                        {"game.strict", kStrict},
                        {"game.LuaGameManager", kGameManager},
                        {"game.util.inventory", kInventory},
                        {"game.ui.BagView", kBagView}});
        // Comes after the scripts are installed, since main and the modules it leads to have to be
        // there when Lua starts.
        StartLua();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // ready Lua.
        ASSERT_TRUE(JexLuaManager::Instance()->isReady());
    }
    // The shop view on "shop" and a JexLuaCoroutine on "co", reached by scripts as view and co.
    static void MakeShopAndCoroutine() {
        // Both objects have to exist before the script below looks them up by their root paths. It
        // keeps what it finds in globals, so later chunks can use view and co.
        MakeScripted("game.ui.ShopView", "shop");
        SceneObject::Create("co")->AddComponent<JexLuaCoroutine>();
        JexLuaManager::lua()->DoString(R"(
            view = GameUtil.GetComponent(Engine.SceneObject.Find("/shop"), "ScriptBehaviour"):GetLuaTable()
            co = GameUtil.GetComponent(Engine.SceneObject.Find("/co"), "JexLuaCoroutine"))");
    }
    // Returns a failure as text, so a comparison that fails prints the Lua error. The "=" in the
    // chunk name makes Lua show "test" as it stands in messages.
    static std::string Run(const std::string& code) {
        auto r = JexLuaManager::lua()->TryDoString(code, "=test");
        return r.ok() ? r.value.ToString() : "error: " + r.error.message;
    }
};
using Events = std::vector<std::string>;

}  // namespace

TEST_F(GameScripts, ClassStyleModulesGetEventsAndCallsByNameThroughTheirMetatables) {
    auto* s = MakeScripted("game.ui.ShopView", "shop");
    // on_start comes first and on_enable follows twice; the list fixes both the order and the
    // count.
    EXPECT_EQ(TakeEvents(), (Events{"shop:on_start", "shop:on_enable", "shop:on_enable"}));
    Step();
    EXPECT_EQ(TakeEvents(), (Events{"shop:on_frame", "shop:on_late_frame"}));
    s->setEnabled(false);
    EXPECT_EQ(TakeEvents(), (Events{"shop:on_disable"}));
    s->setEnabled(true);
    // Drops the events of the enabling, so the check after the calls sees only what the calls
    // recorded.
    TakeEvents();

    // With one argument m is nil and adds nothing to the note: "Refresh 21" is recorded and 21 * 2
    // = 42 comes back.
    EXPECT_EQ(s->CallMethod("Refresh", 21).As<int>(), 42);
    // The list form takes its arguments as Lua references and spreads them: n = 4 and m = "x"
    // record "Refresh 4x" and return 8.
    EXPECT_EQ(s->CallMethodList("Refresh", {JexLuaManager::lua()->Ref(4), JexLuaManager::lua()->Ref("x")})
                  .As<int>(),
              8);
    // A name that is found nowhere gives null and records nothing.
    EXPECT_TRUE(s->CallMethod("ctor_missing").isNull());
    EXPECT_EQ(TakeEvents(), (Events{"shop:Refresh 21", "shop:Refresh 4x"}));

    // The component is still enabled, so on_disable comes before on_destroy, and both have run by
    // the time the call returns, without a step.
    engine::DestroyImmediate(s->sceneObject());
    EXPECT_EQ(TakeEvents(), (Events{"shop:on_disable", "shop:on_destroy"}));
}

TEST_F(GameScripts, ALookupThatRaisesCountsAsNoFunction) {
    // Only on_start is in the table itself. Every other name reaches __index and raises, also when
    // the host merely looks whether an event function exists.
    auto* s = MakeScripted("game.strict", "strict");
    EXPECT_EQ(TakeEvents(), (Events{"strict:on_start"}));
    // Lets frames pass, so the lookups for the frame functions would raise here if they were not
    // caught.
    Step(2, 0.02);
    EXPECT_TRUE(s->CallMethod("Refresh", 1).isNull());
    EXPECT_TRUE(s->CallMethodList("Refresh", {}).isNull());
    EXPECT_TRUE(TakeEvents().empty());
    // The raised lookups must be silent too: a strict table would otherwise log for each event it
    // does not handle.
    EXPECT_TRUE(Lines(LogType::Warning).empty());
    EXPECT_TRUE(Lines(LogType::Error).empty());
}

TEST_F(GameScripts, AClassStyleGameManagerGetsTheApplicationLifeCycle) {
    ASSERT_NE(JexGameManager::Instance(), nullptr);
    Step();
    // Clears what start-up and the first step recorded.
    TakeEvents();
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    engine::Engine::Shutdown();
    // Quit is heard before the manager is destroyed. The list is read after Shutdown, so the Lua
    // state has to outlive it.
    EXPECT_EQ(TakeEvents(), (Events{"pause:true", "pause:false", "quit", "gm destroyed"}));
}

TEST_F(GameScripts, AFailingEventFunctionLogsTheWarningThenTheWholeTraceback) {
    MakeScripted("game.ui.BagView", "bag");
    Step();
    auto warnings = Lines(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string& w = warnings[0];
    // The warning's own form first, then the stack from the failing helper out to the event function.
    EXPECT_EQ(w.rfind("game/util/inventory.lua:3: attempt to index a nil value (local 'bag')\n"
                      "Lua (at game/util/inventory.lua:3)\nstack traceback:\n",
                      0),
              0u)
        << w;
    const auto helper = w.find("game/util/inventory.lua:3: in ");
    const auto caller = w.find("game/util/inventory.lua:4: in ");
    const auto view = w.find("game/ui/BagView.lua:6: in ");
    ASSERT_NE(helper, std::string::npos) << w;
    ASSERT_NE(caller, std::string::npos) << w;
    ASSERT_NE(view, std::string::npos) << w;
    // Lua lists the innermost call first, so positions in the text grow from the failing helper
    // out to the view.
    EXPECT_LT(helper, caller);
    EXPECT_LT(caller, view);
}

TEST_F(GameScripts, LaterCallsRefuseArgumentsThatCannotWork) {
    MakeShopAndCoroutine();
    // Turns each snippet into the text of its error. A snippet that raises nothing gives "no
    // error", which matches no expected text.
    JexLuaManager::lua()->DoString(R"(
        function fails(code)
            local ok, e = pcall(load(code))
            return ok and "no error" or tostring(e)
        end)");
    struct Case {
        const char* code;
        const char* expected;  // a part of the error
    };
    // Function, table and wait instruction arguments are named in the message, while the delay
    // goes by position. It is #1 although the call passes view.this first, so self is not counted.
    const Case cases[] = {
        {"view.this:LuaInvoke(1, 5)",
         "bad argument 'func' to 'ScriptBehaviourBase.LuaInvoke' (function expected, got number)"},
        {"view.this:LuaInvoke(1, nil, {})",
         "'func' to 'ScriptBehaviourBase.LuaInvoke' (function expected, got nil)"},
        {"view.this:LuaInvoke(1, print, 5)",
         "bad argument 'args' to 'ScriptBehaviourBase.LuaInvoke' (table or nil expected, got number)"},
        {"view.this:LuaInvoke(1, print, 'a', 'b')",
         "'args' to 'ScriptBehaviourBase.LuaInvoke' (table or nil"},
        {"view.this:LuaInvoke('soon', print)",
         "bad argument #1 to 'ScriptBehaviourBase.LuaInvoke' (number expected, got string)"},
        {"view.this:RunCoroutine(5, print)",
         "bad argument 'ins' to 'ScriptBehaviourBase.RunCoroutine' (wait instruction or nil expected, got "
         "number)"},
        {"view.this:RunCoroutine(view, print)",
         "'ins' to 'ScriptBehaviourBase.RunCoroutine' (wait instruction or nil expected, got table)"},
        {"view.this:RunCoroutine(nil, {})",
         "'func' to 'ScriptBehaviourBase.RunCoroutine' (function expected, got table)"},
        {"view.this:RunCoroutine(nil, print, true)",
         "'args' to 'ScriptBehaviourBase.RunCoroutine' (table or nil"},
        {"co:ExecuteWhen(5, print, 1)",
         "'instruction' to 'JexLuaCoroutine.ExecuteWhen' (wait instruction or nil"},
        {"co:ExecuteWhen(nil, 'print', 1)",
         "'func' to 'JexLuaCoroutine.ExecuteWhen' (function expected, got string)"},
        // Constructors and wait instructions name themselves, called through their type tables too.
        {"Engine.WaitForSeconds('soon')",
         "bad argument #1 to 'Engine.WaitForSeconds' (number expected, got string)"},
        {"Engine.Wait.Seconds('soon')",
         "bad argument #1 to 'Engine.Wait.Seconds' (number expected, got string)"},
        {"Engine.Vector3('a')", "no overload of 'Engine.Vector3' takes (string)"},
        {"Engine.SceneObject(5)", "no overload of 'Engine.SceneObject' takes (number)"},
    };
    auto fails = JexLuaManager::lua()->Global("fails");
    for (const auto& c : cases) {
        std::string e = fails.Call(c.code).ToString();
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.code << " -> " << e;
    }
    // Three steps of 0.5 go past the delay of 1 used above, so a call that had been scheduled in
    // spite of its error would have come due.
    Step(3, 0.5);
    EXPECT_TRUE(Lines(LogType::Warning).empty());  // none of them was scheduled
}

TEST_F(GameScripts, ADestroyedObjectGivenToALaterCallCountsAsNull) {
    MakeShopAndCoroutine();
    // The variable gone still holds a value, but its object is destroyed. take records how many
    // arguments came and the first one; the parentheses in (...) give exactly one value, so
    // tostring gets nil, not an empty list, when there are none.
    JexLuaManager::lua()->DoString(R"(
        gone = Engine.SceneObject("gone")
        GameUtil.DestroyImmediate(gone)
        got = {}
        function take(...) got[#got + 1] = select("#", ...) .. ":" .. tostring((...)) end
        view.this:LuaInvoke(0, take, gone)           -- no arguments, as for nil
        view.this:RunCoroutine(gone, take, {"frame"}) -- waits one frame, as nil does
        co:ExecuteWhen(gone, take, {1, 2})            -- param is passed whole, never spread
    )");
    Step();
    const auto calls = GlobalList("got");
    // An ASSERT, since the lines below index three entries.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "0:nil");
    EXPECT_EQ(calls[1], "1:frame");
    // The text of a table ends in an address that changes from run to run, so only its start is
    // compared. The count of 1 shows that {1, 2} was not spread.
    EXPECT_EQ(calls[2].rfind("1:table: ", 0), 0u) << calls[2];
}

TEST_F(GameScripts, AComponentShowsItsObjectsName) {
    MakeScripted("game.ui.ShopView", "shop");
    JexLuaManager::lua()->DoString(
        "view = GameUtil.GetComponent(Engine.SceneObject.Find('/shop'), 'ScriptBehaviour'):GetLuaTable()");
    // The component has no name of its own: it reports that of its object, and tostring adds the
    // type in parentheses.
    EXPECT_EQ(Run("return view.this.name .. '|' .. tostring(view.this)"), "shop|shop (ScriptBehaviour)");
    EXPECT_EQ(Run("return tostring(view.transform)"), "shop (Engine.Transform)");
    // Writing the name through the component renames the object, so both ways of reading it give
    // "store".
    EXPECT_EQ(Run("view.this.name = 'store'; return tostring(view.this) .. '|' .. view.sceneObject.name"),
              "store (ScriptBehaviour)|store");
}
