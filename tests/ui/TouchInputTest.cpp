// Touch input: the screen areas, one-finger drags and two-finger pinches from the engine's touches,
// the UI test and the area that keep a gesture from starting, pauses, the back key, the inputs'
// list, and a map screen written in Lua that pans and zooms on them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/ScriptedScreenFixture.h"
#include "ui/JexTouchInput.h"
#include "ui/JexTouchInputManager.h"
#include "ui/ScreenArea.h"

using engine::Input;
using engine::SceneObject;
using engine::TouchPhase;
using engine::Vector2;
using jex::JexTouchInput;
using jex::JexTouchInputManager;
using jex::ScreenArea;
using Events = std::vector<std::string>;

namespace {

TEST(ScreenAreas, PointsBelongByTheHalvesAndTheHalfLinesBelongToNone) {
    struct Case {
        ScreenArea area;
        Vector2 in, out, onHalfLine;
    };
    // A 1280 x 720 screen: the half lines are x = 640 and y = 360.
    const Case cases[] = {
        {ScreenArea::Left, {639, 10}, {641, 10}, {640, 10}},
        {ScreenArea::Right, {641, 10}, {639, 10}, {640, 10}},
        {ScreenArea::Top, {10, 361}, {10, 359}, {10, 360}},
        {ScreenArea::Bottom, {10, 359}, {10, 361}, {10, 360}},
        {ScreenArea::TopLeft, {10, 700}, {700, 700}, {640, 700}},
        {ScreenArea::TopRight, {700, 700}, {700, 10}, {700, 360}},
        {ScreenArea::BottomLeft, {10, 10}, {10, 700}, {640, 10}},
        {ScreenArea::BottomRight, {700, 10}, {10, 10}, {700, 360}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.area);
        EXPECT_TRUE(jex::ScreenAreaContains(c.area, c.in, 1280, 720)) << n;
        EXPECT_FALSE(jex::ScreenAreaContains(c.area, c.out, 1280, 720)) << n;
        EXPECT_FALSE(jex::ScreenAreaContains(c.area, c.onHalfLine, 1280, 720)) << n;
    }
    // Only the lower left quarter ends at the screen's own edges.
    EXPECT_FALSE(jex::ScreenAreaContains(ScreenArea::BottomLeft, {-1, 10}, 1280, 720));
    EXPECT_TRUE(jex::ScreenAreaContains(ScreenArea::Left, {-1, 10}, 1280, 720));
    EXPECT_TRUE(jex::ScreenAreaContains(ScreenArea::FullScreen, {-5, 9999}, 1280, 720));
    EXPECT_FALSE(jex::ScreenAreaContains(static_cast<ScreenArea>(9), {10, 10}, 1280, 720));
}

// An input on its own object whose every event is recorded: "down 10,20", "pinch 10", "back".
class TouchInput : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        input = Record(JexTouchInput::Get(SceneObject::Create("map")), events);
    }

    static JexTouchInput* Record(JexTouchInput* in, Events& to) {
        auto at = [&to](const char* what) {
            return [&to, what](Vector2 p) {
                to.push_back(std::string(what) + " " + std::to_string(std::lround(p.x)) + "," +
                             std::to_string(std::lround(p.y)));
            };
        };
        in->touchInputDownEventHandler = at("down");
        in->touchInputMoveEventHandler = at("move");
        in->touchInputMoveDeltaEventHandler = at("delta");
        in->touchInputUpEventHandler = at("up");
        in->touchInputCancelEventHandler = at("cancel");
        in->touchInputPinchEventHandler = [&to](float d) {
            to.push_back("pinch " + std::to_string(std::lround(d)));
        };
        in->backButtonEventHandler = [&to] { to.push_back("back"); };
        return in;
    }
    Events Take() { return std::exchange(events, {}); }
    static void Touch(int id, TouchPhase phase, Vector2 at) { Input::SimulateTouch(id, phase, at); }

    JexTouchInput* input = nullptr;
    Events events;
};

