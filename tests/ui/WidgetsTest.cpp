// The widgets on the sample's root canvas and on a plain overlay canvas: the guide mask's hole and
// hit filter as the event system sees them, the polygon image, button looks from the bundled
// shader, the text that remembers being set, the box collider that follows its rectangle, the
// invisible hit area, and what scripts reach of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/startup/BundleFixture.h"
#include "ui/AutoResizeBoxCollider.h"
#include "ui/CustomScrollRect.h"
#include "ui/CustomText.h"
#include "ui/Empty4Raycast.h"
#include "ui/GuideHighlightMask.h"
#include "ui/ImagePlus.h"
#include "ui/UIBindings.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kUILayer = 5;

RectTransform* Rt(SceneObject* o) {
    return static_cast<RectTransform*>(o->transform());
}
SceneObject* RectObject(const std::string& name, engine::Transform* parent, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, parent, RectTransform::StaticType());
    o->layer = kUILayer;
    Rt(o)->sizeDelta = size;
    return o;
}
void Stretch(SceneObject* o) {
    Rt(o)->anchorMin = {0, 0};
    Rt(o)->anchorMax = {1, 1};
    Rt(o)->setOffsetMin({0, 0});
    Rt(o)->setOffsetMax({0, 0});
}

// The names of what a touch at the screen point hits, front-most first.
std::vector<std::string> HitsAt(Vector2 screen) {
    engine::PointerEventData data;
    data.position = screen;
    std::vector<std::string> out;
    for (auto& r : engine::EventSystem::current()->RaycastAll(data)) out.push_back(r.sceneObject->name());
    return out;
}

// Counts the mesh rebuilds, to see that an unchanged target costs none.
class CountingMask : public jex::GuideHighlightMask {
    JEX_COMPONENT(CountingMask)
  public:
    int builds = 0;

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override {
        ++builds;
        GuideHighlightMask::OnPopulateMesh(vh);
    }
};
JEX_DEFINE_COMPONENT(CountingMask, jex::GuideHighlightMask, "Test.CountingMask", nullptr)

// ---- the guide mask, on the sample's canvas and its UI camera -----------------------------------

class GuideMaskTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        const auto canvas = std::filesystem::path(package()) / "resources/Prefabs/Canvas.json";
        std::filesystem::create_directories(canvas.parent_path());
        std::filesystem::copy_file(
            std::filesystem::path(JEX_SAMPLE_DIR) / "package/resources/Prefabs/Canvas.json", canvas);
        ui = jex::UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->uiCamera(), nullptr);
        if (!engine::EventSystem::current())
            SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // A 200 x 80 target centred at (100, 50) on the content layer, and a full-screen mask on
        // the guide layer over it.
        target = RectObject("Target", ui->ContentRoot(), {200, 80});
        target->AddComponent<engine::Image>();
        Rt(target)->setAnchoredPosition({100, 50});
        SceneObject* m = RectObject("Mask", ui->GuideRoot(), {0, 0});
        Stretch(m);
        mask = m->AddComponent<CountingMask>();
        mask->setColor({0, 0, 0, 0.6f});
    }
    Vector2 Screen(Vector3 world) const {
        return engine::RectTransformUtility::WorldToScreenPoint(ui->uiCamera(), world);
    }
    // The screen point of a point given in the target's local space.
    Vector2 OnTarget(Vector2 local) const {
        return Screen(Rt(target)->TransformPoint({local.x, local.y, 0}));
    }

    jex::UIManager* ui = nullptr;
    SceneObject* target = nullptr;
    CountingMask* mask = nullptr;
};

TEST_F(GuideMaskTest, WithoutTargetItDrawsNothingAndLetsEveryTouchThrough) {
    Step();
    EXPECT_FALSE(mask->isValid());
    EXPECT_TRUE(mask->mesh().vertices.empty());
    EXPECT_FALSE(mask->AcceptsHit(OnTarget({0, 0}), ui->uiCamera()));
    EXPECT_EQ(HitsAt(OnTarget({0, 0})), (std::vector<std::string>{"Target"}));
    EXPECT_EQ(HitsAt(Screen(Vector3{})), (std::vector<std::string>{}));

    // Blocking everywhere is a setting of its own, target or none.
    mask->raycastTargetRect = false;
    EXPECT_TRUE(mask->AcceptsHit(OnTarget({0, 0}), ui->uiCamera()));
    EXPECT_EQ(HitsAt(OnTarget({0, 0})), (std::vector<std::string>{"Mask", "Target"}));
}

