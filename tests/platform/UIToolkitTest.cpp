// The UI toolkit: rectangles and canvases laid out over the screen, cameras' conversions, the
// built-in font's exact layouts, images, what is drawn and hit, the event system's pointer events
// front to back, buttons wired by templates and by scripts, and lookups in trees and scenes.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GraphicRaycaster.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/PersistentCall.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/UIDraw.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/support/VectorExpect.h"

using namespace engine;

namespace {

using jextest::ExpectVec;

// The shared log of the handlers below. Tests compare it as a whole, so a missing event, an extra
// one and a wrong order all fail. It outlives a single test and has to be cleared before each.
std::vector<std::string> g_events;

// Records every pointer event it gets as "<object>:<handler>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
    JEX_COMPONENT(Recorder)
  public:
    void HandleDown(PointerEventData&) override { Note("Down"); }
    void HandleUp(PointerEventData&) override { Note("Up"); }
    void HandleClick(PointerEventData&) override { Note("Click"); }
    void HandleEnter(PointerEventData&) override { Note("Enter"); }
    void HandleExit(PointerEventData&) override { Note("Exit"); }

  private:
    // The object's name goes in front, so one log can tell which of several recorders was reached.
    void Note(const char* what) { g_events.push_back(sceneObject()->name() + ":" + what); }
};
// The quoted name is how the type is known outside C++: templates give it as a component's "type",
// and logged handler failures show it. The last argument is null because this type has nothing to
// register; Counter passes a function there.
JEX_DEFINE_COMPONENT(Recorder, Component, "Test.Recorder", nullptr)

class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    JEX_COMPONENT(Dragger)
  public:
    void HandleBeginDrag(PointerEventData&) override { g_events.push_back("BeginDrag"); }
    // The position is cut to whole pixels, so a drag at x = 100 reads "Drag 100" and does not
    // depend on how a float is printed.
    void HandleDrag(PointerEventData& d) override {
        g_events.push_back("Drag " + std::to_string(static_cast<int>(d.position.x)));
    }
    void HandleEndDrag(PointerEventData&) override { g_events.push_back("EndDrag"); }
};
JEX_DEFINE_COMPONENT(Dragger, Component, "Test.Dragger", nullptr)

class Dropper : public Component, public IDropHandler {
    JEX_COMPONENT(Dropper)
  public:
    void HandleDrop(PointerEventData&) override { g_events.push_back(sceneObject()->name() + ":Drop"); }
};
JEX_DEFINE_COMPONENT(Dropper, Component, "Test.Dropper", nullptr)

class Thrower : public Component, public IPointerClickHandler {
    JEX_COMPONENT(Thrower)
  public:
    // The exception's text has to turn up in the log, while the other handlers of the same click
    // still run.
    void HandleClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};
JEX_DEFINE_COMPONENT(Thrower, Component, "Test.Thrower", nullptr)

// What wired calls reach: methods with no argument, an int and a string, and a static.
class Counter : public Component {
    JEX_COMPONENT(Counter)
  public:
    int total = 0;
    std::string said;
    void Add(int n) { total += n; }
    void Say(const std::string& s) { said += s; }
    void Bump() { ++total; }
};
// Written by the static call, which has no object to keep its result in. SetUp empties it before
// each test.
std::string g_static;
// Makes the methods callable by name from wired calls. A call is matched by name and argument type
// together, so "Add" is found with an int but not with a string. The static one is filed under the
// class name "Test.Statics" and has no tie to Counter.
void CounterFields(ComponentType& t) {
    CallTargets::Method<&Counter::Add>(t, "Add");
    CallTargets::Method<&Counter::Say>(t, "Say");
    CallTargets::Method<&Counter::Bump>(t, "Bump");
    CallTargets::Static("Test.Statics", "Note", [](const std::string& s) { g_static += s; });
}
JEX_DEFINE_COMPONENT(Counter, Component, "Test.Counter", &CounterFields)

const ComponentType* RectType() {
    // Passed when an object is created, so that it gets a RectTransform in place of the plain
    // transform.
    return RectTransform::StaticType();
}
// The cast is unchecked: the object must have been created with RectType(), as RectObject does.
RectTransform* Rt(SceneObject* o) {
    return static_cast<RectTransform*>(o->transform());
}
// Sets the size only. Anchors and pivot keep their defaults, which centre the object on its
// parent; tests that need another place set them afterwards.
SceneObject* RectObject(const std::string& name, Transform* parent, Vector2 size = {100, 100}) {
    SceneObject* o = SceneObject::Create(name, parent, RectType());
    Rt(o)->sizeDelta = size;
    return o;
}
// With the anchors on the parent's corners, zero offsets leave no gap on any side: the rectangle
// equals the parent's, whatever size it had before.
void Stretch(SceneObject* o) {
    Rt(o)->anchorMin = {0, 0};
    Rt(o)->anchorMax = {1, 1};
    Rt(o)->setOffsetMin({0, 0});
    Rt(o)->setOffsetMax({0, 0});
}