TEST_F(TouchInput, OneFingerDragsAndTheGestureEndsWithItsFinger) {
    EXPECT_EQ(input->mainFingerId, -1);
    Touch(0, TouchPhase::Began, {100, 100});
    Step();
    EXPECT_EQ(Take(), Events{"down 100,100"});
    EXPECT_EQ(input->mainFingerId, 0);
    Step();  // a finger that does not move raises nothing
    EXPECT_EQ(Take(), Events{});
    Touch(0, TouchPhase::Moved, {130, 90});
    Step();
    EXPECT_EQ(Take(), (Events{"move 130,90", "delta 30,-10"}));
    Touch(0, TouchPhase::Ended, {131, 90});
    Step();
    EXPECT_EQ(Take(), Events{"up 131,90"});
    EXPECT_EQ(input->mainFingerId, -1);

    // Cancelled by the system; fingers above 2 take no part.
    Touch(3, TouchPhase::Began, {50, 50});
    Touch(1, TouchPhase::Began, {60, 60});
    Step();
    Touch(3, TouchPhase::Moved, {70, 50});
    Touch(1, TouchPhase::Canceled, {61, 60});
    Step();
    EXPECT_EQ(Take(), (Events{"down 60,60", "cancel 61,60"}));
    EXPECT_EQ(input->downPos[1], (Vector2{60, 60}));
}

TEST_F(TouchInput, AFingerOnTheUIOrOutsideTheAreaStartsNothingEvenWhenItSlidesOff) {
    // A button in the lower right corner.
    input->checkGUIHandler = [](Vector2 p) { return p.x > 1000 && p.y < 200; };
    Touch(0, TouchPhase::Began, {1100, 100});
    Step();
    Touch(0, TouchPhase::Moved, {500, 400});
    Step();
    Touch(0, TouchPhase::Ended, {500, 400});
    Step();
    EXPECT_EQ(Take(), Events{});

    input->SetRetrictArea(ScreenArea::Left);
    Touch(0, TouchPhase::Began, {640, 300});  // on the half line
    Step();
    Touch(0, TouchPhase::Moved, {300, 300});
    Step();
    EXPECT_EQ(Take(), Events{});
    Touch(1, TouchPhase::Began, {639, 300});
    Step();
    EXPECT_EQ(Take(), Events{"down 639,300"});
    // A finger that went down outside the area lifts like any other: it clears the sub finger only.
    Touch(0, TouchPhase::Ended, {300, 300});
    Step();
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(input->mainFingerId, 1);

    // Not active itself, the input claims no point.
    EXPECT_TRUE(input->CheckPosition({10, 10}));
    input->sceneObject()->SetActive(false);
    EXPECT_FALSE(input->CheckPosition({10, 10}));
}

TEST_F(TouchInput, TwoFingersPinchAndTheMainFingerEndsTheGesture) {
    Touch(0, TouchPhase::Began, {500, 300});
    Step();
    Touch(1, TouchPhase::Began, {600, 300});
    Step();
    EXPECT_EQ(Take(), Events{"down 500,300"});
    EXPECT_EQ(input->subFingerId, 1);

    // Only the sub finger moves: the fingers spread by 10, one pinch event.
    Touch(1, TouchPhase::Moved, {610, 300});
    Step();
    EXPECT_EQ(Take(), Events{"pinch 10"});
    // Both move: the same change twice, and no move event for the main finger.
    Touch(0, TouchPhase::Moved, {505, 300});
    Touch(1, TouchPhase::Moved, {605, 300});
    Step();
    EXPECT_EQ(Take(), (Events{"pinch -10", "pinch -10"}));

    // Lifting the sub finger goes back to a drag.
    Touch(1, TouchPhase::Ended, {605, 300});
    Step();
    Touch(0, TouchPhase::Moved, {515, 300});
    Step();
    EXPECT_EQ(Take(), (Events{"move 515,300", "delta 10,0"}));

    // Lifting the main finger while another stays down ends the gesture; the other is not taken up.
    Touch(2, TouchPhase::Began, {700, 300});
    Step();
    Touch(0, TouchPhase::Ended, {515, 300});
    Step();
    Touch(2, TouchPhase::Moved, {720, 300});
    Step();
    EXPECT_EQ(Take(), Events{"up 515,300"});
    EXPECT_EQ(input->mainFingerId, -1);
    Touch(2, TouchPhase::Ended, {720, 300});
    Step(2);
    Touch(2, TouchPhase::Began, {720, 300});
    Step();
    EXPECT_EQ(Take(), Events{"down 720,300"});
}

TEST_F(TouchInput, APauseEndsAGestureWithOneReleaseAtTheOrigin) {
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    EXPECT_EQ(Take(), Events{});

    Touch(0, TouchPhase::Began, {100, 100});
    Step();
    Touch(0, TouchPhase::Moved, {120, 100});
    Step();
    Take();
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    EXPECT_EQ(Take(), Events{"up 0,0"});
    // The finger still on the screen moves nothing.
    Touch(0, TouchPhase::Moved, {140, 100});
    Step();
    EXPECT_EQ(Take(), Events{});

    input->ResetAllTouchInfo(true);  // no gesture under way
    EXPECT_EQ(Take(), Events{});
}

