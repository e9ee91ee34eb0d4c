// Script-backed components: attaching tables, forwarding events, calls by name, delayed and
// resumable calls, Lua singletons on the root, and the game manager.
#include <gtest/gtest.h>

#include "foundation/GameUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Binding.h"
#include "script/JexGameManager.h"
#include "script/JexSingleton.h"
#include "script/Providers.h"
#include "script/ScriptBehaviourBase.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;
using engine::LogType;
using engine::SceneObject;

namespace {
// A module whose every event appends "<name>" to the global list `events`.
const char* kRecorder = R"LUA(
    events = events or {}
    local t = {}
    local names = {"on_start","on_frame","on_physics_step","on_late_frame","on_enable","on_disable",
      "on_destroy","on_overlap_enter","on_overlap_enter_2d","on_overlap_exit","on_overlap_exit_2d",
      "on_contact_enter","on_contact_enter_2d","on_contact_stay","on_contact_exit","on_contact_exit_2d",
      "on_image_post_process"}
    for _, n in ipairs(names) do
      t[n] = function(self, a, b)
        assert(self == t)
        local e = n
        if a ~= nil then e = e .. "(" .. tostring(a.width or (a.collider and a.collider.name) or a.name) .. ")" end
        if b ~= nil then e = e .. "(" .. tostring(b.width) .. ")" end
        events[#events + 1] = e
      end
    end
    return t
)LUA";

// Starts a host with one module for each way of loading: game.recorder logs its events,
// game.counter counts its own runs, game.notable returns no table, game.bad loads but has a
// failing method, and game.broken does not parse.
class ScriptComponents : public jextest::ScriptHostTest {
  protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        InstallScripts({{"main", "events = {}"},
                        {"game.recorder", kRecorder},
                        {"game.counter", "count = (count or 0) + 1; return {id = count}"},
                        {"game.notable", "return 42"},
                        {"game.bad", "local t = {}\nfunction t.boom(self) error('kaput') end\nreturn t"},
                        {"game.broken", "local t = {\nreturn t"},
                        {"game.LuaGameManager", R"(
                            local t = {}
                            function t.on_app_pause(self, p) events[#events + 1] = "pause:" .. tostring(p) end
                            function t.on_destroy(self) events[#events + 1] = "gm destroyed" end
                            return t)"}});
        StartLua();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // host that did not start.
        ASSERT_TRUE(JexLuaManager::Instance()->isReady());
    }
};
using Events = std::vector<std::string>;
}  // namespace

TEST_F(ScriptComponents, EventsReachTheTableInOrder) {
    auto* s = MakeScripted("game.recorder");
    EXPECT_EQ(TakeEvents(),
              (Events{"on_start", "on_enable", "on_enable"}));  // attach, then the engine's enable
    // A frame of 0.02 s brings exactly one physics step, and that comes before the frame handlers.
    Step(1, 0.02);
    EXPECT_EQ(TakeEvents(), (Events{"on_physics_step", "on_frame", "on_late_frame"}));
    s->setEnabled(false);
    s->setEnabled(true);
    // Switching the component reaches the script at once, without a frame in between.
    EXPECT_EQ(TakeEvents(), (Events{"on_disable", "on_enable"}));

    // The object names serve as labels: the recorder prints the name of the collider it is given,
    // or of the collider inside a collision.
    auto* rock = SceneObject::Create("rock")->AddComponent<engine::Collider>();
    auto* rock2d = SceneObject::Create("pebble")->AddComponent<engine::Collider2D>();
    engine::Collision hit;
    hit.collider = rock;
    engine::Collision2D hit2d;
    hit2d.collider = rock2d;
    SceneObject* o = s->sceneObject();
    engine::physics_test::TriggerEnter(o, rock);
    engine::physics_test::TriggerEnter2D(o, rock2d);
    engine::physics_test::TriggerExit(o, rock);
    engine::physics_test::TriggerExit2D(o, rock2d);
    engine::physics_test::CollisionEnter(o, &hit);
    engine::physics_test::CollisionEnter2D(o, &hit2d);
    engine::physics_test::CollisionStay(o, &hit);
    engine::physics_test::CollisionExit(o, &hit);
    engine::physics_test::CollisionExit2D(o, &hit2d);
    // Only 7, 8, 9 and 13 carry the other collider or the collision.
    EXPECT_EQ(TakeEvents(),
              (Events{"on_overlap_enter(rock)", "on_overlap_enter_2d(pebble)", "on_overlap_exit(rock)",
                      "on_overlap_exit_2d", "on_contact_enter", "on_contact_enter_2d",
                      "on_contact_stay(rock)", "on_contact_exit", "on_contact_exit_2d"}));
    // Destroying an active object disables it first, so the script sees on_disable before
    // on_destroy, both before the call returns.
    engine::DestroyImmediate(o);
    EXPECT_EQ(TakeEvents(), (Events{"on_disable", "on_destroy"}));
}

TEST_F(ScriptComponents, CameraComponentForwardsPostProcessing) {
    auto* o = SceneObject::Create("cam");
    // Post-processing needs this component type, so the module is attached by hand here.
    auto* s = o->AddComponent<ScriptCameraBehaviour>();
    s->DoFile("game.recorder");
    TakeEvents();
    // The different widths show the order of the arguments: source first, then destination.
    engine::RenderTexture src(64, 64), dst(32, 32);
    engine::physics_test::RenderImage(o, &src, &dst);
    EXPECT_EQ(TakeEvents(), (Events{"on_image_post_process(64)(32)"}));
}

TEST_F(ScriptComponents, HideLayerSilencesFrameEvents) {
    auto* s = MakeScripted("game.recorder");
    Step();
    TakeEvents();
    s->sceneObject()->layer = GameUtil::HideLayer;
    Step(1, 0.02);
    // The physics step comes before the frame handler sees the layer, so it still goes out once.
    EXPECT_EQ(TakeEvents(), (Events{"on_physics_step", "on_disable"}));
    Step(2, 0.02);
    // While the object stays hidden, neither frame nor physics events go out, and on_disable is
    // not repeated.
    EXPECT_TRUE(TakeEvents().empty());
    s->sceneObject()->layer = GameUtil::UILayer;
    Step(1, 0.02);
    // No physics step this time: it came while the component still counted as hidden, and only the
    // frame handler after it noticed the new layer.
    EXPECT_EQ(TakeEvents(), (Events{"on_enable", "on_frame", "on_late_frame"}));
    s->sceneObject()->layer = GameUtil::MapLayer;  // any move off a non-hide layer is an enable too
    Step(1, 0.02);
    EXPECT_EQ(TakeEvents(), (Events{"on_physics_step", "on_enable", "on_frame", "on_late_frame"}));
}

// game.counter returns a table without any event, so its components must cost no call into Lua per
// frame. Fifty of them would make even one call each stand out.
TEST_F(ScriptComponents, NoFrameFunctionMeansNoLuaCallPerFrame) {
    for (int i = 0; i < 50; ++i) MakeScripted("game.counter");
    Step();
    int calls = 0;
    lua_State* L = JexLuaManager::lua()->state();
    // lua_sethook takes a plain function pointer, so the lambda cannot capture; the static pointer
    // leads it to the local counter.
    static int* counter = nullptr;
    // Set by assignment, because the initializer of a static runs only once even if the test is
    // repeated.
    counter = &calls;
    // The call mask makes Lua run the hook on each function call in this state.
    lua_sethook(
        L, [](lua_State*, lua_Debug*) { ++*counter; }, LUA_MASKCALL, 0);
    Step(3);
    // Must come before the test ends: the hook writes through the pointer to a local variable.
    lua_sethook(L, nullptr, 0, 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(ScriptComponents, DoFileReloadRules) {
    auto* s = MakeScripted("game.counter");
    jexlua::LuaRef first = s->GetLuaTable();
    EXPECT_EQ(first.RawGet("id").As<int>(), 1);
    EXPECT_EQ(s->DoFile("game.counter"), first);  // same name: no reload
    // The flag forces the chunk to run again although the name is the same, which gives a new
    // table with id 2.
    jexlua::LuaRef forced = s->DoFile("game.counter", true);
    EXPECT_FALSE(forced == first);
    EXPECT_EQ(forced.RawGet("id").As<int>(), 2);
    EXPECT_EQ(s->DoFile("game.notable"), forced);  // no table: the old one stays
    // The name follows the last request even though its module gave no table, so name and table
    // can belong to different modules.
    EXPECT_EQ(s->LuaClassName(), "game.notable");
    auto* other = MakeScripted("game.counter");
    // The third id, not the fourth: the unforced DoFile with the same name above did not run the
    // chunk.
    EXPECT_EQ(other->GetLuaTable().RawGet("id").As<int>(), 3);  // every load runs the chunk anew
}

TEST_F(ScriptComponents, CallsByNameFindLateFunctionsAndReportFailures) {
    auto* s = MakeScripted("game.recorder");
    TakeEvents();
    JexLuaManager::lua()->DoString("");  // nothing
    // Added after the attach. CallMethod looks the name up when it is called and finds it, while
    // events use the functions taken from the table at the attach.
    s->GetLuaTable().RawSet(
        "late", JexLuaManager::lua()->DoString(
                    "return function(self, a, b) events[#events+1] = 'late:' .. a .. b; return 7 end"));
    s->GetLuaTable().RawSet("on_frame", JexLuaManager::lua()->DoString(
                                            "return function(self) events[#events+1] = 'new frame fn' end"));
    // A frame of zero length brings no physics step, so only the two frame events are left.
    Step(1, 0);
    EXPECT_EQ(TakeEvents(), (Events{"on_frame", "on_late_frame"}));  // the cached function, not the new one
    EXPECT_EQ(s->CallMethod("late", "x", "y").As<int>(), 7);
    // Takes the arguments as a list of references and gives the same result as passing them one by
    // one.
    EXPECT_EQ(
        s->CallMethodList("late", {JexLuaManager::lua()->Ref("p"), JexLuaManager::lua()->Ref("q")}).As<int>(),
        7);
    EXPECT_EQ(TakeEvents(), (Events{"late:xy", "late:pq"}));
    // A missing method is no failure: the caller gets null.
    EXPECT_TRUE(s->CallMethod("absent").isNull());

    auto* bad = MakeScripted("game.bad", "badobj");
    // The error stays inside the component: the caller gets null and the log a warning, while a
    // module that fails to load is logged as an error.
    EXPECT_TRUE(bad->CallMethod("boom").isNull());
    auto warnings = Lines(LogType::Warning);
    ASSERT_FALSE(warnings.empty());
    // The method is defined on the second line of the module's text, hence the 2.
    EXPECT_NE(warnings.back().find("kaput\nLua (at game/bad.lua:2)"), std::string::npos) << warnings.back();

    auto* broken =
        MakeScripted("game.broken", "brokenobj");  // a module that fails to load: an error, same form
    EXPECT_TRUE(broken->GetLuaTable().isNull());
    auto errors = Lines(LogType::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("\nLua (at game/broken.lua:2)"), std::string::npos) << errors.back();
}

TEST_F(ScriptComponents, FormatExceptionTable) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"boom", "game/ui.lua:12: ", "boom\nLua (at game/ui.lua:12)"},
        {"boom", "", "boom\nLua (at <no source>)"},
        {"boom", "x", "boom\nLua (at )"},
        {"", "ab", "\nLua (at )"},
    };
    // The source loses its last two characters, the ": " that Lua puts after a position:
    // "game/ui.lua:12: " becomes "game/ui.lua:12". A source of one or two characters leaves
    // nothing, and an empty one is replaced by "<no source>".
    for (auto& [msg, src, want] : cases) EXPECT_EQ(ScriptBehaviourBase::FormatException(msg, src), want);
}

TEST_F(ScriptComponents, DelayedAndResumableCalls) {
    auto* s = MakeScripted("game.counter");
    auto* L = JexLuaManager::lua();
    // note joins its arguments with commas, so an entry shows that the argument table was
    // unpacked: {'a', 'b'} arrives as "a,b".
    L->DoString("log = {}; function note(...) log[#log + 1] = table.concat({...}, ',') end");
    jexlua::LuaRef note = L->Global("note");
    jexlua::LuaRef args = L->DoString("return {'a', 'b'}");
    s->LuaInvoke(0.05, note, args);
    jexlua::LuaRef wait = L->DoString("return Engine.WaitForSeconds(0.03)");
    s->RunCoroutine(wait, note, L->DoString("return {'run'}"));
    // With null in place of a wait, the call comes in the next frame.
    s->RunCoroutine(nullptr, note, L->DoString("return {'frame'}"));
    jexlua::LuaRef cancelArgs = L->DoString("return {'cancelled'}");
    // Has the same wait and function as the call with 'run', so only the argument table tells the
    // two apart when one is cancelled.
    s->RunCoroutine(wait, note, cancelArgs);
    s->CancelCoroutine(wait, note, L->DoString("return {'cancelled'}"));  // another table: no match
    // Tables match by identity and not by content, so cancelling needs the very table the call was
    // made with. The call with 'run' has to survive this.
    s->CancelCoroutine(wait, note, cancelArgs);
    Step(1, 0.02);
    EXPECT_EQ(L->Global("log").Length(), 1u);  // "frame"
    Step(2, 0.02);
    Step(1, 0.02);
    // The order is that of the due times: the next frame, then 0.03 s, then 0.05 s.
    EXPECT_EQ(GlobalList("log"), (std::vector<std::string>{"frame", "run", "a,b"}));

    s->LuaInvoke(0.01, note, args);
    // Destroys the component alone; its object stays. The log keeps its three entries after the
    // call's time has passed.
    engine::DestroyImmediate(s);  // a pending call dies with its component
    Step(3, 0.02);
    EXPECT_EQ(L->Global("log").Length(), 3u);
}

TEST_F(ScriptComponents, NotReadyLoadsTheStartScene) {
    engine::SceneManager::RegisterBuilder("start", [] { SceneObject::Create("start-marker"); });
    JexLuaManager::Instance()->Init(nullptr);  // reload in flight is fine; make the manager not ready instead
    // Takes the Lua manager away together with the root. Clearing the flag then lets singletons be
    // created again, which leaves a game whose scripts were never started.
    engine::DestroyImmediate(JexSingleton::SingletonObject());
    JexSingleton::SetIsDestroy(false);
    auto* s = MakeScripted("game.counter");
    EXPECT_TRUE(s->GetLuaTable().isNull());
    // The start scene is looked for only after a frame; the marker object shows that its builder
    // ran.
    Step();
    EXPECT_NE(SceneObject::Find("/start-marker"), nullptr);
}

TEST_F(ScriptComponents, LuaSingletonsOnTheRoot) {
    // The first request puts a script component on the root and loads the module; later ones
    // return the same table, so the chunk runs once.
    jexlua::LuaRef a = JexSingleton::GetLuaSingleton("game.counter");
    ASSERT_TRUE(a.isTable());
    EXPECT_EQ(JexSingleton::GetLuaSingleton("game.counter"), a);
    EXPECT_EQ(JexSingleton::SingletonObject()->GetComponents<ScriptBehaviour>().size(), 1u);
    jexlua::LuaRef r = JexSingleton::GetLuaSingleton("game.recorder");
    // One on_enable, while a component made by MakeScripted gets two, from the attach and from the
    // engine.
    EXPECT_EQ(TakeEvents(), (Events{"on_start", "on_enable"}));  // once each
    EXPECT_TRUE(JexSingleton::GetLuaSingleton("game.notable").isNull());
    engine::DestroyImmediate(JexSingleton::SingletonObject());
    // Once the root is destroyed and the flag not cleared, a request answers null and does not
    // build a new root.
    EXPECT_TRUE(JexSingleton::GetLuaSingleton("game.counter").isNull());
}

TEST_F(ScriptComponents, GameManagerForwardsTheApplicationLifeCycle) {
    JexLuaManager::lua()->DoString("events = {}");
    ASSERT_NE(JexGameManager::Instance(), nullptr);
    Step();
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    bool cleared = false;
    // The function returns a reference to a replaceable callback. It writes to a local, so
    // Shutdown has to run while the test is still in scope, as it does here.
    providers::ClearLocalizationLookup() = [&] { cleared = true; };
    engine::Engine::Shutdown();  // no on_app_quit in the script: nothing happens, nothing fails
    EXPECT_TRUE(cleared);
    // "gm destroyed" is the script's on_destroy during Shutdown, and the list can still be read
    // afterwards, so the Lua state is open at that point.
    EXPECT_EQ(TakeEvents(), (Events{"pause:true", "pause:false", "gm destroyed"}));
    // The script has no on_app_quit, and a missing handler must not even cause a warning.
    for (auto& w : Lines(LogType::Warning)) ADD_FAILURE() << w;
}

TEST_F(ScriptComponents, ExecuteWhenCallsWithItsParameter) {
    auto* co = SceneObject::Create("co")->AddComponent<JexLuaCoroutine>();
    auto* L = JexLuaManager::lua();
    L->DoString("got = nil; function take(p) got = p end");
    co->ExecuteWhen(nullptr, L->Global("take"), L->Ref("param"));
    // Even without a condition the function is not called on the spot but in the next frame.
    EXPECT_TRUE(L->Global("got").isNull());
    Step();
    EXPECT_EQ(L->Global("got").As<std::string>(), "param");
}

// ---- the engine's lists and the script's events ------------------------------------------------

namespace {
// Modules that log "<object>.<event>" into `events`, written as games write them: a class table
// with the events as methods.
std::string EventModule(const std::vector<std::string>& events) {
    std::string s = "local M = {}\n";
    // For "on_frame" this writes a method that logs "a.on_frame" when its object is called "a".
    for (auto& e : events)
        s += "function M:" + e + "()\n    events[#events + 1] = self.sceneObject.name .. '." + e + "'\nend\n";
    return s + "return M\n";
}

// Here the entries carry the object's name, so a test can see in which order several components
// are served within each pass.
class ScriptFrameLists : public jextest::ScriptHostTest {
  protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        InstallScripts({{"main", "events = {}"},
                        {"game.ticker", EventModule({"on_physics_step", "on_frame", "on_late_frame"})},
                        {"game.late", EventModule({"on_late_frame"})},
                        {"game.shown", EventModule({"on_enable", "on_disable"})},
                        {"game.plain", "return {}"},
                        {"game.hider", R"(
                            local M = {}
                            function M:on_frame()
                                if self.target then
                                    self.target.layer = 8
                                    self.target = nil
                                end
                            end
                            return M)"}});
        StartLua();
        ASSERT_TRUE(JexLuaManager::Instance()->isReady());
    }
    // The name becomes the prefix of the component's log entries, so each test gives its objects
    // different ones.
    static ScriptBehaviour* Make(const char* name, const char* module) {
        auto* s = SceneObject::Create(name)->AddComponent<ScriptBehaviour>();
        s->DoFile(module);
        return s;
    }
};
}  // namespace

// A component whose script gains or loses events on a new DoFile joins or leaves the lists for
// them, in its creation-order place.
TEST_F(ScriptFrameLists, ANewScriptMovesTheComponentInAndOutOfTheLists) {
    Make("a", "game.ticker");
    // Created between "a" and "c" but without events at first. Its later place in the log shows
    // whether the lists keep creation order or the order of joining.
    auto* b = Make("b", "game.plain");
    Make("c", "game.ticker");
    Step(1, 0.02);
    TakeEvents();
    // Each pass goes through all its components before the next begins: physics, then frame, then
    // late frame.
    const Events ac = {"a.on_physics_step", "c.on_physics_step", "a.on_frame",
                       "c.on_frame",        "a.on_late_frame",   "c.on_late_frame"};
    Step(1, 0.02);
    EXPECT_EQ(TakeEvents(), ac);

    // b now stands in the middle of each pass, not at its end, although it joined last.
    b->DoFile("game.ticker", true);
    Step(1, 0.02);
    EXPECT_EQ(TakeEvents(),
              (Events{"a.on_physics_step", "b.on_physics_step", "c.on_physics_step", "a.on_frame",
                      "b.on_frame", "c.on_frame", "a.on_late_frame", "b.on_late_frame", "c.on_late_frame"}));

    b->DoFile("game.late", true);  // loses on_frame and on_physics_step, keeps on_late_frame
    Step(1, 0.02);
    EXPECT_EQ(TakeEvents(), (Events{"a.on_physics_step", "c.on_physics_step", "a.on_frame", "c.on_frame",
                                    "a.on_late_frame", "b.on_late_frame", "c.on_late_frame"}));

    // Without events b leaves the lists altogether, and the log is back to what it was before b
    // joined.
    b->DoFile("game.plain", true);
    Step(1, 0.02);
    EXPECT_EQ(TakeEvents(), ac);
}

// With only on_enable and on_disable the component stays in the frame list: its hide-layer check
// still calls them when the object moves to and from the hide layer.
TEST_F(ScriptFrameLists, EnableAndDisableAloneKeepTheHideLayerCheck) {
    auto* s = Make("a", "game.shown");
    Step();
    EXPECT_EQ(TakeEvents(), (Events{"a.on_enable"}));  // from the attach
    s->sceneObject()->layer = GameUtil::HideLayer;
    Step();
    EXPECT_EQ(TakeEvents(), (Events{"a.on_disable"}));
    Step();
    // Only the change of layer counts: a second frame on the hide layer does not repeat
    // on_disable.
    EXPECT_TRUE(TakeEvents().empty());
    s->sceneObject()->layer = GameUtil::UILayer;
    Step();
    EXPECT_EQ(TakeEvents(), (Events{"a.on_enable"}));
}

// A layer change made by an earlier component's on_frame reaches a later component's hide-layer
// check in the same frame; a script that gains on_enable takes up the layer as it is then.
TEST_F(ScriptFrameLists, TheHideLayerCheckSeesChangesInTheSamePassAndAfterALateJoin) {
    // Must be created before "b": the frame pass then runs its on_frame first, and b's check finds
    // the new layer in the same frame.
    auto* h = Make("h", "game.hider");
    auto* b = Make("b", "game.shown");
    Step();
    TakeEvents();
    // The script moves the target to the hide layer in its next on_frame and then clears the
    // field, so the layer is changed once.
    h->GetLuaTable().RawSet("target", b->sceneObject());
    Step();
    EXPECT_EQ(TakeEvents(), (Events{"b.on_disable"}));
    EXPECT_EQ(b->sceneObject()->layer, GameUtil::HideLayer);

    auto* c = Make("c", "game.plain");
    Step();
    // The empty script has no events, so this move to the hide layer reaches no handler.
    c->sceneObject()->layer = GameUtil::HideLayer;
    Step();
    c->DoFile("game.shown", true);
    // Attaching calls on_enable even on the hide layer.
    EXPECT_EQ(TakeEvents(), (Events{"c.on_enable"}));
    Step();
    EXPECT_TRUE(TakeEvents().empty());  // hidden before the script came: no on_disable
    c->sceneObject()->layer = GameUtil::UILayer;
    Step();
    // The hidden layer was taken up as the starting point, so leaving it counts as a change and
    // calls on_enable again.
    EXPECT_EQ(TakeEvents(), (Events{"c.on_enable"}));
}