class UIToolkit : public jextest::EngineTest {
  protected:
    // The base fixture comes first, since the engine has to be up before the screen size is set.
    // The two globals are emptied because earlier tests leave their entries in them. The pixel
    // positions expected below count on 1280 x 720.
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        g_static.clear();
        Screen::SetSize(1280, 720);
    }

    // An overlay canvas over the 1280 x 720 screen with an event system, a full-screen "Back"
    // image and a 200 x 100 "Btn" image with a button in the middle (screen 540..740, 310..410).
    void MakeScreen() {
        canvasObj = SceneObject::Create("Canvas", nullptr, RectType());
        canvas = canvasObj->AddComponent<Canvas>();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Created before the button, so it is drawn first and lies behind it: where the two
        // overlap, the button is hit first.
        back = RectObject("Back", canvasObj->transform());
        Stretch(back);
        back->AddComponent<Image>();
        back->AddComponent<Recorder>();
        btn = RectObject("Btn", canvasObj->transform(), {200, 100});
        btn->AddComponent<Image>();
        button = btn->AddComponent<Button>();
        btn->AddComponent<Recorder>();
        // Counts the button's own clicks apart from the recorder's "Click" events, since a button
        // may refuse a click although the pointer event reached its object.
        button->onClick.Add([this] { ++clicks; });
    }

    // These stay null, and clicks stays 0, in tests that do not call MakeScreen().
    SceneObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* back = nullptr;
    SceneObject* btn = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// ---- rectangles ---------------------------------------------------------------------------------

TEST_F(UIToolkit, RectanglesFollowAnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;
        Vector2 local;
    };
    // The parent is 200 x 100 around its pivot: (-100, -50) to (100, 50).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {10, 5}, {-20, -10, 40, 20}, {10, 5}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0}},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {30, 10}, {5, 5}, {0, 0, 30, 10}, {-95, -45}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 30}, {0, -4}, {-90, -30, 180, 30}, {0, 46}},
    };
    SceneObject* parent = RectObject("P", nullptr, {200, 100});
    for (const Case& c : cases) {
        SceneObject* o = RectObject(c.name, parent->transform());
        RectTransform* rt = Rt(o);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->setAnchoredPosition(c.anchored);
        // Exact comparison works because these sums use halves and whole numbers, which a float
        // holds without rounding.
        EXPECT_EQ(rt->rect(), c.rect) << c.name;
        EXPECT_EQ(rt->localPosition.x, c.local.x) << c.name;
        EXPECT_EQ(rt->localPosition.y, c.local.y) << c.name;
        // The parent grows by 200 x 100 around its pivot: the anchored position stays.
        Rt(parent)->sizeDelta = {400, 200};
        EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.name;
        // The reference point moves by (its place in the parent - 0.5) times the growth.
        Vector2 grown = {
            c.local.x + (c.anchorMin.x + (c.anchorMax.x - c.anchorMin.x) * c.pivot.x - 0.5f) * 200,
            c.local.y + (c.anchorMin.y + (c.anchorMax.y - c.anchorMin.y) * c.pivot.y - 0.5f) * 100};
        // For "lower left" the reference point is the parent's lower left corner, which moves by
        // -0.5 x 200 and -0.5 x 100, so the local position goes from (-95, -45) to (-195, -95).
        // The middle of the parent does not move, so "centred" stays at (10, 5).
        EXPECT_EQ(rt->localPosition.x, grown.x) << c.name;
        EXPECT_EQ(rt->localPosition.y, grown.y) << c.name;
        // The next row counts on a parent of 200 x 100 again.
        Rt(parent)->sizeDelta = {200, 100};
        rt->Refresh();
    }
}

TEST_F(UIToolkit, ALocalPositionWrittenIsTheTruthAndOffsetsStretchOverTheParent) {
    SceneObject* parent = RectObject("P", nullptr, {200, 100});
    SceneObject* o = RectObject("C", parent->transform(), {30, 10});
    RectTransform* rt = Rt(o);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    // The anchors lie on the parent's lower left corner at (-100, -50), so this local position
    // reads back as the anchored position (10, 10). With the pivot at the lower left the offsets
    // are that point and that point plus the size: (40, 20).
    rt->localPosition = {-90, -40, 0};
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, 10}));
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 10}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{40, 20}));
    // The pivot is still the lower left corner, so the rectangle starts at (0, 0) and the local
    // position is the parent's corner.
    Stretch(o);
    EXPECT_EQ(rt->rect(), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(rt->localPosition, (Vector3{-100, -50, 0}));
    // Moving the pivot to the middle leaves the zero offsets alone. Only the local position
    // changes, to the parent's centre.
    rt->pivot = {0.5f, 0.5f};
    EXPECT_EQ(rt->offsetMin(), (Vector2{0, 0}));
    EXPECT_EQ(rt->localPosition, (Vector3{0, 0, 0}));

    // World corners go through the whole chain: lower left, upper left, upper right, lower right.
    parent->transform()->localPosition = {1000, 500, 0};
    parent->transform()->localScale = {2, 2, 2};
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {30, 10};
    // The local position becomes (-100 + 5, -50 + 5) = (-95, -45). Doubled and moved by the parent
    // it is (1000 - 190, 500 - 90) = (810, 410), and the size 30 x 10 becomes 60 x 20.
    rt->setAnchoredPosition({5, 5});
    auto c = rt->GetWorldCorners();
    ExpectVec(c[0], {810, 410, 0}, "lower left");
    ExpectVec(c[1], {810, 430, 0}, "upper left");
    ExpectVec(c[2], {870, 430, 0}, "upper right");
    ExpectVec(c[3], {870, 410, 0}, "lower right");
}

// ---- cameras and canvases ----------------------------------------------------------------------

