// The viewport test on stepped frames: objects in and out of the widened view of the main camera,
// the layers of the whole tree, layers touched only on a change, and no camera at all.
#include "ui/SceneObjectVisible.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/GameUtil.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestEngine.h"

using engine::Camera;
using engine::SceneObject;
using engine::Vector3;
using jex::SceneObjectVisible;

namespace {

class VisibleTest : public jextest::EngineTest {
  protected:
    // An orthographic main camera whose exact view is x -10..10, y -5..5; widened by default to
    // viewport -0.6..1.55, that is x -22..21 and y -11..10.5.
    static Camera* MainCamera() {
        SceneObject* o = SceneObject::Create("Main Camera");
        o->tag = "MainCamera";
        o->transform()->localPosition = {0, 0, -10};
        Camera* c = o->AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 5;
        c->aspect = 2;
        return c;
    }
    // A map object on layer 9 with a child, at p.
    static SceneObjectVisible* MapObject(Vector3 p) {
        SceneObject* o = SceneObject::Create("tile");
        o->layer = 9;
        o->transform()->localPosition = p;
        SceneObject::Create("label", o->transform())->layer = 9;
        return o->AddComponent<SceneObjectVisible>();
    }
    static std::vector<int> Layers(SceneObjectVisible* v) {
        SceneObject* o = v->sceneObject();
        return {o->layer, o->transform()->GetChild(0)->sceneObject()->layer};
    }
};

TEST_F(VisibleTest, ObjectsInTheWidenedViewComeOnTheirLayerAfterTheFirstFrame) {
    MainCamera();
    struct Case {
        Vector3 at;
        bool visible;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, true},       {{20.9f, 0, 0}, true}, {{21.1f, 0, 0}, false}, {{-21.9f, 0, 0}, true},
        {{-22.1f, 0, 0}, false}, {{0, 10.4f, 0}, true}, {{0, 10.6f, 0}, false}, {{0, -10.9f, 0}, true},
        {{0, -11.1f, 0}, false}, {{50, 50, 0}, false},
    };
    std::vector<SceneObjectVisible*> objects;
    for (const Case& c : cases) {
        objects.push_back(MapObject(c.at));
        EXPECT_EQ(Layers(objects.back()), (std::vector<int>{8, 8})) << "hidden from creation";
        EXPECT_EQ(objects.back()->mDefaultLayer, 9);
    }
    Step();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int layer = cases[i].visible ? 9 : 8;
        EXPECT_EQ(Layers(objects[i]), (std::vector<int>{layer, layer}))
            << cases[i].at.x << "," << cases[i].at.y;
        EXPECT_EQ(objects[i]->visible(), cases[i].visible) << cases[i].at.x << "," << cases[i].at.y;
    }
}

TEST_F(VisibleTest, LayersMoveOnlyWhenTheObjectCrossesTheBounds) {
    Camera* cam = MainCamera();
    SceneObjectVisible* v = MapObject({0, 0, 0});
    v->SetDefaultLayer(7);
    v->SetDefaultHideLayer(12);
    Step();
    EXPECT_EQ(Layers(v), (std::vector<int>{7, 7}));
    EXPECT_EQ(v->mCamera.get(), cam);

    // Nothing flips: a layer set meanwhile stays.
    v->sceneObject()->transform()->GetChild(0)->sceneObject()->layer = 3;
    Step();
    EXPECT_EQ(Layers(v), (std::vector<int>{7, 3}));

    v->transform()->localPosition = {30, 0, 0};
    Step();
    EXPECT_EQ(Layers(v), (std::vector<int>{12, 12}));
    EXPECT_FALSE(v->visible());

    // The exact view: a point just past its right edge is out.
    v->SetViewport(0, 1);
    v->transform()->localPosition = {9.9f, 0, 0};
    Step();
    EXPECT_EQ(Layers(v), (std::vector<int>{7, 7}));
    v->transform()->localPosition = {10.5f, 0, 0};
    Step();
    EXPECT_EQ(Layers(v), (std::vector<int>{12, 12}));

    // Switched off, the test does not run.
    v->calculateVisible = false;
    v->transform()->localPosition = {0, 0, 0};
    Step();
    EXPECT_EQ(Layers(v), (std::vector<int>{12, 12}));
}

TEST_F(VisibleTest, WithoutAMainCameraTheLayerStaysUntilOneComes) {
    SceneObjectVisible* v = MapObject({0, 0, 0});
    Step(3);
    EXPECT_EQ(Layers(v), (std::vector<int>{8, 8}));
    Camera* first = MainCamera();
    Step();
    EXPECT_EQ(Layers(v), (std::vector<int>{9, 9}));

    // The camera gone, the next main camera is found; this one looks elsewhere.
    engine::Destroy(first->sceneObject());
    Step();
    Camera* second = MainCamera();
    second->transform()->localPosition = {100, 0, -10};
    Step();
    EXPECT_EQ(v->mCamera.get(), second);
    EXPECT_EQ(Layers(v), (std::vector<int>{8, 8}));
}

}  // namespace