TEST_F(GuideMaskTest, TheHoleSitsOnTheTargetAndOnlyItTakesTouchesThere) {
    mask->targetRectTransform = Rt(target);
    Step();
    ASSERT_TRUE(mask->isValid());
    EXPECT_NEAR(mask->targetCenter().x, 100, 1e-3);
    EXPECT_NEAR(mask->targetCenter().y, 50, 1e-3);
    EXPECT_EQ(mask->targetSize(), (Vector2{200, 80}));

    // Four bands round the hole (0, 10)-(200, 90) in the 1280 x 720 mask around its pivot.
    const std::vector<Vector2> want = {{-640, -360}, {-640, 360}, {0, 360},   {0, -360},     // left
                                       {0, 90},      {0, 360},    {200, 360}, {200, 90},     // top
                                       {200, -360},  {200, 360},  {640, 360}, {640, -360},   // right
                                       {0, -360},    {0, 10},     {200, 10},  {200, -360}};  // bottom
    const auto& mesh = mask->mesh();
    ASSERT_EQ(mesh.vertices.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(mesh.vertices[i].position.x, want[i].x, 1e-3) << i;
        EXPECT_NEAR(mesh.vertices[i].position.y, want[i].y, 1e-3) << i;
        EXPECT_EQ(mesh.vertices[i].color, (engine::Color{0, 0, 0, 0.6f})) << i;
        EXPECT_EQ(mesh.vertices[i].uv0, (Vector2{})) << i;
    }
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2,  2,  3,  0, 4,  5,  6,  6,  7,  4,
                                              8, 9, 10, 10, 11, 8, 12, 13, 14, 14, 15, 12}));

    // Inside the target the touch reaches it; just outside, the mask takes it.
    EXPECT_EQ(HitsAt(OnTarget({0, 0})), (std::vector<std::string>{"Target"}));
    EXPECT_EQ(HitsAt(OnTarget({95, 35})), (std::vector<std::string>{"Target"}));
    EXPECT_EQ(HitsAt(OnTarget({105, 0})), (std::vector<std::string>{"Mask"}));
    EXPECT_EQ(HitsAt(OnTarget({0, -45})), (std::vector<std::string>{"Mask"}));
    mask->raycastTargetRect = false;
    EXPECT_EQ(HitsAt(OnTarget({0, 0})), (std::vector<std::string>{"Mask", "Target"}));
}

TEST_F(GuideMaskTest, TheHoleFollowsTheTargetAndGoesWithIt) {
    mask->targetRectTransform = Rt(target);
    Step();
    const int built = mask->builds;
    Step(3);
    EXPECT_EQ(mask->builds, built) << "an unchanged target rebuilds nothing";

    // A pivot at the lower-left corner: the hole is centred there, with the target's own size
    // however it is scaled.
    Rt(target)->pivot = {0, 0};
    Rt(target)->setAnchoredPosition({-300, -100});
    Rt(target)->localScale = {2, 2, 1};
    Step();
    EXPECT_NEAR(mask->targetCenter().x, -300, 1e-3);
    EXPECT_NEAR(mask->targetCenter().y, -100, 1e-3);
    EXPECT_EQ(mask->targetSize(), (Vector2{200, 80}));
    EXPECT_NEAR(mask->mesh().vertices[2].position.x, -400, 1e-3);  // ix0 = centre - width / 2
    EXPECT_GT(mask->builds, built);

    Rt(target)->sizeDelta = {60, 60};
    Step();
    EXPECT_EQ(mask->targetSize(), (Vector2{60, 60}));

    // An inactive target: the mask goes and touches pass; back again, it returns.
    target->SetActive(false);
    Step();
    EXPECT_FALSE(mask->isValid());
    EXPECT_TRUE(mask->mesh().vertices.empty());
    EXPECT_FALSE(mask->AcceptsHit(Screen(Vector3{}), ui->uiCamera()));
    target->SetActive(true);
    Step();
    EXPECT_TRUE(mask->isValid());
    EXPECT_EQ(mask->mesh().vertices.size(), 16u);

    engine::DestroyImmediate(target);
    Step();
    EXPECT_FALSE(mask->isValid());
    EXPECT_TRUE(mask->mesh().vertices.empty());
    EXPECT_FALSE(mask->AcceptsHit(Screen(Vector3{}), ui->uiCamera()));
}