TEST_F(UIToolkit, CamerasConvertBetweenWorldViewportAndScreen) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 world, screen;
    };
    const float w = 5.0f * 16 / 9;  // half the orthographic view's width
    const Case cases[] = {
        {"ortho centre", true, {0, 0, 0}, {640, 360, 10}},
        {"ortho corner", true, {w, 5, 0}, {1280, 720, 10}},
        {"ortho lower left", true, {-w, -5, 5}, {0, 0, 15}},
        {"perspective centre", false, {0, 0, 0}, {640, 360, 10}},
        {"perspective corner", false, {10.0f * 16 / 9, 10, 0}, {1280, 720, 10}},
    };
    for (const Case& c : cases) {
        auto* cam = SceneObject::Create(c.name)->AddComponent<Camera>();
        cam->transform()->localPosition = {0, 0, -10};
        cam->orthographic = c.orthographic;
        cam->fieldOfView = 90;
        ExpectVec(cam->WorldToScreenPoint(c.world), c.screen, c.name);
        // The way back needs the distance in z: without it a screen point stands for a whole line
        // of world points.
        ExpectVec(cam->ScreenToWorldPoint(c.screen), c.world, c.name);
        // Going by way of the viewport must end at the same pixel as the direct conversion.
        Vector3 v = cam->WorldToViewportPoint(c.world);
        ExpectVec(cam->ViewportToScreenPoint(v), c.screen, c.name);
    }
    // A camera drawing the right half of the screen.
    auto* half = SceneObject::Create("half")->AddComponent<Camera>();
    half->orthographic = true;
    half->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(half->pixelRect(), (Rect{640, 0, 640, 720}));
    // A point straight ahead falls in the middle of the camera's own part of the screen: 640 + 640
    // / 2 = 960.
    ExpectVec(half->WorldToScreenPoint({0, 0, 1}), {960, 360, 1}, "half");
}

TEST_F(UIToolkit, RootCanvasesLieOverTheScreen) {
    // Overlay: screen pixels, the rectangle the screen divided by the scale factor.
    auto* overlay = SceneObject::Create("Overlay", nullptr, RectType());
    auto* c = overlay->AddComponent<Canvas>();
    c->scaleFactor = 2;
    // The canvas takes its place during a frame, so a change of scale or screen size shows only
    // after a Step().
    Step();
    // At scale factor 2 the canvas is 1280 / 2 by 720 / 2 units around its centre. Its scale of 2
    // brings it back to the full screen in pixels.
    EXPECT_EQ(Rt(overlay)->rect(), (Rect{-320, -180, 640, 360}));
    EXPECT_EQ(overlay->transform()->localPosition, (Vector3{640, 360, 0}));
    EXPECT_EQ(overlay->transform()->localScale, (Vector3{2, 2, 2}));
    Screen::SetSize(800, 600);
    Step();
    EXPECT_EQ(Rt(overlay)->size(), (Vector2{400, 300}));

    // A camera canvas fills its camera's view, planeDistance in front of it; one whose camera is its
    // own child stays where it is. Both: the world corners are the screen's corners.
    Screen::SetSize(1280, 720);
    for (bool own : {false, true}) {
        auto* obj = SceneObject::Create(own ? "Own" : "Apart", nullptr, RectType());
        auto* camObj = SceneObject::Create("Cam", own ? obj->transform() : nullptr);
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographic = true;
        // The view is 2 x 3.6 = 7.2 units high for 720 pixels, which is where the canvas scale of
        // 0.01 checked below comes from.
        cam->orthographicSize = 3.6f;
        camObj->transform()->localPosition = own ? Vector3{0, 0, -100} : Vector3{1, 2, -10};
        auto* cc = obj->AddComponent<Canvas>();
        cc->renderMode = RenderMode::ScreenSpaceCamera;
        cc->worldCamera = cam;
        obj->transform()->localPosition = {1, 2, 5};
        // If a canvas placed itself in front of a camera that is its own child, it would take the
        // camera along and drift further with each frame. One frame alone would not show that.
        for (int frame = 0; frame < 3; ++frame) Step();  // stable from frame to frame
        EXPECT_NEAR(obj->transform()->localScale.x, 0.01, 1e-6);
        // The separate camera stands at (1, 2, -10), so a canvas at z = 90 lies 100 in front of
        // it, with x and y taken from the camera.
        ExpectVec(obj->transform()->localPosition, own ? Vector3{1, 2, 5} : Vector3{1, 2, 90},
                  "canvas place");
        // Corners 0 and 2 are the lower left and the upper right, enough to fix an upright
        // rectangle.
        auto corners = Rt(obj)->GetWorldCorners();
        Vector3 ll = cam->WorldToScreenPoint(corners[0]);
        EXPECT_NEAR(ll.x, 0, 1e-2);
        EXPECT_NEAR(ll.y, 0, 1e-2);
        Vector3 ur = cam->WorldToScreenPoint(corners[2]);
        EXPECT_NEAR(ur.x, 1280, 1e-2);
        EXPECT_NEAR(ur.y, 720, 1e-2);
        Destroy(obj);
        Step();
    }
}

// ---- the built-in font -------------------------------------------------------------------------

struct Quad {
    float x0, y0, x1, y1;  // lower left, upper right
};

// Every character has four vertices, even one that draws nothing, so a character's place in the
// text, tags included, leads straight to its quad. Vertex 3 of the four is the lower left corner
// and vertex 1 the upper right.
Quad QuadAt(const std::vector<UIVertex>& v, std::size_t ch) {
    return {v[ch * 4 + 3].position.x, v[ch * 4 + 3].position.y, v[ch * 4 + 1].position.x,
            v[ch * 4 + 1].position.y};
}