TEST_F(TouchInput, AHeldBackKeyRepeatsOnTheGameClockUntilAFingerTouches) {
    const double dt = 1.0 / 16;  // exact sums: four frames are 0.25 s, three 0.1875 s
    Step(4, dt);
    Input::SimulateKey(engine::KeyCode::Escape, true);
    Step(1, dt);
    EXPECT_EQ(Take(), Events{"back"});
    Step(3, dt);
    EXPECT_EQ(Take(), Events{});
    Step(1, dt);
    EXPECT_EQ(Take(), Events{"back"});

    // While a finger touches the screen the key is not read.
    Touch(0, TouchPhase::Began, {100, 100});
    Step(1, dt);
    Step(8, dt);
    EXPECT_EQ(Take(), Events{"down 100,100"});
    Touch(0, TouchPhase::Ended, {100, 100});
    Step(1, dt);
    EXPECT_EQ(Take(), Events{"up 100,100"});
    Step(1, dt);
    EXPECT_EQ(Take(), Events{"back"});

    // The game clock stands still at time scale 0, and so does the repeat.
    engine::Time::SetTimeScale(0);
    Step(10, dt);
    EXPECT_EQ(Take(), Events{});
    engine::Time::SetTimeScale(1);
    Input::SimulateKey(engine::KeyCode::Escape, false);
    Step(10, dt);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(TouchInput, TheManagerTellsWhetherAnotherInputClaimsAPoint) {
    input->SetRetrictArea(ScreenArea::Left);
    EXPECT_FALSE(JexTouchInputManager::CheckPosition(input, {10, 10})) << "it is the only input";
    JexTouchInput* right = JexTouchInput::Get(SceneObject::Create("joystick"));
    right->SetRetrictArea(ScreenArea::Right);
    EXPECT_EQ(JexTouchInput::Get(right->sceneObject()), right);
    ASSERT_EQ(JexTouchInputManager::list().size(), 2u);
    EXPECT_TRUE(JexTouchInputManager::CheckPosition(input, {900, 10}));
    EXPECT_FALSE(JexTouchInputManager::CheckPosition(input, {10, 10}));
    EXPECT_TRUE(JexTouchInputManager::CheckPosition(right, {10, 10}));
    EXPECT_FALSE(JexTouchInputManager::CheckPosition(nullptr, {10, 10}));
    JexTouchInputManager::RegisterTouchInput(right);  // present already
    EXPECT_EQ(JexTouchInputManager::list().size(), 2u);

    engine::DestroyImmediate(right->sceneObject());
    EXPECT_EQ(JexTouchInputManager::list().size(), 1u);
    EXPECT_FALSE(JexTouchInputManager::CheckPosition(input, {900, 10}));
    JexTouchInputManager::UnregisterTouchInput(input);
    EXPECT_TRUE(JexTouchInputManager::list().empty());
}

// ---- from scripts ------------------------------------------------------------------------------

// A map screen as the game writes it: a controller class that pans its camera with one finger and
// zooms with two, ignores presses on the UI (asking the event system), and leaves on the back key.
const char* kMapController = R"LUA(
    local camera = require "game.map.camera"
    local MapController = {}
    MapController.__index = MapController
    function MapController.new(root)
        local self = setmetatable({camera = camera.new()}, MapController)
        local input = JexTouchInput.Get(root)
        input:SetRetrictArea(ScreenArea.FullScreen)
        input.checkGUIHandler = function(pos) return self:OnUI(pos) end
        input.touchInputMoveDeltaEventHandler = function(delta) self.camera:Pan(delta) end
        input.touchInputPinchEventHandler = function(d) self.camera:Zoom(d) end
        input.touchInputUpEventHandler = function(pos) events[#events + 1] = string.format("up %d,%d", pos.x, pos.y) end
        input.backButtonEventHandler = function() self:Leave() end
        self.input = input
        return self
    end
    function MapController:OnUI(pos)
        local data = Engine.PointerEventData()
        data.position = pos
        return #Engine.EventSystem.current:RaycastAll(data) > 0
    end
    function MapController:Leave() self.camera:Zoom(nil) end
    return MapController
)LUA";
const char* kCamera = R"LUA(
    local Camera = {}
    Camera.__index = Camera
    function Camera.new() return setmetatable({x = 0, y = 0, zoom = 1}, Camera) end
    function Camera:Pan(delta)
        self.x = self.x - delta.x
        self.y = self.y - delta.y
        events[#events + 1] = string.format("pan %d,%d", self.x, self.y)
    end
    local function clamp(z) return math.max(0.5, math.min(2, z)) end
    function Camera:Zoom(d)
        self.zoom = clamp(self.zoom + d / 100)
        events[#events + 1] = string.format("zoom %.2f", self.zoom)
    end
    return Camera
)LUA";

class TouchInputLua : public jextest::ScriptedScreenTest {
  protected:
    void SetUp() override {
        ScriptedScreenTest::SetUp();
        StartWith({{"game.map.MapController", kMapController}, {"game.map.camera", kCamera}});
        back->GetComponent<engine::Image>()->raycastTarget = false;
        Element("Menu", canvas, {540, -310}, {200, 100});  // the lower right corner: 1080..1280 x 0..100
        map = SceneObject::Create("Map");
        SetGlobal("map", map);
        ASSERT_EQ(Run("controller = require('game.map.MapController').new(map)"), "");
    }
    SceneObject* map = nullptr;
};

TEST_F(TouchInputLua, AMapPansAndZoomsButNotFromAPressOnTheMenu) {
    Input::SimulateTouch(0, TouchPhase::Began, {500, 300});
    Step();
    Input::SimulateTouch(0, TouchPhase::Moved, {520, 310});
    Step();
    Input::SimulateTouch(1, TouchPhase::Began, {600, 310});
    Step();
    Input::SimulateTouch(1, TouchPhase::Moved, {650, 310});
    Step();
    Input::SimulateTouch(0, TouchPhase::Ended, {520, 310});
    Input::SimulateTouch(1, TouchPhase::Ended, {650, 310});
    Step(2);
    EXPECT_EQ(TakeEvents(), (Events{"pan -20,-10", "zoom 1.50", "up 520,310"}));

    // A press on the menu that slides onto the map moves nothing.
    Input::SimulateTouch(0, TouchPhase::Began, {1180, 50});
    Step();
    Input::SimulateTouch(0, TouchPhase::Moved, {800, 300});
    Step();
    Input::SimulateTouch(0, TouchPhase::Ended, {800, 300});
    Step(2);
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(TouchInputLua, ScriptsWriteTheHandlersAndReachTheRest) {
    EXPECT_EQ(Run(R"(
        local input = controller.input
        assert(input.touchInputDownEventHandler == nil and input.checkGUIHandler == nil, "the handlers are write only")
        assert(input.mouseWheelSpeed == 10)
        input.mouseWheelSpeed = 4
        assert(input.mouseWheelSpeed == 4)
        assert(JexTouchInput.Get(map) == input)
        assert(ScreenArea.BottomRight == 8 and ScreenArea.FullScreen == 0)
        input:SetRetrictArea(ScreenArea.Right)
        assert(not input:CheckPosition(Engine.Vector2(10, 10)))
        assert(input:CheckPosition(Engine.Vector2(1000, 10)))
        assert(not JexTouchInputManager.CheckPosition(input, Engine.Vector2(1000, 10)))
        local other = JexTouchInput.Get(Engine.SceneObject("other"))
        assert(JexTouchInputManager.CheckPosition(input, Engine.Vector2(10, 10)))
        JexTouchInputManager.UnregisterTouchInput(other)
        assert(not JexTouchInputManager.CheckPosition(input, Engine.Vector2(10, 10)))
        JexTouchInputManager.RegisterTouchInput(other)
        assert(JexTouchInputManager.CheckPosition(input, Engine.Vector2(10, 10)))
        input:ResetAllTouchInfo(false)
    )"),
              "");
}

TEST_F(TouchInputLua, AFailingHandlerIsLoggedAndTheGestureGoesOn) {
    // The back key leaves through a zoom of nil: the error is deep in the camera's helper.
    Step(20);
    Input::SimulateKey(engine::KeyCode::Escape, true);
    Step();
    Input::SimulateKey(engine::KeyCode::Escape, false);
    EXPECT_TRUE(Logged(engine::LogType::Error, "game/map/camera.lua:"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "Leave"));
    Input::SimulateTouch(0, TouchPhase::Began, {500, 300});
    Step();
    Input::SimulateTouch(0, TouchPhase::Moved, {510, 300});
    Step();
    EXPECT_EQ(TakeEvents(), Events{"pan -10,0"});
}

}  // namespace
