// The UI event listeners as the game's scripts use them: class-style screens that get listeners on
// their elements with themselves as receivers, the click effect's own script, drags and drops,
// passing a press on to the element below, and failures deep in a screen's helpers, all driven by
// simulated touches through the event system.
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "tests/ui/ScriptedScreenFixture.h"
#include "ui/DragEventListener.h"
#include "ui/DropEventListener.h"
#include "ui/EventListener.h"

using engine::Input;
using engine::LogType;
using engine::SceneObject;
using engine::TouchPhase;
using jex::EventListener;
using Events = std::vector<std::string>;

namespace {

// Shared by the screens: one line an event, "<what>:<element>@<x>,<y>".
const char* kHelpers = R"LUA(
    local helpers = {}
    local function where(data)
        local p = data.position
        return string.format("@%d,%d", p.x, p.y)
    end
    function helpers.record(what, element, data)
        local line = what
        if element then line = line .. ":" .. element.name end
        if data and data.position then line = line .. where(data) end
        events[#events + 1] = line
    end
    local function check(price)
        if price > 100 then error("the price " .. price .. " is too high") end
    end
    function helpers.buy(price) check(price) end
    return helpers
)LUA";

// The click effect, as the game writes it: an instance of a base class kept in another module.
const char* kClickBase = R"LUA(
    local ClickBase = {}
    ClickBase.__index = ClickBase
    for _, n in ipairs({"on_click", "on_pointer_enter", "on_pointer_down", "on_pointer_up", "on_pointer_exit"}) do
        ClickBase[n] = function(self, ...)
            assert(select("#", ...) == 0, "the effect's events carry no arguments")
            if self.sceneObject.name == "Broken" and n == "on_click" then error("effect broke") end
            events[#events + 1] = "fx " .. n .. ":" .. self.sceneObject.name
        end
    end
    function ClickBase:on_start() events[#events + 1] = "fx on_start:" .. self.sceneObject.name end
    function ClickBase:on_destroy() events[#events + 1] = "fx on_destroy:" .. self.sceneObject.name end
    return ClickBase
)LUA";
// The returned table holds nothing itself. ClickBase serves as its metatable and has __index
// pointing to itself, so a lookup such as on_click falls through to the base. Without that __index
// line in the base the effect would have no handlers.
const char* kClickController = R"LUA(
    local ClickBase = require "game.effect.ClickBase"
    return setmetatable({}, ClickBase)
)LUA";

// A shop screen: its buy button calls a method of the screen, the other events a helper.
const char* kShopPanel = R"LUA(
    local helpers = require "game.ui.helpers"
    local ShopPanel = {}
    ShopPanel.__index = ShopPanel
    function ShopPanel.new(root, price)
        local self = setmetatable({root = root, price = price, bought = 0}, ShopPanel)
        self.listener = EventListener.Get(root.transform:Find("Buy").sceneObject, self)
        self.listener.onClick = ShopPanel.OnBuy
        for _, name in ipairs({"onDown", "onUp", "onEnter", "onExit"}) do
            self.listener[name] = function(me, element, data)
                assert(me == self, "the receiver comes first")
                helpers.record(name, element, data)
            end
        end
        return self
    end
    function ShopPanel:OnBuy(element, data)
        helpers.buy(self.price)
        self.bought = self.bought + 1
        helpers.record("onClick", element, data)
    end
    return ShopPanel
)LUA";

// Fixture for the listener tests: a panel with one button, and the Lua modules the scripts
// require. Positions in Element are offsets from the parent's centre, while taps use screen
// pixels. Both elements sit at offset (0, 0), so the button's centre is the screen point (640,
// 360).
class Listeners : public jextest::ScriptedScreenTest {
  protected:
    void SetUp() override {
        ScriptedScreenTest::SetUp();
        // The keys must match the names passed to require in the scripts. FancyButton defines
        // on_click alone and reaches the other handlers through its metatable's __index, so it
        // also logs lines that start with "fx".
        StartWith({{"game.ui.helpers", kHelpers},
                   {"game.effect.ClickBase", kClickBase},
                   {"game.effect.UIClickController", kClickController},
                   {"game.ui.ShopPanel", kShopPanel},
                   {"game.ui.FancyButton", R"LUA(
                       local Fancy = setmetatable({}, {__index = require "game.effect.ClickBase"})
                       function Fancy:on_click() events[#events + 1] = "fancy on_click:" .. self.sceneObject.name end
                       return Fancy)LUA"}});
        // 600 x 400 around the screen's centre covers 340..940 x 160..560, which leaves (100, 100)
        // and (10, 10) outside the panel for the taps that must miss it.
        panel = Element("Panel", canvas, {0, 0}, {600, 400});
        buy = Element("Buy", panel, {0, 0});  // screen 540..740 x 310..410
        // Scripts reach the button through this global with panel.transform:Find("Buy"), so the
        // element's name is part of what the tests rely on.
        SetGlobal("panel", panel);
    }

    // Taps with the first finger at a screen position, then steps three frames so that the whole
    // run of enter, down, up, click and exit is recorded before the events are read.
    void Tap(engine::Vector2 at) {
        Input::SimulateTap(0, at);
        Step(3);
    }

    // Plain pointers to scene objects, set anew in SetUp. The class never deletes them, and a test
    // that destroys one must not use its pointer afterwards.
    SceneObject* panel = nullptr;
    SceneObject* buy = nullptr;
};

TEST_F(Listeners, ATapReachesTheReceiversFunctionsAndThenTheClickEffect) {
    // A price of 30 stays under the limit of 100 in the helper's check, so OnBuy runs to its end.
    ASSERT_EQ(Run("shop = require('game.ui.ShopPanel').new(panel, 30)"), "");
    // No frame has been stepped yet: the effect's on_start runs within EventListener.Get itself.
    // TakeEvents also empties the list, so later expectations start from nothing.
    EXPECT_EQ(TakeEvents(), Events{"fx on_start:Buy"});
    ASSERT_NE(buy->GetComponent<EventListener>(), nullptr);
    EXPECT_EQ(buy->GetComponent<EventListener>()->LuaClassName(), EventListener::kClickEffectModule);

    // Began and Ended are sent apart, with a step between them, to show which events belong to the
    // press and which to the release.
    Input::SimulateTouch(0, TouchPhase::Began, {600, 350});
    Step();
    // For each event the screen's stored function comes first and the effect's method second. The
    // effect's lines have no position because its methods are called without arguments.
    EXPECT_EQ(TakeEvents(), (Events{"onEnter:Buy@600,350", "fx on_pointer_enter:Buy", "onDown:Buy@600,350",
                                    "fx on_pointer_down:Buy"}));
    // The finger has moved by (10, 5) but is still on the button, so the release counts as a
    // click. The changed position also proves that the later events carry the release's data, not
    // the press's.
    Input::SimulateTouch(0, TouchPhase::Ended, {610, 355});
    Step(2);
    EXPECT_EQ(TakeEvents(), (Events{"onUp:Buy@610,355", "fx on_pointer_up:Buy", "onClick:Buy@610,355",
                                    "fx on_click:Buy", "onExit:Buy@610,355", "fx on_pointer_exit:Buy"}));
    EXPECT_EQ(Run("assert(shop.bought == 1)"), "");

    // A tap beside the button reaches none of it.
    Tap({100, 100});
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(Listeners, GetKeepsTheFunctionsAndResetsTheReceiverAndTheEffect) {
    // The third argument, false, switches the click effect off for this listener. The receiver is
    // kept in a global so that the stored function can compare its first argument with it.
    ASSERT_EQ(Run(R"(
        local buy = panel.transform:Find("Buy")
        receiver = {}
        first = EventListener.Get(buy.sceneObject, receiver, false)
        first.onClick = function(...)
            local args = {...}
            events[#events + 1] = "click with " .. select("#", ...) .. ", receiver first: " .. tostring(args[1] == receiver)
        end
    )"),
              "");
    // Added with the flag clear: the effect was loaded at creation all the same, and hears nothing.
    EXPECT_EQ(TakeEvents(), Events{"fx on_start:Buy"});
    Tap({640, 360});
    // Three arguments: the receiver, the element and the event data. The missing "fx" lines show
    // that the cleared flag silences the effect for the whole tap.
    EXPECT_EQ(TakeEvents(), Events{"click with 3, receiver first: true"});

    // The one-argument form, by object and by transform: the same listener, no receiver, the effect on.
    EXPECT_EQ(Run(R"(
        local buy = panel.transform:Find("Buy")
        assert(EventListener.Get(buy.sceneObject) == first)
        assert(EventListener.Get(buy) == first)
    )"),
              "");
    // The same stored function now reports two arguments, the element and the data, since the last
    // Get passed no receiver. Calling Get again therefore changes how existing functions are
    // called.
    Tap({640, 360});
    EXPECT_EQ(TakeEvents(),
              (Events{"fx on_pointer_enter:Buy", "fx on_pointer_down:Buy", "fx on_pointer_up:Buy",
                      "click with 2, receiver first: false", "fx on_click:Buy", "fx on_pointer_exit:Buy"}));

    // With no stored function the effect still hears the click.
    ASSERT_EQ(Run("first.onClick = nil"), "");
    Tap({640, 360});
    EXPECT_EQ(TakeEvents(), (Events{"fx on_pointer_enter:Buy", "fx on_pointer_down:Buy",
                                    "fx on_pointer_up:Buy", "fx on_click:Buy", "fx on_pointer_exit:Buy"}));

    // Receivers are tables; elements are objects.
    const std::pair<const char*, const char*> refused[] = {
        {"EventListener.Get(panel, 5)",
         "bad argument 'target' to 'EventListener.Get' (table or nil expected"},
        {"EventListener.Get(nil)", "bad argument 'obj' to 'EventListener.Get'"},
        {"DragEventListener.Get(panel, 'x')", "bad argument 'target' to 'DragEventListener.Get'"},
        {"DropEventListener.Get(panel, true)", "bad argument 'target' to 'DropEventListener.Get'"},
    };
    // Run returns the error's text, or an empty string on success, so a call that was wrongly
    // accepted fails this search as well. The expected texts are the beginnings of the messages,
    // not whole ones.
    for (const auto& [code, message] : refused)
        EXPECT_NE(Run(code).find(message), std::string::npos) << Run(code);
}

TEST_F(Listeners, SubmitAndSelectCallOnlyTheirFunctionsAndUpdateSelectIsNeverCalled) {
    // Submit differs from the pointer events: its function gets the receiver and the data but no
    // element, hence the count of 2 and the read of args[2].
    ASSERT_EQ(Run(R"(
        local helpers = require "game.ui.helpers"
        form = {}
        local l = EventListener.Get(panel.transform:Find("Buy"), form)
        l.onSubmit = function(...)
            local args = {...}
            events[#events + 1] = "submit " .. select("#", ...) .. " " .. tostring(args[1] == form) ..
                " " .. tostring(args[2].selectedObject.name)
        end
        l.onSelect = function(me, element, data) helpers.record("select", element, data) end
        l.onUpdateSelect = function() events[#events + 1] = "update select" end
        listener = l
    )"),
              "");
    // Drops the effect's on_start line, which Get has just recorded.
    TakeEvents();
    // The event system selecting the element is no call of HandleSelect.
    engine::EventSystem::current()->SetSelectedGameObject(buy);
    Input::SimulateSubmit();
    Step(2);
    // Neither "select" nor "update select" appears, although the button was selected and two
    // frames went by. The effect stays silent on a submit too, even though it is switched on here.
    EXPECT_EQ(TakeEvents(), Events{"submit 2 true Buy"});

    // Here the script calls the handlers itself, which is how the onSelect function gets run. It
    // sets just the position on the data, yet selectedObject still reads as Buy.
    ASSERT_EQ(Run(R"(
        local data = Engine.PointerEventData()
        data.position = Engine.Vector2(7, 8)
        listener:HandleSelect(data)
        listener:HandleSubmit(data)
    )"),
              "");
    // The select line holds an element and a position because onSelect gets the receiver, the
    // element and the data, one argument more than onSubmit.
    EXPECT_EQ(TakeEvents(), (Events{"select:Buy@7,8", "submit 2 true Buy"}));
}

TEST_F(Listeners, AFailureDeepInAHelperIsTheScriptsErrorAndTheEventSystemLogsIt) {
    // With 500 above the limit of 100, helpers.buy raises as the first step of OnBuy, so neither
    // the purchase count nor the "onClick" line is reached.
    ASSERT_EQ(Run("shop = require('game.ui.ShopPanel').new(panel, 500)"), "");
    TakeEvents();
    Tap({640, 360});
    // The click's function raised: its effect did not follow, the release's other events did.
    EXPECT_EQ(TakeEvents(), (Events{"onEnter:Buy@640,360", "fx on_pointer_enter:Buy", "onDown:Buy@640,360",
                                    "fx on_pointer_down:Buy", "onUp:Buy@640,360", "fx on_pointer_up:Buy",
                                    "onExit:Buy@640,360", "fx on_pointer_exit:Buy"}));
    // The log names the handler and the component, then the helper module's file, so the error is
    // placed where it was raised and not in the screen that called it.
    EXPECT_TRUE(Logged(LogType::Error, "HandleClick of EventListener failed: game/ui/helpers.lua:"));
    EXPECT_TRUE(Logged(LogType::Error, "the price 500 is too high"));
    // The name shows up because helpers.buy calls check as a plain statement. Written as "return
    // check(price)" it would be a tail call, for which Lua keeps no function name.
    EXPECT_TRUE(Logged(LogType::Error, "'check'")) << "the traceback names the helper";

    // Called by a script, the handler raises to it.
    ASSERT_EQ(Run(R"(
        local ok, e = pcall(function() shop.listener:HandleClick(Engine.PointerEventData()) end)
        assert(not ok)
        caught = tostring(e)
    )"),
              "");
    EXPECT_NE(Global("caught").find("the price 500 is too high"), std::string::npos) << Global("caught");

    // A failing click effect is the component's warning; the stored function ran, the events go on.
    SetGlobal("broken", Element("Broken", canvas, {400, 0}, {100, 100}));  // 990..1090 x 310..410
    // The object's name matters: ClickBase raises in on_click when it is "Broken", and its other
    // methods work as usual.
    ASSERT_EQ(
        Run("EventListener.Get(broken).onClick = function(e) events[#events + 1] = 'onClick:' .. e.name end"),
        "");
    TakeEvents();
    Tap({1040, 360});
    // "onClick:Broken" is present because the stored function runs before the effect. "fx
    // on_click" is absent because the effect raises before it records its line, and the exit still
    // follows.
    EXPECT_EQ(TakeEvents(),
              (Events{"fx on_pointer_enter:Broken", "fx on_pointer_down:Broken", "fx on_pointer_up:Broken",
                      "onClick:Broken", "fx on_pointer_exit:Broken"}));
    EXPECT_TRUE(Logged(LogType::Warning, "effect broke"));
}

TEST_F(Listeners, AnElementWhoseTemplateNamesAModuleKeepsIt) {
    // The template brings its own EventListener with a module name already set. The image gives
    // the element something a touch can hit, and 200 x 100 at the panel's centre puts it under the
    // tap at (640, 360).
    jextest::WriteFile(root() / "package/resources/Prefabs/Fancy.json", R"({"name": "Fancy", "layer": 5,
        "transform": {"type": "Engine.RectTransform", "fields": {"sizeDelta": [200, 100]}},
        "components": [{"type": "Engine.Image"},
                       {"type": "EventListener", "fields": {"m_LuaClassName": "game.ui.FancyButton"}}]})");
    // Get finds the listener that came with the copy and leaves its module name alone, where a
    // listener it adds itself gets the click effect's module.
    ASSERT_EQ(Run(R"(
        local proto = Engine.Resources.Load("Prefabs/Fancy", Engine.SceneObject)
        fancy = Engine.SceneObject.Instantiate(proto, panel.transform)
        local l = EventListener.Get(fancy)
        assert(l.LuaClassName == "game.ui.FancyButton", l.LuaClassName)
        l.onClick = function(element) events[#events + 1] = "onClick:" .. element.name end
    )"),
              "");
    // The template's own module, not the click effect.
    EXPECT_EQ(TakeEvents(), Events{"fx on_start:Fancy(Clone)"});
    Tap({640, 360});
    // The click line comes from FancyButton's own on_click, and the other four effect lines from
    // the methods it inherits.
    EXPECT_EQ(TakeEvents(), (Events{"fx on_pointer_enter:Fancy(Clone)", "fx on_pointer_down:Fancy(Clone)",
                                    "fx on_pointer_up:Fancy(Clone)", "onClick:Fancy(Clone)",
                                    "fancy on_click:Fancy(Clone)", "fx on_pointer_exit:Fancy(Clone)"}));
}

TEST_F(Listeners, PassingAPressOnReachesTheElementBelowOnly) {
    // The last case needs a spot where the cover is the only hit, so the image of back must not
    // take raycasts.
    back->GetComponent<engine::Image>()->raycastTarget = false;
    // Created after the panel under the same canvas, the cover lies above it and takes the taps
    // meant for the button.
    SceneObject* cover = Element("Cover", canvas, {0, 0}, {1280, 720});
    SceneObject* badge = Element("Badge", cover, {0, 0}, {50, 50});  // 615..665 x 335..385
    SetGlobal("cover", cover);
    // Both listeners have the effect off, so the lists below hold script lines alone. Guide reads
    // pointerCurrentRaycast after passing the click, because that is where the element that was
    // found can be seen. The onDown function is there to show that a press is not passed.
    ASSERT_EQ(Run(R"(
        local helpers = require "game.ui.helpers"
        local Guide = {}
        Guide.__index = Guide
        function Guide.new(cover)
            local self = setmetatable({}, Guide)
            self.listener = EventListener.Get(cover, self, false)
            self.listener.onClick = Guide.OnCover
            return self
        end
        function Guide:OnCover(element, data)
            self.listener:PassPointerClickEvent(data)
            local hit = data.pointerCurrentRaycast.sceneObject
            events[#events + 1] = "passed to " .. (hit and hit.name or "nothing")
        end
        guide = Guide.new(cover)
        local buy = EventListener.Get(panel.transform:Find("Buy"), nil, false)
        buy.onClick = function(element, data) helpers.record("buy clicked", element, data) end
        buy.onDown = function(element, data) helpers.record("buy down", element, data) end
    )"),
              "");
    TakeEvents();
    // Beside the badge the button is the first hit below the cover: it takes the click, and only
    // the click.
    Tap({560, 320});
    // (560, 320) lies inside the button's 540..740 x 310..410 and outside the badge's 615..665 x
    // 335..385. The button's line comes first because the click is delivered before
    // PassPointerClickEvent returns.
    EXPECT_EQ(TakeEvents(), (Events{"buy clicked:Buy@560,320", "passed to Buy"}));
    // Over the badge, a child of the cover counts as the element below; it has no handler and the
    // click goes no further up.
    Tap({640, 360});
    // The badge has no listener, so the tap on it climbs to its parent, the cover, whose function
    // then finds the badge when passing the click on.
    EXPECT_EQ(TakeEvents(), Events{"passed to Badge"});
    // Where the cover is the only hit, nothing is passed: the current hit stays the cover.
    Tap({10, 10});
    EXPECT_EQ(TakeEvents(), Events{"passed to Cover"});
    (void)badge;
}

TEST_F(Listeners, DragsAndDropsReachTheirFunctions) {
    SceneObject* gem = Element("Gem", canvas, {-400, 0}, {100, 100});   // 190..290 x 310..410
    SceneObject* slot = Element("Slot", canvas, {400, 0}, {100, 100});  // 990..1090
    SetGlobal("gem", gem);
    SetGlobal("slot", slot);
    // Drag and drop functions get no element: with a receiver they are called as (me, data),
    // without one as (data). onDrag merely counts, so the gem stays where it is and never covers
    // the slot.
    ASSERT_EQ(Run(R"(
        local Bag = {}
        Bag.__index = Bag
        function Bag.new()
            local self = setmetatable({moves = 0}, Bag)
            local drag = DragEventListener.Get(gem.transform, self)
            drag.onBeginDrag = function(me, data) me:note("begin", data) end
            drag.onDrag = function(me, data) me.moves = me.moves + 1 end
            drag.onEndDrag = function(me, data) me:note("end", data) end
            local drop = DropEventListener.Get(slot)
            drop.onDrop = function(data) events[#events + 1] = "drop " .. data.pointerDrag.name end
            drop.onPointerEnter = function(data) events[#events + 1] = "enter slot" end
            drop.onPointerExit = function(data) events[#events + 1] = "exit slot" end
            return self
        end
        function Bag:note(what, data) events[#events + 1] = string.format("%s@%d", what, data.position.x) end
        bag = Bag.new()
    )"),
              "");
    Input::SimulateTouch(0, TouchPhase::Began, {240, 360});
    Step();
    // Four moves, to x = 440, 640, 840 and 1040. The last one ends on the slot's centre.
    for (float x = 440; x <= 1040; x += 200) {
        Input::SimulateTouch(0, TouchPhase::Moved, {x, 360});
        Step();
    }
    Input::SimulateTouch(0, TouchPhase::Ended, {1040, 360});
    Step(2);
    // The drag begins on the first move, not on the press at 240, hence "begin@440". On release
    // the slot hears the drop before the gem hears the end, and the pointer leaves the slot last.
    EXPECT_EQ(TakeEvents(), (Events{"begin@440", "enter slot", "drop Gem", "end@1040", "exit slot"}));
    // The move that begins the drag also counts as a drag, so four moves give four calls.
    EXPECT_EQ(Run("assert(bag.moves == 4, bag.moves)"), "");

    // Scripts reach the handlers too.
    ASSERT_EQ(Run("local d = Engine.PointerEventData() d.pointerDrag = gem "
                  "DropEventListener.Get(slot):HandleDrop(d)"),
              "");
    EXPECT_EQ(TakeEvents(), Events{"drop Gem"});
    // The script's own function fails on a drop without a drag: a Lua error for the caller.
    EXPECT_NE(
        Run("DropEventListener.Get(slot):HandleDrop(Engine.PointerEventData())").find("attempt to index"),
        std::string::npos);
}

TEST_F(Listeners, DestructionReleasesTheFunctionsAndTheReceiver) {
    SceneObject* gem = Element("Gem", canvas, {-400, 0}, {100, 100});
    SetGlobal("gem", gem);
    // The table's weak keys let a tracked table vanish once nothing else holds it, so the count
    // shows what the listeners keep alive. Each pass of the loop makes a fresh upvalue, giving
    // every function a table of its own. Collecting twice also frees what finalizers release in
    // the first round.
    ASSERT_EQ(Run(R"(
        alive = setmetatable({}, {__mode = "k"})
        local function track(t) alive[t] = true return t end
        local receiver = track({})
        local l = EventListener.Get(panel.transform:Find("Buy"), receiver)
        for _, name in ipairs({"onClick", "onDown", "onEnter", "onExit", "onUp", "onSelect", "onUpdateSelect", "onSubmit"}) do
            local upvalue = track({})
            l[name] = function() return upvalue end
        end
        local d = DragEventListener.Get(gem, track({}))
        local upvalue = track({})
        d.onDrag = function() return upvalue end
        local function count() local n = 0 for _ in pairs(alive) do n = n + 1 end return n end
        collectgarbage() collectgarbage()
        before = count()
        function counted() collectgarbage() collectgarbage() return count() end
    )"),
              "");
    // One receiver and eight function upvalues for the button, plus one receiver and one upvalue
    // for the gem: 1 + 8 + 1 + 1 = 11.
    EXPECT_EQ(Global("before"), "11");
    TakeEvents();
    engine::Destroy(buy);
    engine::Destroy(gem);
    // The step lets the destruction take place before the events and the count are read.
    Step();
    EXPECT_EQ(TakeEvents(), Events{"fx on_destroy:Buy"});
    ASSERT_EQ(Run("after = counted()"), "");
    // The script's locals ended with its chunk, so the listeners were the last holders. Any number
    // above 0 would mean that a function or receiver outlived its element.
    EXPECT_EQ(Global("after"), "0");
}

}  // namespace