// In a box of 100 x 50 the first line runs from y = 25 down to 0, and a 20 high glyph centred in
// it from 22.5 to 2.5. The fourth character starts at -50 + 3 x 10 = -20. A box 60 wide holds six
// advances, so "aaa bbb" with seven wraps at the space. The quad tag is 30 high and 2 x 30 = 60
// wide, and the "z" after it starts at 10.
TEST_F(UIToolkit, TextLaysOutExactlyWithFourVerticesACharacterAndOneQuadMore) {
    // Font size 20: advance 10, lines 25 high, glyphs 20 high centred in their line.
    struct Case {
        const char* name;
        std::string text;
        TextAnchor alignment;
        Vector2 size;
        std::size_t ch;  // a character to look at
        Quad quad;
    };
    const Case cases[] = {
        {"first glyph", "ab c", TextAnchor::UpperLeft, {100, 50}, 0, {-50, 2.5f, -40, 22.5f}},
        {"after a space", "ab c", TextAnchor::UpperLeft, {100, 50}, 3, {-20, 2.5f, -10, 22.5f}},
        {"a space is empty", "ab c", TextAnchor::UpperLeft, {100, 50}, 2, {-30, 2.5f, -30, 2.5f}},
        {"tag characters are empty", "<b>x</b>", TextAnchor::UpperLeft, {100, 50}, 1, {-50, 2.5f, -50, 2.5f}},
        {"the glyph after a tag", "<b>x</b>", TextAnchor::UpperLeft, {100, 50}, 3, {-50, 2.5f, -40, 22.5f}},
        {"centred", "ab", TextAnchor::MiddleCenter, {100, 50}, 0, {-10, -10, 0, 10}},
        {"right, bottom", "ab", TextAnchor::LowerRight, {100, 50}, 1, {40, -22.5f, 50, -2.5f}},
        {"wrapped at the space", "aaa bbb", TextAnchor::UpperLeft, {60, 50}, 4, {-30, -22.5f, -20, -2.5f}},
        {"a wrapped line centres without its space",
         "aaa bbb",
         TextAnchor::UpperCenter,
         {60, 50},
         0,
         {-15, 2.5f, -5, 22.5f}},
        {"a line break", "a\nb", TextAnchor::UpperLeft, {100, 50}, 2, {-50, -22.5f, -40, -2.5f}},
        {"a quad tag's box",
         "<quad size=30 width=2/>z",
         TextAnchor::UpperLeft,
         {100, 50},
         0,
         {-50, 2.5f, 10, 32.5f}},
        {"after a quad",
         "<quad size=30 width=2/>z",
         TextAnchor::UpperLeft,
         {100, 50},
         23,
         {10, 2.5f, 20, 22.5f}},
        {"sized: its line is higher",
         "<size=40>a</size>",
         TextAnchor::UpperLeft,
         {100, 50},
         9,
         {-50, -20, -30, 20}},
        {"a quad's shares of the font size",
         "<quad size=50% width=150%/>",
         TextAnchor::UpperLeft,
         {100, 50},
         0,
         {-50, 2.5f, -35, 12.5f}},
        {"a material tag of any value takes no room",
         "<material=shadow c=#000>a</material>",
         TextAnchor::UpperLeft,
         {100, 50},
         24,
         {-50, 2.5f, -40, 22.5f}},
        {"a carriage return takes no room",
         "a\r\nb",
         TextAnchor::UpperLeft,
         {100, 50},
         3,
         {-50, -22.5f, -40, -2.5f}},
    };
    auto* obj = RectObject("T", nullptr);
    auto* text = obj->AddComponent<Text>();
    text->setFontSize(20);
    // One text object serves all the rows, so each must replace the layout of the row before it
    // completely.
    for (const Case& c : cases) {
        Rt(obj)->sizeDelta = c.size;
        text->setText(c.text);
        text->setAlignment(c.alignment);
        auto verts = text->GenerateVertices();
        // "ab c" has four characters and gives 4 x (4 + 1) = 20 vertices.
        ASSERT_EQ(verts.size(), 4u * (TextGenerator::CharacterCount(c.text) + 1)) << c.name;
        Quad q = QuadAt(verts, c.ch);
        EXPECT_FLOAT_EQ(q.x0, c.quad.x0) << c.name;
        EXPECT_FLOAT_EQ(q.y0, c.quad.y0) << c.name;
        EXPECT_FLOAT_EQ(q.x1, c.quad.x1) << c.name;
        EXPECT_FLOAT_EQ(q.y1, c.quad.y1) << c.name;
        text->Rebuild();
        // Rebuild leaves the extra quad out of the mesh: of 20 vertices 16 remain, and their four
        // quads have 4 x 6 = 24 indices, two triangles each.
        EXPECT_EQ(text->mesh().vertices.size(), verts.size() - 4) << c.name;
        EXPECT_EQ(text->mesh().indices.size(), (verts.size() - 4) / 4 * 6) << c.name;
    }
    Rt(obj)->sizeDelta = {60, 50};
    text->setText("aaa bbb");
    // The preferred width ignores the wrapping: seven advances of 10. The preferred height
    // respects the present width of 60: two lines of 25.
    EXPECT_EQ(text->preferredWidth(), 70);
    EXPECT_EQ(text->preferredHeight(), 50);
    text->setText("<color=#ff000080>r</color>");
    // The opening tag takes characters 0 to 16, so the "r" is character 17. The last two digits of
    // the colour are its alpha: hex 80 is 128 of 255.
    EXPECT_EQ(text->GenerateVertices()[17 * 4].color, (Color{1, 0, 0, 128.0f / 255}));
}

// ---- images ------------------------------------------------------------------------------------

