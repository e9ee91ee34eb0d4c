// Floating alerts and the waiting overlay with the sample's own templates, on stepped frames: the
// alert's three phases, a newer alert cutting the one on screen short, and one overlay whose text
// follows the last call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ObjectPool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "tests/ui/UIBaseFixture.h"
#include "ui/Dialog.h"

using engine::SceneObject;
using jex::ObjectPool;
using jex::UIAlertView;
using jex::UI::Dialog;

namespace {

const float kHalfway = std::sin(3.14159265f / 4);

class AlertTest : public jextest::UIBaseTest {
  protected:
    static std::string AlertText(UIAlertView* a) {
        return a->sceneObject()->GetComponentInChildren<engine::Text>()->text();
    }
    static float Alpha(UIAlertView* a) { return a->m_canvasGroup->alpha; }
    static float Rise(UIAlertView* a) { return a->m_textTransform->localPosition.y; }
    static bool Parked(SceneObject* o) {
        return o->transform()->parent() == ObjectPool::Instance()->transform();
    }
};

TEST_F(AlertTest, AnAlertRisesHoldsAndVanishesThenGoesBack) {
    Dialog::Alert("saved");
    UIAlertView* a = Dialog::currentAlert();
    ASSERT_TRUE(a);
    EXPECT_EQ(AlertText(a), "saved");
    EXPECT_EQ(a->transform()->parent(), ui()->AlertRoot());
    EXPECT_EQ(Alpha(a), 0);
    EXPECT_FLOAT_EQ(Rise(a), -7);

    // Frame length, then the phase, opacity and height of "bg" after it.
    struct Row {
        double dt;
        int phase;
        float alpha;
        float rise;
    };
    const std::vector<Row> rows = {
        {0.05, 0, kHalfway, -5 * (1.4f + (0.99f - 1.4f) * kHalfway)},
        {0.05, 1, 1, 0},  // the appear phase ends at its length
        {0.8, 1, 1, 0},   // the hold ends only past its length
        {0.01, 2, 1, 0},
        {0.1, 2, 1 - kHalfway, 5 * (1 + kHalfway)},
    };
    for (const Row& r : rows) {
        Step(1, r.dt);
        SCOPED_TRACE(engine::Time::time());
        EXPECT_EQ(a->mAnimState, r.phase);
        EXPECT_NEAR(Alpha(a), r.alpha, 1e-4);
        EXPECT_NEAR(Rise(a), r.rise, 1e-4);
    }
    Step(1, 0.1);
    EXPECT_FALSE(a->mIsAnim);
    EXPECT_EQ(Alpha(a), 0);
    EXPECT_EQ(Dialog::currentAlert(), nullptr);
    EXPECT_TRUE(Parked(a->sceneObject()));
}

TEST_F(AlertTest, ANewerAlertCutsTheOneOnScreenShortAndOnlyTheNewestWaitingOneShows) {
    Dialog::Alert("x");
    UIAlertView* x = Dialog::currentAlert();
    Step(1, 0.5);
    Dialog::Alert("y");
    EXPECT_EQ(Dialog::currentAlert(), x) << "x vanishes first";
    EXPECT_EQ(x->mAnimState, 2);
    Step(1, 0.19);
    EXPECT_EQ(Dialog::currentAlert(), x);
    Step(1, 0.02);
    UIAlertView* y = Dialog::currentAlert();
    ASSERT_TRUE(y);
    EXPECT_EQ(AlertText(y), "y");
    EXPECT_EQ(y->mAnimState, 0);
    int frames = 0;  // of 10 ms, while y is on screen: its full 1.1 s, and a frame a phase
    while (Dialog::currentAlert() == y && frames < 200) {
        Step(1, 0.01);
        ++frames;
    }
    EXPECT_GE(frames, 111);
    EXPECT_LE(frames, 114);

    // Three in one frame: x goes straight to its vanish phase at full opacity, then z; never y.
    std::vector<std::string> shown;
    Dialog::Alert("x");
    Dialog::Alert("y");
    Dialog::Alert("z");
    UIAlertView* first = Dialog::currentAlert();
    Step(1, 0.01);
    EXPECT_EQ(first->mAnimState, 2);
    EXPECT_NEAR(Alpha(first), 1 - std::sin(3.14159265f / 2 * 0.01f / 0.2f), 1e-4) << "from full opacity";
    for (int i = 0; i < 200 && Dialog::currentAlert(); ++i) {
        if (Dialog::currentAlert() != first &&
            (shown.empty() || shown.back() != AlertText(Dialog::currentAlert())))
            shown.push_back(AlertText(Dialog::currentAlert()));
        Step(1, 0.02);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"z"}));
}

TEST_F(AlertTest, AlertsStandStillWhileTheClockStands) {
    Dialog::Alert("x");
    UIAlertView* x = Dialog::currentAlert();
    Step(1, 0.05);
    engine::Time::SetTimeScale(0);
    Step(20, 0.1);
    EXPECT_EQ(x->mAnimState, 0);
    EXPECT_NEAR(Alpha(x), kHalfway, 1e-4);
}

TEST_F(AlertTest, OneWaitingOverlayShowsTheLastMessage) {
    Dialog::ShowWaiting("first");
    SceneObject* w = Dialog::waiting();
    ASSERT_TRUE(w);
    Dialog::ShowWaiting("second");
    EXPECT_EQ(Dialog::waiting(), w);
    EXPECT_EQ(ui()->WaitingRoot()->childCount(), 1);
    EXPECT_EQ(w->transform()->parent(), ui()->WaitingRoot());
    EXPECT_EQ(TextOf(w), "second");
    auto* rect = static_cast<engine::RectTransform*>(w->transform());
    EXPECT_EQ(rect->rect().width, ui()->size().x) << "stretched over the layer";
    EXPECT_EQ(rect->rect().height, ui()->size().y);
    Dialog::CloseWaiting();
    EXPECT_EQ(Dialog::waiting(), nullptr);
    EXPECT_TRUE(Parked(w));
    Dialog::CloseWaiting();
    Dialog::ShowWaiting();
    EXPECT_EQ(Dialog::waiting(), w) << "the parked overlay again";
    EXPECT_EQ(TextOf(w), "");
}

}  // namespace
