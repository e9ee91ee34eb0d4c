// The dialog service on stepped frames with the sample's own boxes: the opening and closing curves,
// dialogs replacing and overtaking each other, close requests, the modal mask they hold, a box
// opened again from its own close callback, and the time scale.
#include "ui/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameUtil.h"
#include "foundation/ObjectPool.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "tests/ui/UIBaseFixture.h"

using engine::SceneObject;
using engine::Vector3;
using jex::DialogState;
using jex::ObjectPool;
using jex::UIDialogView;
using jex::UI::Dialog;

namespace {

class DialogTest : public jextest::UIBaseTest {
  protected:
    static SceneObject* Box() { return ObjectPool::Spawn(Dialog::kBundle, "messagebox"); }
    static UIDialogView* View(SceneObject* o) { return o->GetComponent<UIDialogView>(); }
    static float Scale(SceneObject* o) { return o->transform()->localScale.x; }
    static bool Parked(SceneObject* o) {
        return o->transform()->parent() == ObjectPool::Instance()->transform();
    }
    static bool OnDialogLayer(SceneObject* o) { return o->transform()->parent() == ui()->DialogRoot(); }

    // A close callback that notes "<name> <state>" (and "nil" for no source).
    Dialog::DialogCloseDelegate Note(std::string name) {
        return [this, name](UIDialogView* v, DialogState s) {
            notes.push_back(name + " " + std::to_string(static_cast<int>(s)) + (v ? "" : " nil"));
        };
    }
    std::vector<std::string> notes;
};

TEST_F(DialogTest, ADialogSpringsOpenAndShrinksAway) {
    SceneObject* a = Box();
    ASSERT_TRUE(a);
    int showed = 0;
    Dialog::Show(a, true, Note("a"), [&](UIDialogView*) { ++showed; });
    EXPECT_TRUE(Dialog::isShow());
    EXPECT_EQ(ui()->modalNum, 1);
    EXPECT_TRUE(OnDialogLayer(a));
    EXPECT_EQ(a->transform()->GetSiblingIndex(), ui()->DialogRoot()->childCount() - 1) << "above the mask";
    EXPECT_EQ(Scale(a), 0);

    // Frame lengths, and the scale after each: the spring overshoots and settles on one.
    struct Row {
        double dt;
        float scale;
    };
    const std::vector<Row> opening = {{0.075, 0.658f}, {0.075, 1.033f}, {0.149, 0.981f}};
    for (const Row& r : opening) {
        Step(1, r.dt);
        EXPECT_NEAR(Scale(a), r.scale, 2e-3) << "at " << engine::Time::time();
        EXPECT_EQ(showed, 0);
    }
    Step(1, 0.01);
    EXPECT_EQ(a->transform()->localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(showed, 1);
    EXPECT_EQ(View(a)->visibleType, UIDialogView::VisibleType::NONE);

    Dialog::Hide(DialogState::CLOSE, Note("f"));
    Dialog::Hide(DialogState::CANCEL, Note("g"));  // closing already: the state stays CLOSE
    Step(1, 0.1);
    EXPECT_NEAR(Scale(a), std::cos(0.5f), 1e-4);
    EXPECT_EQ(a->transform()->localScale.z, 1);
    EXPECT_TRUE(notes.empty());
    Step(1, 0.1);
    EXPECT_EQ(notes, (std::vector<std::string>{"a 2", "f 2", "g 2"}));
    EXPECT_FALSE(Dialog::isShow());
    EXPECT_TRUE(Parked(a));
    EXPECT_EQ(Scale(a), 0);
    EXPECT_EQ(ui()->modalNum, 0);
    EXPECT_TRUE(ui()->isModalHideAnim);

    Dialog::Hide(DialogState::CANCEL, Note("h"));  // nothing shown: at once, with no source
    EXPECT_EQ(notes.back(), "h 1 nil");
}

TEST_F(DialogTest, ANewDialogWaitsForTheShownOneToCloseAndOvertakesAWaitingOne) {
    SceneObject* a = Box();
    SceneObject* b = Box();
    SceneObject* c = Box();
    Dialog::Show(a, true, Note("a"));
    Step(1, 0.31);

    Dialog::Show(b, true, Note("b"));
    EXPECT_EQ(Dialog::targetDialog(), View(a));
    EXPECT_EQ(Dialog::nextDialog(), View(b));
    EXPECT_EQ(View(a)->visibleType, UIDialogView::VisibleType::HIDE);
    Step(1, 0.1);

    // c overtakes b: b goes back at once and its caller hears OK, its stored state.
    Dialog::Show(c, true, Note("c"));
    EXPECT_EQ(notes, (std::vector<std::string>{"b 0"}));
    EXPECT_TRUE(Parked(b));
    EXPECT_EQ(Dialog::nextDialog(), View(c));

    Step(1, 0.1);  // a has closed: in that frame the count went 1 -> 0 -> 1 and c opened
    EXPECT_EQ(notes, (std::vector<std::string>{"b 0", "a 0"}));
    EXPECT_TRUE(Parked(a));
    EXPECT_EQ(Dialog::targetDialog(), View(c));
    EXPECT_EQ(View(c)->visibleType, UIDialogView::VisibleType::SHOW);
    EXPECT_EQ(ui()->modalNum, 1);
    EXPECT_TRUE(MaskShown());
    // The mask's fade-in started again in that frame, before the canvas's own step ran on.
    EXPECT_TRUE(ui()->isModalShowAnim);
    EXPECT_NEAR(ui()->animTimer, 0.1f, 1e-5);
    EXPECT_NEAR(MaskAlpha(), 0.25f, 1e-5);

    // The waiting dialog shown again while it waits keeps waiting: its callers hear nothing yet.
    notes.clear();
    Dialog::Show(b, true, Note("b1"));
    Dialog::Show(b, true, Note("b2"));
    EXPECT_TRUE(notes.empty());
    Step(1, 0.21);
    EXPECT_EQ(notes, (std::vector<std::string>{"c 0"}));
    EXPECT_EQ(Dialog::targetDialog(), View(b));
    EXPECT_TRUE(OnDialogLayer(b));

    // Reset forgets the service's dialogs and leaves their objects and the mask be.
    Dialog::Reset();
    EXPECT_FALSE(Dialog::isShow());
    EXPECT_TRUE(OnDialogLayer(b));
    EXPECT_EQ(ui()->modalNum, 1);
}

TEST_F(DialogTest, ABoxOpenedFromItsOwnCloseCallbackKeepsItsNewCallbacks) {
    // The second box is the first one's object again, straight out of the pool.
    Dialog::ShowMessage("first", [&](UIDialogView*, DialogState s) {
        notes.push_back("first " + std::to_string(static_cast<int>(s)));
        Dialog::ShowMessage("second", Note("second"));
    });
    UIDialogView* first = Dialog::targetDialog();
    ASSERT_TRUE(first);
    Step(1, 0.31);
    Dialog::Hide(DialogState::CLOSE);
    Step(1, 0.21);
    ASSERT_EQ(notes, (std::vector<std::string>{"first 2"}));
    UIDialogView* second = Dialog::targetDialog();
    ASSERT_EQ(second, first);
    SceneObject* box = second->sceneObject();
    EXPECT_TRUE(OnDialogLayer(box)) << "the pool gave it up";
    EXPECT_EQ(box->layer, jex::GameUtil::UILayer);
    EXPECT_EQ(TextOf(box), "second");
    EXPECT_EQ(ui()->modalNum, 1);
    SceneObject* other = Box();
    EXPECT_NE(other, box) << "not handed to another caller";
    ObjectPool::Recycle(other);

    Step(1, 0.31);
    Dialog::Hide(DialogState::CANCEL);
    Step(1, 0.21);
    EXPECT_EQ(notes, (std::vector<std::string>{"first 2", "second 1"}));
    EXPECT_TRUE(Parked(box));
    EXPECT_EQ(ui()->modalNum, 0);
}

TEST_F(DialogTest, TheModalCountFollowsModalAndNonModalDialogs) {
    ui()->ShowModal(true);  // the scripts' own request
    Step(1, 0.31);
    EXPECT_EQ(MaskAlpha(), 0.5f);
    SceneObject* a = Box();
    Dialog::Show(a, false, nullptr);
    EXPECT_EQ(ui()->modalNum, 0) << "a non-modal dialog lowers the count";
    EXPECT_TRUE(ui()->isModalHideAnim);
    Step(1, 0.15);
    EXPECT_NEAR(MaskAlpha(), 0.5f * (1 - std::sin(3.14159265f / 4)), 1e-4);
    Step(1, 0.16);
    EXPECT_FALSE(MaskShown());

    Dialog::Hide();
    Step(1, 0.21);
    EXPECT_EQ(ui()->modalNum, 0) << "never below 0";

    // A modal dialog holds the mask from its show to its removal.
    SceneObject* b = Box();
    Dialog::Show(b);
    EXPECT_TRUE(MaskShown());
    Step(1, 0.15);
    EXPECT_NEAR(MaskAlpha(), 0.5f * std::sin(3.14159265f / 4), 1e-4);
    Step(1, 0.16);
    Dialog::Hide();
    Step(1, 0.21);
    EXPECT_EQ(ui()->modalNum, 0);
    Step(1, 0.31);
    EXPECT_FALSE(MaskShown());
}

TEST_F(DialogTest, EachAnimationKindOpensAndCloses) {
    struct Case {
        UIDialogView::ShowAnimType kind;
        double dt;    // one frame, halfway through each animation
        float openX;  // local x and scale halfway through the opening
        float openScale;
        float closeX;
    };
    const float halfway = std::sin(3.14159265f / 4);
    const std::vector<Case> cases = {
        // Slides in from half the canvas's width and out to it again.
        {UIDialogView::ShowAnimType::positionAnim, 0.25, 640 * (1 - halfway), 1, 640 * halfway},
        // Without animation the next frame step ends the opening and the closing.
        {UIDialogView::ShowAnimType::none, 0.25, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        notes.clear();
        SceneObject* o = Box();
        View(o)->animType = c.kind;
        int showed = 0;
        Dialog::Show(o, true, Note("x"), [&](UIDialogView*) { ++showed; });
        Step(1, c.dt);
        EXPECT_NEAR(o->transform()->localPosition.x, c.openX, 1e-3);
        EXPECT_EQ(Scale(o), c.openScale);
        EXPECT_EQ(showed, c.kind == UIDialogView::ShowAnimType::none ? 1 : 0);
        Step(1, c.dt);
        EXPECT_EQ(showed, 1);
        EXPECT_EQ(o->transform()->localPosition.x, 0);
        Dialog::Hide(DialogState::CANCEL);
        Step(1, c.dt);
        if (c.kind != UIDialogView::ShowAnimType::none) {
            EXPECT_NEAR(o->transform()->localPosition.x, c.closeX, 1e-3);
            Step(1, c.dt);
        }
        EXPECT_EQ(notes, (std::vector<std::string>{"x 1"}));
        EXPECT_FALSE(Dialog::isShow());
        EXPECT_EQ(ui()->modalNum, 0);
        Step(1, 0.31);
    }
}

TEST_F(DialogTest, TheFourArgumentBoxSwitchesEachButtonByTheOtherFlag) {
    struct Case {
        bool showCancel, showClose;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        Dialog::ShowMessage("m", nullptr, c.showCancel, c.showClose);
        SceneObject* box = Dialog::nextDialog() ? Dialog::nextDialog()->sceneObject()
                                                : Dialog::targetDialog()->sceneObject();
        EXPECT_EQ(box->transform()->Find("ButtonClose")->sceneObject()->activeSelf(), c.showCancel);
        EXPECT_EQ(box->transform()->Find("btn/ButtonCancel")->sceneObject()->activeSelf(), c.showClose);
        Step(1, 0.31);
        Dialog::Hide();
        Step(1, 0.21);
    }
    // The short form leaves them as the box's last use left them.
    Dialog::ShowMessage("again");
    SceneObject* box = Dialog::targetDialog()->sceneObject();
    EXPECT_FALSE(box->transform()->Find("ButtonClose")->sceneObject()->activeSelf());
}

TEST_F(DialogTest, ButtonsWiredToTheServiceCloseTheShownDialog) {
    BundleOf("wired.u3d", {{"Box", engine::AssetKind::Template, R"({"name": "Box", "layer": 5,
        "transform": {"type": "Engine.RectTransform"},
        "children": [{"name": "No", "layer": 5, "transform": {"type": "Engine.RectTransform"},
            "components": [{"type": "Engine.Image"}, {"type": "Engine.Button", "fields": {"onClick": [
                {"class": "UI.Dialog", "method": "Hide", "int": 1}]}}]},
          {"name": "Ok", "layer": 5, "transform": {"type": "Engine.RectTransform"},
            "components": [{"type": "Engine.Image"}, {"type": "Engine.Button", "fields": {"onClick": [
                {"class": "UI.Dialog", "method": "Hide"}]}}]}]})"}});
    for (const char* button : {"No", "Ok"}) {
        SceneObject* box = ObjectPool::Spawn("wired.u3d", "Box");
        ASSERT_TRUE(box);
        Dialog::Show(box, true, Note(button));
        Step(1, 0.31);
        box->transform()->Find(button)->sceneObject()->GetComponent<engine::Button>()->Press();
        Step(1, 0.21);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"No 1", "Ok 0"}));
}

TEST_F(DialogTest, NothingMovesWhileTheClockStands) {
    SceneObject* a = Box();
    Dialog::Show(a);
    Step(1, 0.075);
    const float at = Scale(a);
    engine::Time::SetTimeScale(0);
    Step(30, 0.1);
    EXPECT_EQ(Scale(a), at);
    Dialog::Hide(DialogState::CANCEL, Note("a"));
    Step(30, 0.1);
    EXPECT_TRUE(notes.empty());
    engine::Time::SetTimeScale(1);
    Step(1, 0.21);
    EXPECT_EQ(notes, (std::vector<std::string>{"a 1"}));

    Dialog::Show(nullptr, true, Note("null"));
    EXPECT_FALSE(Dialog::isShow());
    EXPECT_EQ(notes.size(), 1u);
}

}  // namespace