TEST_F(UIToolkit, ImagesFillAPartAndTakeTheirSpritesSize) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect drawn;
    };
    // A 200 x 100 rectangle around its pivot: (-100, -50) to (100, 50).
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {50, -50, 50, 100}},
        {Image::FillMethod::Vertical, 0, 0.5f, {-100, -50, 200, 50}},
        {Image::FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 50}},
        {Image::FillMethod::Horizontal, 0, 2, {-100, -50, 200, 100}},  // clamped to 1
    };
    auto* obj = RectObject("I", nullptr, {200, 100});
    auto* img = obj->AddComponent<Image>();
    img->setImageType(Image::Type::Filled);
    for (const Case& c : cases) {
        img->setFillMethod(c.method);
        img->setFillOrigin(c.origin);
        img->setFillAmount(c.amount);
        img->Rebuild();
        const auto& v = img->mesh().vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ((Rect{v[3].position.x, v[3].position.y, v[1].position.x - v[3].position.x,
                        v[1].position.y - v[3].position.y}),
                  c.drawn);
    }
    img->setFillAmount(0);
    img->Rebuild();
    // An amount of 0 gives an empty mesh and not a quad without area.
    EXPECT_TRUE(img->mesh().vertices.empty());

    // The sprite keeps a pointer to the texture, so the texture is declared first and destroyed
    // last.
    Texture2D texture(64, 64, std::vector<std::uint8_t>(64 * 64 * 4));
    Sprite sprite(&texture, {16, 32, 32, 16}, {0.5f, 0.5f});
    // Stretches the anchors on purpose. Between separate anchors sizeDelta is only a difference to
    // the parent's size, so SetNativeSize has to bring them together before 32 x 16 can be the
    // real size.
    Rt(obj)->anchorMax = {1, 1};
    img->setImageType(Image::Type::Simple);
    img->setSprite(&sprite);
    img->SetNativeSize();
    EXPECT_EQ(Rt(obj)->sizeDelta, (Vector2{32, 16}));
    EXPECT_EQ(Rt(obj)->anchorMax, Rt(obj)->anchorMin);
    img->Rebuild();
    // Texture coordinates are the sprite's pixels divided by the texture's 64: from (16, 32) / 64
    // to (48, 48) / 64.
    EXPECT_EQ(img->mesh().vertices[3].uv0, (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(img->mesh().vertices[1].uv0, (Vector2{0.75f, 0.75f}));
    // The sprite and the texture are locals and end with this function, while the image lives on
    // in the scene. It must let go of them first.
    img->setSprite(nullptr);
}

// ---- drawing and hits --------------------------------------------------------------------------

TEST_F(UIToolkit, GraphicsAreDrawnAndHitOnlyUnderALiveCanvasOnALayerItsCameraDraws) {
    MakeScreen();
    auto* camObj = SceneObject::Create("UICamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3.6f;
    cam->transform()->localPosition = {0, 0, -50};
    // The mask has one bit for each layer. With only bit 5 set, an object moved to layer 8 is left
    // out.
    cam->cullingMask = 1 << 5;
    back->layer = btn->layer = 5;
    struct Case {
        const char* name;
        // The changes add up: a row starts from the state the rows before it left, so their order
        // matters. The button, for one, stays on layer 8 after the third row.
        std::function<void()> set;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"overlay", [] {}, {"Back", "Btn"}},
        {"camera canvas",
         [&] { canvas->renderMode = RenderMode::ScreenSpaceCamera, canvas->worldCamera = cam; },
         {"Back", "Btn"}},
        {"a layer the camera leaves out", [&] { btn->layer = 8; }, {"Back"}},
        {"the camera off", [&] { cam->setEnabled(false); }, {}},
        {"the camera on, the canvas off", [&] { cam->setEnabled(true), canvas->setEnabled(false); }, {}},
        {"the canvas on, its object inactive",
         [&] { canvas->setEnabled(true), canvasObj->SetActive(false); },
         {}},
    };
    for (const Case& c : cases) {
        c.set();
        Step();
        std::vector<std::string> drawn;
        for (auto& d : UIDraw::Items()) drawn.push_back(d.graphic->sceneObject()->name());
        EXPECT_EQ(drawn, c.drawn) << c.name;
        PointerEventData at;
        at.position = {640, 360};
        std::vector<std::string> hit;
        if (EventSystem* es = EventSystem::current())
            for (auto& r : es->RaycastAll(at)) hit.push_back(r.sceneObject->name());
        // Items are drawn back to front, so that later ones cover earlier ones, while hits are
        // listed front to back. One list has to be turned round before they can be compared.
        std::reverse(drawn.begin(), drawn.end());
        EXPECT_EQ(hit, drawn) << c.name << ": hits go front to back";
    }
}

// A group acts on its object and everything below it. The button is under two of them, its own and
// the canvas's, and they are changed in turn.
TEST_F(UIToolkit, CanvasGroupsMultiplyAlphaAndCanLetHitsThrough) {
    MakeScreen();
    auto* group = btn->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* outer = canvasObj->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    btn->GetComponent<Image>()->setColor({1, 1, 1, 0.8f});
    Step();
    ASSERT_EQ(UIDraw::Items().size(), 2u);
    // The image's own alpha and both groups multiply: 0.8 x 0.5 x 0.5 = 0.2. Item 1 is the button,
    // since the back image is drawn before it.
    EXPECT_FLOAT_EQ(UIDraw::Items()[1].mesh.vertices[0].color.a, 0.8f * 0.25f);
    // The 200 x 100 button is centred at (640, 360), so its lower left corner is (640 - 100, 360 -
    // 50).
    ExpectVec(UIDraw::Items()[1].mesh.vertices[3].position, {540, 310, 0}, "the mesh in world space");
    group->ignoreParentGroups = true;
    Step();
    // The outer group no longer counts, so the button's own 0.5 is left in place of 0.25.
    EXPECT_FLOAT_EQ(UIDraw::Items()[1].groupAlpha, 0.5f);

    // The button is still drawn, but hits pass through to the image behind it, which gets the
    // whole tap.
    group->blocksRaycasts = false;
    Input::SimulateTap(0, {640, 360});
    // A tap goes on over several frames: three are enough for the press, the release and the exit
    // that follows.
    Step(3);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"Back:Enter", "Back:Down", "Back:Up", "Back:Click", "Back:Exit"}));
    EXPECT_EQ(clicks, 0);
    group->blocksRaycasts = true;
    // The button takes hits again but is not interactable. That must keep its click from counting,
    // even though it is now the front-most object.
    group->interactable = false;
    Input::SimulateTap(0, {640, 360});
    Step(3);
    EXPECT_EQ(clicks, 0) << "a button under a group that is not interactable takes no clicks";
}