// ---- widgets on an overlay canvas (screen pixels) -----------------------------------------------

class OverlayWidgets : public jextest::BundleTest {
  protected:
    void SetUp() override {
        jextest::BundleTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        canvas = SceneObject::Create("Canvas", nullptr, RectTransform::StaticType());
        canvas->AddComponent<engine::Canvas>();
        SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    SceneObject* canvas = nullptr;
};

TEST_F(OverlayWidgets, APolygonImageTakesHitsOnlyInsideItsPolygon) {
    // A 200 x 200 image in the middle of the screen (its local origin at screen (640, 360)) with
    // a triangle whose lower edge is horizontal.
    SceneObject* o = RectObject("Shape", canvas->transform(), {200, 200});
    auto* poly = o->AddComponent<engine::PolygonCollider2D>();
    poly->points = {{-100, -100}, {100, -100}, {0, 100}};
    auto* image = o->AddComponent<jex::ImagePlus>();
    Step();
    struct Case {
        Vector2 local;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0}, true},        {{0, 99}, true},  {{-49, 0}, true},   {{49, 0}, true},
        {{-60, 0}, false},     {{60, 0}, false}, {{-99, 80}, false}, {{0, -99.5f}, true},
        {{-100, -100}, true},   // on the lower left corner: [yi, yj) takes its y
        {{0, -100.5f}, false},  // below the horizontal edge, which never counts
        {{0, 100}, false},      // the apex: the top end of each edge is left out
    };
    for (const Case& c : cases) {
        const Vector2 screen{640 + c.local.x, 360 + c.local.y};
        EXPECT_EQ(image->AcceptsHit(screen, nullptr), c.hit) << c.local.x << "," << c.local.y;
        EXPECT_EQ(HitsAt(screen).size(), c.hit ? 1u : 0u) << c.local.x << "," << c.local.y;
    }
    // A horizontal edge alone never counts: a flat polygon holds nothing.
    EXPECT_FALSE(image->ContainsPoint({{-100, 0}, {100, 0}}, {640, 360}, nullptr));
    // Points are tested as given, in the image's local space.
    EXPECT_TRUE(image->ContainsPoint({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, {660, 380}, nullptr));

    // Without a collider there is no polygon and no hit.
    SceneObject* bare = RectObject("Bare", canvas->transform(), {200, 200});
    auto* bareImage = bare->AddComponent<jex::ImagePlus>();
    EXPECT_FALSE(bareImage->AcceptsHit({640, 360}, nullptr));
}

