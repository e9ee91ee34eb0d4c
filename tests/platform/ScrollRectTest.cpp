// The scroll view: its normalized position read and set, drags through the event system under
// each movement type, inertia after a release, a press that stops it, and onValueChanged; also as
// scripts see it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"

using namespace engine;

namespace {

// The cast is unchecked, so it may be used only on objects created with
// RectTransform::StaticType().
RectTransform* Rt(SceneObject* o) {
    return static_cast<RectTransform*>(o->transform());
}

// A 300 x 300 viewport in the middle of a 1280 x 720 overlay canvas (screen 490..790, 210..510)
// that takes hits, and a 300 x 1000 content hung from its top edge.
struct ScrollScreen {
    ScrollScreen() {
        Screen::SetSize(1280, 720);
        SceneObject* canvasObj = SceneObject::Create("Canvas", nullptr, RectTransform::StaticType());
        canvasObj->AddComponent<Canvas>();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        SceneObject* view = SceneObject::Create("View", canvasObj->transform(), RectTransform::StaticType());
        Rt(view)->sizeDelta = {300, 300};
        view->AddComponent<Image>();
        SceneObject* c = SceneObject::Create("Content", view->transform(), RectTransform::StaticType());
        content = Rt(c);
        // Anchors and pivot all sit at the top middle, so position (0, 0) puts the content's top
        // edge on the viewport's. Growing the content extends it downwards and leaves its position
        // alone.
        content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
        content->sizeDelta = {300, 1000};
        content->setAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        // The listener keeps a pointer to this struct, which must therefore stay in place while
        // the view can still report.
        scroll->onValueChanged.Add([this](Vector2 p) { changes.push_back(p); });
    }
    // How far the content is scrolled: 0 with its top in view, 1000 - 300 = 700 with its bottom in
    // view.
    float y() const { return content->anchoredPosition().y; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> changes;
};

class ScrollRectTest : public jextest::EngineTest {
  protected:
    // A press at (640, 360), moves to each y in turn (one frame each), then the release.
    void Drag(std::vector<float> ys, float x = 640) {
        Input::SimulateTouch(0, TouchPhase::Began, {640, 360});
        Step();
        for (float y : ys) {
            Input::SimulateTouch(0, TouchPhase::Moved, {x, y});
            Step();
        }
        Input::SimulateTouch(0, TouchPhase::Ended, {x, ys.back()});
        Step();
    }
};

TEST_F(ScrollRectTest, TheNormalizedPositionPlacesTheContentAndIsReported) {
    ScrollScreen s;
    Step();
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1) << "the content's top on the viewport's";
    EXPECT_FLOAT_EQ(s.scroll->horizontalNormalizedPosition(), 0) << "no wider than the viewport";
    // Drops whatever the first frame reported, so the counts below start from zero.
    s.changes.clear();
    s.scroll->setVerticalNormalizedPosition(0);
    // The content moves within the setter itself, with no frame in between; only the report waits
    // for the next Step.
    EXPECT_FLOAT_EQ(s.y(), 700) << "the content's bottom on the viewport's";
    s.scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(s.y(), 350);
    Step();
    ASSERT_EQ(s.changes.size(), 1u) << "one report for the frame's changes";
    EXPECT_FLOAT_EQ(s.changes[0].y, 0.5f);
    Step(3);
    EXPECT_EQ(s.changes.size(), 1u) << "nothing changed, nothing reported";
    // The content keeps y = 350 while the scrollable height grows from 700 to 1700 - 300 = 1400.
    // The position becomes 1 - 350 / 1400 = 0.75 without anyone having set it.
    s.content->sizeDelta = {300, 1700};
    Step();
    ASSERT_EQ(s.changes.size(), 2u) << "new content bounds are a change too";
    EXPECT_FLOAT_EQ(s.changes[1].y, 1050.f / 1400);
}

TEST_F(ScrollRectTest, ADragMovesTheContentWithinWhatItsMovementTypeAllows) {
    struct Case {
        const char* name;
        ScrollRect::MovementType type;
        float start;
        std::vector<float> ys;  // the pointer's path after the press at 360
        float during;           // the content's y after the last move
        float after;            // a second after the release
    };
    // RubberDelta(100, 300): (1 - 1 / (100 * 0.55 / 300 + 1)) * 300.
    const float rubber = (1 - 1 / (100 * 0.55f / 300 + 1)) * 300;
    // The distance counts from the first move to the second. The clamped top case would reach 100
    // - 200 = -100 and is held at 0; the bottom case would reach 650 + 200 = 850 and is held at
    // 700.
    const Case cases[] = {
        {"up by 100 from the threshold", ScrollRect::MovementType::Clamped, 0, {380, 480}, 100, 100},
        {"clamped at the top", ScrollRect::MovementType::Clamped, 100, {340, 140}, 0, 0},
        {"clamped at the bottom", ScrollRect::MovementType::Clamped, 650, {380, 580}, 700, 700},
        {"elastic past the top, then back", ScrollRect::MovementType::Elastic, 0, {340, 240}, -rubber, 0},
        {"unrestricted", ScrollRect::MovementType::Unrestricted, 0, {340, 240}, -100, -100},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh engine. The fixture has already been set up when the loop
        // begins, so the teardown comes first, and the last SetUp is matched by the teardown after
        // the test.
        jextest::EngineTest::TearDown();
        jextest::EngineTest::SetUp();
        ScrollScreen s;
        s.scroll->movementType = c.type;
        // Without inertia a release leaves the content where it is, so any later movement can only
        // be the elastic return.
        s.scroll->inertia = false;
        s.content->setAnchoredPosition({0, c.start});
        Step();
        // The drag is written out here because the state has to be checked between the last move
        // and the release.
        Input::SimulateTouch(0, TouchPhase::Began, {640, 360});
        Step();
        for (float y : c.ys) {
            Input::SimulateTouch(0, TouchPhase::Moved, {640, y});
            Step();
        }
        EXPECT_NEAR(s.y(), c.during, 1e-3) << c.name;
        EXPECT_TRUE(s.scroll->dragging()) << c.name;
        Input::SimulateTouch(0, TouchPhase::Ended, {640, c.ys.back()});
        Step(60);
        EXPECT_FALSE(s.scroll->dragging()) << c.name;
        EXPECT_NEAR(s.y(), c.after, 1e-2) << c.name;
        EXPECT_FLOAT_EQ(s.content->anchoredPosition().x, 0) << c.name;
    }
}

TEST_F(ScrollRectTest, AVerticalViewIgnoresSidewaysDrags) {
    ScrollScreen s;
    s.scroll->horizontal = false;
    // Without bounds no clamping or elastic pull takes part in the result, so y is just the
    // pointer's way from 380 to 430.
    s.scroll->movementType = ScrollRect::MovementType::Unrestricted;
    s.scroll->inertia = false;
    Drag({380, 430}, 700);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(s.y(), 50);
}

TEST_F(ScrollRectTest, InertiaCarriesAReleasedDragOnUntilItStopsAndAPressStopsItAtOnce) {
    ScrollScreen s;
    s.scroll->movementType = ScrollRect::MovementType::Clamped;
    // Even steps of 20 in each frame build up a steady speed, about 20 * 60 = 1200 units a second.
    // The check below asks for far less and so does not depend on how the speed is smoothed.
    Drag({380, 400, 420, 440, 460});
    float released = s.y();
    EXPECT_GT(s.scroll->velocity().y, 100) << "about 20 units a frame at 60 frames a second";
    Step(5);
    EXPECT_GT(s.y(), released) << "it goes on after the release";
    Step(600);
    EXPECT_FLOAT_EQ(s.scroll->velocity().y, 0) << "slowed down to a stop";
    float stopped = s.y();
    // The content may have run out of speed or reached the end of its range; clamping keeps it at
    // 700 or less in both cases.
    EXPECT_LE(stopped, 700);
    Step(10);
    EXPECT_FLOAT_EQ(s.y(), stopped);

    s.content->setAnchoredPosition({0, 0});
    // From the top there are 700 units of room, so the end of the range cannot be what stops the
    // content. At 500 units a second it would travel about 8 in one frame.
    s.scroll->setVelocity({0, 500});
    Input::SimulateTouch(0, TouchPhase::Began, {640, 360});
    Step();
    EXPECT_FLOAT_EQ(s.scroll->velocity().y, 0) << "a press on the view stops it";
    // The press takes effect before that frame's movement, so the content has not moved at all.
    EXPECT_FLOAT_EQ(s.y(), 0);
    // Ends the touch, so no finger is left down after the test.
    Input::SimulateTouch(0, TouchPhase::Ended, {640, 360});
    Step();
}

class ScrollRectLua : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        // Both lists are needed: the script below uses scene objects as well as UI components.
        // They are registered after the base has set up the Lua state.
        for (auto reg : jexlua::EngineBindList()) reg(lua->state());
        for (auto reg : jexlua::EngineUIBindList()) reg(lua->state());
    }
};

TEST_F(ScrollRectLua, ScriptsScrollAndHearTheChange) {
    ScrollScreen s;
    // The script finds the natively built view by its path. scroll and heard are globals on
    // purpose, because the Eval below runs as a separate chunk and could not see locals.
    lua->DoString(R"(
        local view = Engine.SceneObject.Find("Canvas/View")
        scroll = view:GetComponent(Engine.ScrollRect)
        scroll.movementType = Engine.ScrollRect.MovementType.Clamped
        heard = {}
        scroll:add_onValueChanged(function(p) heard[#heard + 1] = p.y end)
        scroll.verticalNormalizedPosition = 0
    )");
    // The script's listener is called during the frame, not by the assignment, so heard is filled
    // only after this.
    Step();
    EXPECT_EQ(Eval("#heard, heard[1], scroll.content.anchoredPosition.y, scroll.vertical"),
              "1,0.0,700.0,true");
}

}  // namespace