TEST_F(UIToolkit, ADisabledHitTestComponentKeepsHitsOffItsCanvasUpToANestedCanvasWithItsOwn) {
    MakeScreen();
    // The button sits on a nested canvas; the back image on the root canvas.
    btn->AddComponent<Canvas>();
    // Asks the event system directly, with no frame in between, so each change of a component
    // below has to take effect at once.
    auto hits = [] {
        PointerEventData at;
        at.position = {640, 360};
        std::vector<std::string> names;
        for (auto& r : EventSystem::current()->RaycastAll(at)) names.push_back(r.sceneObject->name());
        return names;
    };
    const std::vector<std::string> both{"Btn", "Back"};
    ASSERT_EQ(hits(), both) << "no hit-test component: hit as before";

    auto* rootCaster = canvasObj->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(hits(), both);
    rootCaster->setEnabled(false);
    EXPECT_TRUE(hits().empty()) << "the nested canvas without one goes by the root's";
    auto* nestedCaster = btn->AddComponent<GraphicRaycaster>();
    // A nested canvas with a hit-test component of its own goes by that one alone, so the button
    // can be hit again while the root's is still off.
    EXPECT_EQ(hits(), std::vector<std::string>{"Btn"});
    // The reverse case: the nested canvas is off by its own component, although the root's is on.
    nestedCaster->setEnabled(false);
    rootCaster->setEnabled(true);
    EXPECT_EQ(hits(), std::vector<std::string>{"Back"});
    // One on an object without a canvas counts for nothing.
    back->AddComponent<GraphicRaycaster>()->setEnabled(false);
    EXPECT_EQ(hits(), std::vector<std::string>{"Back"});

    rootCaster->setEnabled(false);
    Input::SimulateTap(0, {640, 360});
    Step(3);
    // The nested component was switched off before, and now the root's is too, so the tap finds
    // nothing at all.
    EXPECT_TRUE(g_events.empty()) << "no pointer events reach a canvas that takes no hits";
}

// ---- the event system --------------------------------------------------------------------------

TEST_F(UIToolkit, PointerEventsReachTheFrontMostHitAndItsParents) {
    MakeScreen();
    struct Case {
        const char* name;
        std::vector<std::pair<TouchPhase, Vector2>> frames;
        std::vector<std::string> events;
        int clicks;
    };
    const Case cases[] = {
        {"a tap on the button",
         {{TouchPhase::Began, {640, 360}}, {TouchPhase::Ended, {640, 360}}},
         {"Btn:Enter", "Btn:Down", "Btn:Up", "Btn:Click", "Btn:Exit"},
         1},
        {"pressed on the button, released beside it",
         {{TouchPhase::Began, {640, 360}}, {TouchPhase::Moved, {100, 100}}, {TouchPhase::Ended, {100, 100}}},
         {"Btn:Enter", "Btn:Down", "Btn:Exit", "Back:Enter", "Btn:Up", "Back:Exit"},
         0},
        {"a tap on the edge of the button",
         {{TouchPhase::Began, {540, 310}}, {TouchPhase::Ended, {540, 310}}},
         {"Btn:Enter", "Btn:Down", "Btn:Up", "Btn:Click", "Btn:Exit"},
         1},
        {"a tap beside it",
         {{TouchPhase::Began, {539, 360}}, {TouchPhase::Ended, {539, 360}}},
         {"Back:Enter", "Back:Down", "Back:Up", "Back:Click", "Back:Exit"},
         0},
        {"canceled",
         {{TouchPhase::Began, {640, 360}}, {TouchPhase::Canceled, {640, 360}}},
         {"Btn:Enter", "Btn:Down", "Btn:Up", "Btn:Click", "Btn:Exit"},
         1},
    };
    for (const Case& c : cases) {
        // The screen is built once and shared by the rows, so the log and the counter start afresh
        // for each.
        g_events.clear();
        clicks = 0;
        for (auto& [phase, at] : c.frames) {
            // The same touch number in every frame makes the phases one pointer.
            Input::SimulateTouch(3, phase, at);
            Step();
        }
        // One more frame without a touch, so that events due after the release are in the log
        // before it is compared.
        Step();
        EXPECT_EQ(g_events, c.events) << c.name;
        // The button's rectangle includes its lower left corner at (540, 310), so a tap there
        // clicks, while x = 539 already falls on the back image.
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

// The pointer starts on the button, which is dragged, and ends over the back image, which takes
// the drop.
TEST_F(UIToolkit, DragsBeginPastTheThresholdAndDropOnWhatIsUnderThePointer) {
    MakeScreen();
    btn->AddComponent<Dragger>();
    back->AddComponent<Dropper>();
    Input::SimulateTouch(0, TouchPhase::Began, {640, 360});
    Step();
    // Moved by 5 pixels only, so no drag event may follow from this frame.
    Input::SimulateTouch(0, TouchPhase::Moved, {645, 360});  // below the 10 pixels
    Step();
    // Far past the threshold: the same frame brings BeginDrag and the first Drag, after the
    // pointer has left the button for the back image.
    Input::SimulateTouch(0, TouchPhase::Moved, {100, 100});
    Step();
    Input::SimulateTouch(0, TouchPhase::Ended, {100, 100});
    Step();
    // On release the pressed object gets Up, then the object under the pointer gets Drop, and only
    // then does the dragged one get EndDrag, so a drop target is told while the drag is still
    // going on.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"Btn:Enter", "Btn:Down", "Btn:Exit", "Back:Enter", "BeginDrag",
                                        "Drag 100", "Btn:Up", "Back:Drop", "EndDrag", "Back:Exit"}));
    // The release came over another object, so it was no click.
    EXPECT_EQ(clicks, 0);
}