TEST_F(OverlayWidgets, ButtonLooksComeFromTheBundledShader) {
    BundleOf("shader.u3d", {{"UIButton", engine::AssetKind::Shader, ""}});
    UseManifest({{"shader.u3d"}});
    SceneObject* o = RectObject("Btn", canvas->transform(), {100, 40});
    auto* image = o->AddComponent<engine::Image>();
    auto* button = o->AddComponent<jex::UIButton>();
    engine::Material* shared = image->material();
    ASSERT_EQ(shared->shader()->name(), "UI/Default");

    button->SetUIEffect(jex::UIEffectType::Light);
    engine::Material* own = image->material();
    ASSERT_NE(own, shared);
    ASSERT_NE(own->shader(), nullptr);
    EXPECT_EQ(own->shader()->name(), "UIButton");
    EXPECT_EQ(own->GetInt("_type"), 1);
    EXPECT_FALSE(shared->HasInt("_type")) << "the shared default material is left alone";
    EXPECT_EQ(Count("shader.u3d"), 1);

    // A second look reuses the material: the shader is no longer the default one.
    button->SetUIEffect(jex::UIEffectType::Dark);
    EXPECT_EQ(image->material(), own);
    EXPECT_EQ(own->GetInt("_type"), 2);
    EXPECT_EQ(Count("shader.u3d"), 1);

    // Grey stays grey until it is turned off.
    button->SetGray(true);
    EXPECT_EQ(own->GetInt("_type"), 3);
    button->SetUIEffect(jex::UIEffectType::Light);
    EXPECT_EQ(own->GetInt("_type"), 3);
    button->SetGray(false);
    EXPECT_EQ(own->GetInt("_type"), 0);
    button->SetUIEffect(jex::UIEffectType::Light);
    EXPECT_EQ(own->GetInt("_type"), 1);

    // Each button's first look takes a reference on the bundle that it keeps.
    SceneObject* o2 = RectObject("Btn2", canvas->transform(), {100, 40});
    auto* image2 = o2->AddComponent<engine::Image>();
    o2->AddComponent<jex::UIButton>()->SetGray(true);
    EXPECT_NE(image2->material(), own);
    EXPECT_EQ(image2->material()->GetInt("_type"), 3);
    EXPECT_EQ(Count("shader.u3d"), 2);

    // Without an image there is nothing to change.
    SceneObject::Create("NoImage")->AddComponent<jex::UIButton>()->SetGray(true);
}

TEST_F(OverlayWidgets, AButtonWithoutItsShaderGetsAMaterialThatIsNotTriedAgain) {
    UseManifest({});
    SceneObject* o = RectObject("Btn", canvas->transform(), {100, 40});
    auto* image = o->AddComponent<engine::Image>();
    auto* button = o->AddComponent<jex::UIButton>();
    button->SetGray(true);
    engine::Material* own = image->material();
    ASSERT_NE(own, engine::Graphic::defaultGraphicMaterial());
    EXPECT_EQ(own->shader(), nullptr);
    EXPECT_EQ(own->GetInt("_type"), 3);
    button->SetGray(false);
    EXPECT_EQ(image->material(), own);
    EXPECT_EQ(own->GetInt("_type"), 0);
}

TEST_F(OverlayWidgets, ACustomTextKnowsWhetherCodeHasSetIt) {
    SceneObject* o = RectObject("Label", canvas->transform(), {200, 40});
    auto* text = o->AddComponent<jex::CustomText>();
    EXPECT_FALSE(text->hasSetText());

    // What templates and copies carry is the authored text, not a text set by code.
    const engine::ComponentField* field = jex::CustomText::StaticType()->FindField("text");
    ASSERT_NE(field, nullptr);
    field->read(*text, nlohmann::json("authored"));
    EXPECT_EQ(text->text(), "authored");
    EXPECT_FALSE(text->hasSetText());
    SceneObject* copy = SceneObject::Instantiate(*o, canvas->transform());
    auto* copied = copy->GetComponent<jex::CustomText>();
    EXPECT_EQ(copied->text(), "authored");
    EXPECT_FALSE(copied->hasSetText());

    // Setting it through the engine's text, as any code does, marks it.
    static_cast<engine::Text*>(text)->setText("by code");
    EXPECT_EQ(text->text(), "by code");
    EXPECT_TRUE(text->hasSetText());
    EXPECT_FALSE(copied->hasSetText());
}

TEST_F(OverlayWidgets, TheBoxColliderFollowsTheRectangleOnlyWhenItsSizeChanges) {
    SceneObject* o = RectObject("Unit", canvas->transform(), {120, 60});
    Rt(o)->pivot = {0.5f, 0};
    auto* box = o->AddComponent<engine::BoxCollider>();
    auto* resize = o->AddComponent<jex::AutoResizeBoxCollider>();
    EXPECT_EQ(box->size, Vector3::one()) << "nothing before the first frame";
    Step();
    EXPECT_EQ(box->center, (Vector3{0, 30, 0}));
    EXPECT_EQ(box->size, (Vector3{120, 60, 0}));
    EXPECT_EQ(resize->m_width, 120);
    EXPECT_EQ(resize->m_height, 60);

    // An unchanged size leaves the collider as it is, whatever else changed on it.
    box->center = {7, 7, 7};
    Rt(o)->setAnchoredPosition({50, 50});
    Step();
    EXPECT_EQ(box->center, (Vector3{7, 7, 7}));

    Rt(o)->sizeDelta = {120, 90};
    Step();
    EXPECT_EQ(box->center, (Vector3{0, 45, 0}));
    EXPECT_EQ(box->size, (Vector3{120, 90, 0}));
}