// The button and the thrower sit on the same object and receive the same click. An exception from
// one must stay with that one.
TEST_F(UIToolkit, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    MakeScreen();
    auto* thrower = btn->AddComponent<Thrower>();
    Input::SimulateTap(0, {640, 360});
    Step(3);
    EXPECT_EQ(clicks, 1);
    // The message names the handler method, the component's registered type and the exception's
    // text, enough to find the culprit.
    EXPECT_TRUE(Logged(LogType::Error, "HandleClick of Test.Thrower failed: boom"));
    // A disabled handler is passed by; submit goes to the selected object.
    thrower->setEnabled(false);
    EventSystem::current()->SetSelectedGameObject(btn);
    Input::SimulateSubmit();
    Step();
    // Submit raised the count with no pointer involved, by way of the selected object.
    EXPECT_EQ(clicks, 2);
}

// ---- buttons wired by templates ----------------------------------------------------------------

TEST_F(UIToolkit, WiredCallsResolveOnInstantiationAndReachTheCopysOwnObjects) {
    (void)Counter::StaticType();  // its methods are made callable with its type
    jextest::WriteFile(root() / "package/resources/Prefabs/Box.json", R"({"name": "Box",
        "transform": {"type": "Engine.RectTransform"}, "components": [{"type": "Test.Counter"}],
        "children": [{"name": "Ok", "transform": {"type": "Engine.RectTransform"},
          "components": [{"type": "Engine.Image"}, {"type": "Engine.Button", "fields": {"onClick": [
            {"target": {"path": "", "type": "Test.Counter"}, "method": "Add", "int": 2},
            {"target": {"path": ""}, "method": "Say", "string": "hi"},
            {"target": {"path": ""}, "method": "Bump"},
            {"class": "Test.Statics", "method": "Note", "string": "static"},
            {"target": {"path": ""}, "method": "Add", "string": "wrong argument"}]}}]}]})");
    auto* proto = dynamic_cast<SceneObject*>(Resources::Load("Prefabs/Box", AssetType::Of<SceneObject>()));
    // If loading failed, the message shows the last logged error, which tells more than a null
    // pointer.
    ASSERT_NE(proto, nullptr) << (Lines(LogType::Error).empty() ? "" : Lines(LogType::Error).back());
    EXPECT_FALSE(Logged(LogType::Warning, "No method")) << "a prototype resolves nothing";
    SceneObject* a = SceneObject::Instantiate(*proto);
    SceneObject* b = SceneObject::Instantiate(*proto);
    // The last call asks for Add with a string, and only Add with an int is registered. It is
    // dropped with a warning and the four calls before it stay.
    EXPECT_TRUE(
        Logged(LogType::Warning, "No method Add(string) on Box(Clone) for a wired call; it is left out"));
    a->transform()->Find("Ok")->sceneObject()->GetComponent<Button>()->Press();
    // The wired calls ran in turn: Add brought the total to 2 and Bump to 3. The other copy was
    // not pressed and stays at 0.
    EXPECT_EQ(a->GetComponent<Counter>()->total, 3);
    EXPECT_EQ(a->GetComponent<Counter>()->said, "hi");
    EXPECT_EQ(b->GetComponent<Counter>()->total, 0);
    EXPECT_EQ(g_static, "static");

    // What does not read fails the whole template.
    const char* bad[] = {
        R"({"onClick": {"method": "Bump"}})",
        R"({"onClick": [{"target": {"path": ""}}]})",
        R"({"onClick": [{"method": "Bump"}]})",
        R"({"onClick": [{"target": {"path": ""}, "class": "X", "method": "Bump"}]})",
        R"({"onClick": [{"target": {"asset": "x"}, "method": "Bump"}]})",
        R"({"onClick": [{"target": {"path": ""}, "method": "Add", "int": 1, "string": "x"}]})",
        R"({"onClick": [{"target": {"path": ""}, "method": "Add", "int": 1.5}]})",
    };
    int n = 0;
    // In turn: a list is missing, the method is missing, there is neither target nor class, there
    // are both, the target has no path, there are two arguments, and 1.5 is no whole number.
    for (const char* fields : bad) {
        // Each text gets a file and name of its own, so no result can come from a template loaded
        // before.
        std::string name = "Prefabs/Bad" + std::to_string(n++);
        jextest::WriteFile(
            root() / "package/resources" / (name + ".json"),
            std::string(R"({"name": "B", "components": [{"type": "Engine.Button", "fields": )") + fields +
                "}]}");
        // The failure reaches the caller as a null pointer, not as an exception.
        EXPECT_EQ(Resources::Load(name, AssetType::Of<SceneObject>()), nullptr) << fields;
    }
}

// ---- lookups -----------------------------------------------------------------------------------

TEST_F(UIToolkit, LookupsInTreesAndTheSceneGoByActivity) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* off = SceneObject::Create("off", root->transform());
    SceneObject* deep = SceneObject::Create("deep", off->transform());
    Camera* hidden = deep->AddComponent<Camera>();
    off->SetActive(false);
    SceneObject* on = SceneObject::Create("on", root->transform());
    Camera* shown = on->AddComponent<Camera>();
    EXPECT_EQ(root->GetComponentInChildren<Camera>(), shown);
    // With inactive objects included, the branch created first is searched first, so the answer
    // changes to the hidden camera.
    EXPECT_EQ(root->GetComponentInChildren<Camera>(true), hidden);
    EXPECT_EQ(root->GetComponentsInChildren<Camera>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Camera>(true).size(), 2u);
    // The search upwards begins at the object itself.
    EXPECT_EQ(deep->GetComponentInParent<Camera>(), hidden);
    EXPECT_EQ(SceneObject::FindObjectOfType<Camera>(), shown);
    shown->setEnabled(false);
    // The search through the scene also passes over disabled components, so neither camera is
    // found now.
    EXPECT_EQ(SceneObject::FindObjectOfType<Camera>(), nullptr);
    EXPECT_EQ(SceneObject::FindObjectOfType(Camera::StaticType()), nullptr);
    SceneObject::CreatePrototype("proto")->AddComponent<Camera>();
    EXPECT_EQ(SceneObject::FindObjectOfType<Camera>(), nullptr) << "never one inside a template";
    off->SetActive(true);
    // Activating the parent is enough to bring the hidden camera back, and it is the only
    // candidate, as the other is still disabled.
    EXPECT_EQ(SceneObject::FindObjectOfType<Camera>(), hidden);
}

// ---- from scripts ------------------------------------------------------------------------------

class UIToolkitLua : public jextest::LuaTest {
  protected:
    // Both lists of bindings are registered before a test runs a script, because the scripts reach
    // every engine class through the Engine table.
    void SetUp() override {
        LuaTest::SetUp();
        Screen::SetSize(1280, 720);
        for (auto reg : jexlua::EngineBindList()) reg(lua->state());
        for (auto reg : jexlua::EngineUIBindList()) reg(lua->state());
    }
};

TEST_F(UIToolkitLua, APressReachesAScriptsClickHandlerThroughTheEventSystem) {
    jextest::WriteFile(root() / "package/resources/Prefabs/Ui.json", R"({"name": "Ui", "layer": 5,
        "transform": {"type": "Engine.RectTransform"},
        "components": [{"type": "Engine.Canvas"}, {"type": "Engine.EventSystem"}],
        "children": [{"name": "Ok", "layer": 5, "transform": {"type": "Engine.RectTransform",
                        "fields": {"sizeDelta": [200, 100]}},
                      "components": [{"type": "Engine.Image"}, {"type": "Engine.Button"}],
                      "children": [{"name": "Label", "transform": {"type": "Engine.RectTransform"},
                                    "components": [{"type": "Engine.Text", "fields": {"text": "OK"}}]}]}]})");
    // The handler is kept in a field because removing it later needs the very same function value:
    // Lua compares functions by identity, and a new one with the same body would not match.
    lua->DoString(R"(
        local Screen = {}
        Screen.__index = Screen
        function Screen.new()
            local self = setmetatable({clicks = 0}, Screen)
            local proto = Engine.Resources.Load("Prefabs/Ui", Engine.SceneObject)
            self.ui = Engine.SceneObject.Instantiate(proto)
            self.button = self.ui.transform:Find("Ok").sceneObject:GetComponent(Engine.Button)
            self.handler = function() self:OnOk() end
            self.button:add_onClick(self.handler)
            return self
        end
        function Screen:OnOk()
            self.clicks = self.clicks + 1
            local label = self.ui:GetComponentInChildren(Engine.Text)
            label.text = "pressed " .. self.clicks
        end
        screen = Screen.new()
        screen.button:add_onClick(function() error("deep in a helper") end)
    )");
    engine::Input::SimulateTap(0, {640, 360});
    Step(3);
    // The tap ran through the event system, the button and the script's handler, which counted it
    // and changed the label. Eval joins several values with commas.
    EXPECT_EQ(Eval("screen.clicks, screen.ui:GetComponentInChildren(Engine.Text).text"), "1,pressed 1");
    // The second handler on the same button fails. Its error is logged and does not undo or block
    // the first one's work.
    EXPECT_TRUE(Logged(LogType::Error, "deep in a helper"));
    lua->DoString("screen.button:remove_onClick(screen.handler)");
    engine::Input::SimulateTap(0, {640, 360});
    Step(3);
    // The second tap changed nothing, so the removed handler is really gone.
    EXPECT_EQ(Eval("screen.clicks"), "1");
    EXPECT_EQ(Eval("Engine.EventSystem.current ~= nil, Engine.Input.touchCount"), "true,0");
    // The nil stands for no camera: on an overlay canvas, world units are already screen pixels.
    EXPECT_EQ(Eval("Engine.RectTransformUtility.RectangleContainsScreenPoint(screen.button.transform, "
                   "Engine.Vector2(640, 360), nil)"),
              "true");
}

}  // namespace