TEST_F(OverlayWidgets, AnInvisibleHitAreaDrawsNothingButTakesTouches) {
    SceneObject* o = RectObject("HitArea", canvas->transform(), {300, 300});
    auto* area = o->AddComponent<jex::Empty4Raycast>();
    Step();
    EXPECT_TRUE(area->mesh().vertices.empty());
    EXPECT_EQ(HitsAt({640 + 140, 360 - 140}), (std::vector<std::string>{"HitArea"}));
    EXPECT_EQ(HitsAt({640 + 160, 360}), (std::vector<std::string>{}));
}

// A 300 x 300 view in the middle of the screen (490..790, 210..510) over a 1000 x 1000 content
// hung from its top left corner.
struct ScrollView {
    explicit ScrollView(SceneObject* canvas) {
        SceneObject* view = RectObject("View", canvas->transform(), {300, 300});
        view->AddComponent<engine::Image>();
        SceneObject* c = RectObject("Content", view->transform(), {1000, 1000});
        content = Rt(c);
        content->anchorMin = content->anchorMax = content->pivot = {0, 1};
        content->setAnchoredPosition({0, 0});
        scroll = view->AddComponent<jex::CustomScrollRect>();
        scroll->content = content;
        scroll->inertia = false;
        scroll->movementType = engine::ScrollRect::MovementType::Clamped;
        scroll->endDragCallback = [this](float p) { reported.push_back(p); };
    }
    RectTransform* content = nullptr;
    jex::CustomScrollRect* scroll = nullptr;
    std::vector<float> reported;
};

TEST_F(OverlayWidgets, AScrollViewReportsWhereADragEnded) {
    ScrollView v(canvas);
    Step();
    // A real drag upwards: the content moves up, and the end reports the vertical place.
    using engine::Input;
    using engine::TouchPhase;
    Input::SimulateTouch(0, TouchPhase::Began, {640, 360});
    Step();
    for (float y : {400.0f, 500.0f, 600.0f, 710.0f}) {
        Input::SimulateTouch(0, TouchPhase::Moved, {640, y});
        Step();
    }
    EXPECT_TRUE(v.reported.empty()) << "nothing while the drag goes on";
    Input::SimulateTouch(0, TouchPhase::Ended, {640, 710});
    Step();
    ASSERT_EQ(v.reported.size(), 1u);
    EXPECT_NEAR(v.reported[0], v.scroll->verticalNormalizedPosition(), 1e-5);
    // The drag counts from where it began (the first move, at 400): 310 of the 700 it can go.
    EXPECT_NEAR(v.reported[0], 1 - 310.0f / 700, 1e-3);
    EXPECT_FALSE(v.scroll->dragging()) << "the view's own end of drag ran first";

    // Scrolling both ways reports the vertical place; sideways only, the horizontal; neither, 0.
    struct Case {
        bool horizontal, vertical;
        float want;
    };
    v.scroll->setNormalizedPosition({0.25f, 0.75f});
    for (const Case& c : {Case{true, true, 0.75f}, Case{true, false, 0.25f}, Case{false, false, 0}}) {
        v.scroll->horizontal = c.horizontal;
        v.scroll->vertical = c.vertical;
        v.reported.clear();
        engine::PointerEventData data;
        v.scroll->HandleEndDrag(data);
        ASSERT_EQ(v.reported.size(), 1u);
        EXPECT_NEAR(v.reported[0], c.want, 1e-5) << c.horizontal << c.vertical;
    }

    // Destroyed, the view drops its listener first.
    std::weak_ptr<int> watch;
    {
        auto p = std::make_shared<int>(1);
        watch = p;
        v.scroll->endDragCallback = [p](float) {};
    }
    engine::DestroyImmediate(v.scroll);
    EXPECT_TRUE(watch.expired());
}

// ---- scripts ------------------------------------------------------------------------------------

class WidgetsLua : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jexlua::EngineUIBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        UseModules();
    }
};

TEST_F(WidgetsLua, ScriptsReachTheWidgetsByName) {
    SceneObject* canvas = SceneObject::Create("Canvas", nullptr, RectTransform::StaticType());
    canvas->AddComponent<engine::Canvas>();
    SceneObject* label = RectObject("Label", canvas->transform(), {200, 40});
    label->AddComponent<jex::CustomText>();
    SceneObject* target = RectObject("Target", canvas->transform(), {100, 100});
    SceneObject* m = RectObject("Mask", canvas->transform(), {0, 0});
    Stretch(m);
    m->AddComponent<jex::GuideHighlightMask>();
    SceneObject* btn = RectObject("Btn", canvas->transform(), {100, 40});
    btn->AddComponent<engine::Image>();
    btn->AddComponent<jex::UIButton>();
    (void)target;
    // A guide step written as games write them: a class-style table that finds its parts by name.
    AddModule("game.guide.GuideStep", R"(
        local GuideStep = {}
        GuideStep.__index = GuideStep
        function GuideStep.new(canvas) return setmetatable({ canvas = canvas }, GuideStep) end
        function GuideStep:find(name, type)
            return self.canvas.transform:Find(name).sceneObject:GetComponent(type)
        end
        function GuideStep:show(targetName)
            local mask = self:find("Mask", "GuideHighlightMask")
            mask.targetRectTransform = self:find(targetName, "Engine.RectTransform")
            return mask
        end
        return GuideStep
    )");
    jexlua::Push(lua->state(), canvas);
    lua_setglobal(lua->state(), "canvas");
    EXPECT_EQ(Eval(R"((function()
        local label = canvas.transform:Find("Label").sceneObject:GetComponent("CustomText")
        local before = label.hasSetText
        label.text = "hello"
        return before, label.hasSetText, label.text
    end)())"),
              "false,true,hello");
    EXPECT_EQ(Eval(R"((function()
        local step = require("game.guide.GuideStep").new(canvas)
        local mask = step:show("Target")
        local inside = mask:AcceptsHit(Engine.Vector2(640, 360), nil)
        local outside = mask:AcceptsHit(Engine.Vector2(10, 10), nil)
        mask.raycastTargetRect = false
        return inside, outside, mask:AcceptsHit(Engine.Vector2(640, 360), nil), mask.targetRectTransform.sceneObject.name
    end)())"),
              "false,true,true,Target");
    EXPECT_EQ(Eval("UIEffectType.None, UIEffectType.Light, UIEffectType.Dark, UIEffectType.Gray"), "0,1,2,3");
    EXPECT_EQ(Eval(R"((function()
        local b = canvas.transform:Find("Btn").sceneObject:GetComponent("UIButton")
        b:SetGray(true)
        b:SetUIEffect(UIEffectType.Light)
        return b ~= nil
    end)())"),
              "true");
    EXPECT_EQ(btn->GetComponent<jex::UIButton>()->mGray, true);

    // A list's paging, written as a game writes it: it hears the end of each drag.
    ScrollView v(canvas);
    jexlua::Push(lua->state(), v.scroll);
    lua_setglobal(lua->state(), "scroll");
    AddModule("game.ui.Pager", R"(
        local Pager = {}
        Pager.__index = Pager
        function Pager.attach(view)
            local self = setmetatable({ ends = {} }, Pager)
            view.endDragCallback = function(p) self:onEnd(p) end
            return self
        end
        function Pager:onEnd(p) self.ends[#self.ends + 1] = string.format("%.2f", p) end
        return Pager
    )");
    EXPECT_EQ(Eval(R"((function()
        local pager = require("game.ui.Pager").attach(scroll)
        scroll.verticalNormalizedPosition = 0.5
        scroll:HandleEndDrag(Engine.PointerEventData())
        return pager.ends[1], #pager.ends
    end)())"),
              "0.50,1");
}

}  // namespace
