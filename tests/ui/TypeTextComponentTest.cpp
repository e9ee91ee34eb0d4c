// The typewriter text on stepped frames: what each step shows of rich-text markup, speed markers and
// their delays on the game clock, the end callback through SetText, SkipTypeText and the utility,
// typing cut off by a new text or by deactivation, and copies of a template.
#include "ui/TypeTextComponent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"
#include "ui/TypeTextComponentUtility.h"

using engine::SceneObject;
using engine::Text;
using jex::TypeTextComponent;
using jex::TypeTextComponentUtility;

namespace {

// Types short texts into one label while the test drives the clock by hand, then compares the
// label, the completion count and the timing with expected values. SetText shows the first step
// before it returns and Step brings the later ones, so the tests read the label between the two.
// The fixture's callback raises completed, which tells when a text has ended; the utility's test
// passes callbacks of its own and records their names instead. One typer serves all rows of a case
// table, so a row starts from what the row before left behind.
constexpr double kFrame = 1.0 / 64;
// A delay below one frame: every step of the typing takes one frame.
constexpr float kStepAFrame = 1e-4f;

class TypeTextTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        line = SceneObject::Create("Line");
        label = line->AddComponent<Text>();
        typer = line->AddComponent<TypeTextComponent>();
        typer->SetOnComplete([this] { ++completed; });
    }

    // The two are kept apart because the end can show more than the last step did: "hi[abcdef]"
    // gives the steps "h" and "hi", then ends as "hi[abcdef]".
    struct Typed {
        std::vector<std::string> steps;  // what each step showed
        std::string end;                 // what shows once the typing has ended
    };
    // Samples the label before each Step, so the first entry is what SetText itself showed. The
    // frame that fires the callback ends the loop without another sample, and its text goes to end
    // alone. A text that completes inside SetText would give no steps.
    Typed TypeOneStepAFrame(const std::string& text) {
        const int before = completed;
        typer->SetText(text, kStepAFrame);
        Typed t;
        // The limit of 1000 frames turns a callback that never comes into a failed comparison
        // instead of a hang.
        for (int guard = 0; completed == before && guard < 1000; ++guard) {
            t.steps.push_back(label->text());
            Step(1, kFrame);
        }
        t.end = label->text();
        return t;
    }

    SceneObject* line = nullptr;
    Text* label = nullptr;
    TypeTextComponent* typer = nullptr;
    // Not reset between the texts of a test, so a loop that waits for an end takes the value
    // before SetText and compares with that.
    int completed = 0;
};

// In "<b>hi</b>" the opening tag takes a step with nothing typed yet, the letters take one each,
// and the closing tag takes the fourth. That step looks like the third because the label already
// showed a closing tag supplied for the open one.
TEST_F(TypeTextTest, EachStepShowsTheTypedPartWithItsLastOpenedTagClosed) {
    struct Case {
        std::string text;
        std::vector<std::string> steps;
        std::string end;
    };
    const std::vector<Case> cases = {
        {"<b>hi</b>", {"<b></b>", "<b>h</b>", "<b>hi</b>", "<b>hi</b>"}, "<b>hi</b>"},
        {"<b>a", {"<b></b>", "<b>a</b>"}, "<b>a</b>"},
        {"<color=#ff0000ff>r</color>",
         {"<color=#ff0000ff></color>", "<color=#ff0000ff>r</color>", "<color=#ff0000ff>r</color>"},
         "<color=#ff0000ff>r</color>"},
        {"<size=20.5>x</size>",
         {"<size=20.5></size>", "<size=20.5>x</size>", "<size=20.5>x</size>"},
         "<size=20.5>x</size>"},
        // Of nested tags only the inner one is closed until the outer one's own closing tag.
        {"<b><i>x</i></b>",
         {"<b></b>", "<b><i></i>", "<b><i>x</i>", "<b><i>x</i>", "<b><i>x</i></b>"},
         "<b><i>x</i></b>"},
        // Markup that does not parse is typed as characters.
        {"<size=a>", {"<", "<s", "<si", "<siz", "<size", "<size=", "<size=a", "<size=a>"}, "<size=a>"},
        {"<color=#ff>",
         {"<", "<c", "<co", "<col", "<colo", "<color", "<color=", "<color=#", "<color=#f", "<color=#ff",
          "<color=#ff>"},
         "<color=#ff>"},
        {"a<quad name=star size=20>b",
         {"a", "a<quad name=star size=20>", "a<quad name=star size=20>b"},
         "a<quad name=star size=20>b"},
        {"<b>a<quad name=s>", {"<b></b>", "<b>a</b>", "<b>a<quad name=s>"}, "<b>a<quad name=s>"},
        {"a<quad name=s", {"a", "a<quad name=s"}, "a<quad name=s"},
        // An eight-character bracket group joins the next step; a shorter one is typed.
        {"[abcdef]x", {"[abcdef]x"}, "[abcdef]x"},
        {"[ab]", {"[", "[a", "[ab", "[ab]"}, "[ab]"},
        {"hi[abcdef]", {"h", "hi"}, "hi[abcdef]"},
        // A character is a whole UTF-8 sequence.
        {"你好", {"你", "你好"}, "你好"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Typed t = TypeOneStepAFrame(c.text);
        EXPECT_EQ(t.steps, c.steps);
        EXPECT_EQ(t.end, c.end);
        EXPECT_FALSE(typer->IsSkippable());
        // The stored text equals the input here because no row holds a speed marker; the next test
        // covers their removal.
        EXPECT_EQ(typer->_finalText, c.text);
    }
}

TEST_F(TypeTextTest, SpeedMarkersSetTheDelayOnTheGameClockAndAreNeverShown) {
    struct Case {
        std::string text;
        // The second argument of SetText. Passing 0 keeps the delay the typer already has, 0.05 in
        // the first row.
        float speed;
        std::string finalText;
        std::vector<std::string> shown;
        std::vector<double> gaps;  // seconds from each change of the text to the next, then to the end
        // What _defaultSpeed holds after SetText. Markers leave it alone: the last row keeps 0.5
        // although its letters wait 0.25 and 0.125.
        float defaultAfter;
    };
    // In the first row the marker stands before c, yet c still comes 0.05 after b; the 0.2 first
    // applies to the wait after c. A marker whose value is not a number gives 0.05, not the 0.3
    // passed in. One without a closing bracket drops the rest of the text and leaves the delay at
    // 0.1.
    const std::vector<Case> cases = {
        {"ab[speed=0.2]cd", 0, "abcd", {"a", "ab", "abc", "abcd"}, {0.05, 0.05, 0.2, 0.2}, 0.05f},
        {"a[speed=x]b", 0.3f, "ab", {"a", "ab"}, {0.3, 0.05}, 0.3f},
        {"a[speed=]b", 0.3f, "ab", {"a", "ab"}, {0.3, 0.05}, 0.3f},
        {"ab[speed=0.2", 0.1f, "ab", {"a", "ab"}, {0.1, 0.1}, 0.1f},
        {"[speed=0.25]a[speed=0.125]b", 0.5f, "ab", {"a", "ab"}, {0.25, 0.125}, 0.5f},
    };
    // A change is noticed on the first step at or after it is due, so a gap can read up to one
    // step long. The margin of 1.5 steps covers that and rounding, and stays far below the
    // shortest gap of 0.05.
    constexpr double kSmall = 0.001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = completed;
        typer->SetText(c.text, c.speed);
        EXPECT_EQ(typer->_finalText, c.finalText);
        EXPECT_EQ(typer->_defaultSpeed, c.defaultAfter);
        // The first letter is on the label already, so the clock is read before any Step and the
        // first gap runs from SetText.
        std::vector<std::string> shown{label->text()};
        std::vector<double> at{engine::Time::time()};
        while (completed == before && engine::Time::time() - at.front() < 5) {
            Step(1, kSmall);
            if (label->text() != shown.back()) {
                shown.push_back(label->text());
                at.push_back(engine::Time::time());
            }
        }
        // The end need not change the text, so its time is added separately. Two shown texts thus
        // give three times and two gaps.
        at.push_back(engine::Time::time());
        EXPECT_EQ(shown, c.shown);
        // A wrong count must leave the test here, since the loop below indexes the times by the
        // number of gaps.
        ASSERT_EQ(at.size(), c.gaps.size() + 1);
        for (std::size_t i = 0; i < c.gaps.size(); ++i)
            EXPECT_NEAR(at[i + 1] - at[i], c.gaps[i], 1.5 * kSmall) << i;
        EXPECT_EQ(completed, before + 1);
    }
}

TEST_F(TypeTextTest, ATextThatNeedsNoWaitEndsInsideSetTextBeforeTheUtilityStoresTheNewCallback) {
    std::vector<std::string> calls;
    // The name is captured by value because the callback outlives this call; the list is captured
    // by reference so that all callbacks write to the same one.
    auto note = [&](std::string what) { return [&calls, what] { calls.push_back(what); }; };
    TypeTextComponentUtility::TypeText(label, "first", kStepAFrame, note("first"));
    // Each text ends inside SetText, which calls the callback stored for the text before.
    const std::vector<std::pair<std::string, std::string>> cases = {{"", "first"},
                                                                    {"[speed=0.1][abcdef]", "empty"}};
    // The order of the rows matters. The empty text calls "first" and then has "empty" stored; the
    // second row calls "empty" and leaves "markers" for the skip after the loop.
    for (const auto& [text, called] : cases) {
        SCOPED_TRACE(text);
        calls.clear();
        TypeTextComponentUtility::TypeText(label, text, 0.05f, note(text.empty() ? "empty" : "markers"));
        EXPECT_EQ(calls, std::vector<std::string>{called});
        EXPECT_TRUE(TypeTextComponentUtility::IsSkippable(label)) << "the ended routine's handle is stored";
        Step(3, kFrame);
        EXPECT_TRUE(TypeTextComponentUtility::IsSkippable(label));
    }
    EXPECT_EQ(label->text(), "[abcdef]");
    calls.clear();
    TypeTextComponentUtility::SkipTypeText(label);
    EXPECT_EQ(calls, std::vector<std::string>{"markers"});
    EXPECT_FALSE(TypeTextComponentUtility::IsSkippable(label));
    EXPECT_EQ(line->GetComponents<TypeTextComponent>().size(), 1u) << "the utility found the one there";
}

TEST_F(TypeTextTest, SkippingShowsTheWholeTextAndCallsBackWhetherOrNotTypingIsUnderWay) {
    typer->SkipTypeText();
    EXPECT_EQ(completed, 1) << "nothing typing: the callback all the same";
    EXPECT_EQ(label->text(), "");

    typer->SetText("ab[speed=0.5]<b>cd</b>", 0.1f);
    // Ten frames are about 0.156 s: b came at 0.1 and the next step is due at 0.2.
    Step(10, kFrame);
    ASSERT_EQ(label->text(), "ab");
    EXPECT_TRUE(typer->IsSkippable());
    typer->SkipTypeText();
    EXPECT_EQ(label->text(), "ab<b>cd</b>");
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(typer->IsSkippable());
    // 200 frames are just over 3 s, more than the remaining steps would take even at 0.5 s each,
    // so typing still under way would show up as a second callback.
    Step(200, kFrame);
    EXPECT_EQ(label->text(), "ab<b>cd</b>") << "the typing stopped";
    EXPECT_EQ(completed, 2);
}

TEST_F(TypeTextTest, ANewTextOrADeactivationCutsTypingOffWithoutTheCallback) {
    typer->SetText("abcdef", 0.1f);
    Step(10, kFrame);
    typer->SetText("xy", 0.1f);
    EXPECT_EQ(label->text(), "x") << "typed from the start";
    // 30 frames are about 0.47 s, enough for y at 0.1 and the end at 0.2.
    Step(30, kFrame);
    EXPECT_EQ(label->text(), "xy");
    EXPECT_EQ(completed, 1) << "only the second text's end";

    typer->SetText("abcdef", 0.1f);
    Step(10, kFrame);
    // No frame passes between the two calls, so the deactivation alone stops the routine, and
    // activating the object again does not resume it. The 100 frames after it, about 1.56 s, would
    // have been enough to finish the text.
    line->SetActive(false);
    line->SetActive(true);
    Step(100, kFrame);
    EXPECT_EQ(label->text(), "ab") << "the routine stopped with the object";
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(typer->IsSkippable()) << "and stays stored";
    typer->SkipTypeText();
    EXPECT_EQ(label->text(), "abcdef");
    EXPECT_EQ(completed, 2);
}

TEST_F(TypeTextTest, OnAnInactiveObjectTheWholeTextShowsAtOnceWithoutACallback) {
    // Typing is started first so that the text set on the inactive object has a stored routine to
    // clear.
    typer->SetText("abc", 0.1f);
    line->SetActive(false);
    typer->SetText("a[speed=1]b", 0.1f);
    EXPECT_EQ(label->text(), "ab");
    EXPECT_FALSE(typer->IsSkippable()) << "the cut typing is no longer stored";
    line->SetActive(true);
    Step(100, kFrame);
    EXPECT_EQ(label->text(), "ab");
    EXPECT_EQ(completed, 0);
}

TEST_F(TypeTextTest, TheLabelIsTheGivenElementOrTheObjectsOwnAndCopiesPointAtTheirOwn) {
    SceneObject* proto = SceneObject::CreatePrototype("Bubble");
    auto* protoText = SceneObject::Create("Say", proto->transform())->AddComponent<Text>();
    auto* protoTyper = proto->AddComponent<TypeTextComponent>();
    // The label refers to a child of the prototype, so the copy shows whether Instantiate
    // redirects the reference to the copy's own child. The changed delay shows that plain values
    // are carried over.
    protoTyper->label = protoText;
    protoTyper->_defaultSpeed = 0.25f;
    SceneObject* copy = SceneObject::Instantiate(*proto);
    auto* copied = copy->GetComponent<TypeTextComponent>();
    Text* copyText = copy->transform()->Find("Say")->sceneObject()->GetComponent<Text>();
    ASSERT_EQ(copied->label.get(), copyText);
    EXPECT_EQ(copied->_defaultSpeed, 0.25f);
    copied->SetText("hey", 0);
    EXPECT_EQ(copyText->text(), "h");
    EXPECT_EQ(protoText->text(), "");

    // Without a label, the object's own text element, taken at the first SetText.
    EXPECT_FALSE(typer->label);
    typer->SetText("yo", 0);
    EXPECT_EQ(typer->label.get(), label);

    SceneObject* bare = SceneObject::Create("Bare");
    auto* lost = bare->AddComponent<TypeTextComponent>();
    // With no label set and no Text on the object there is nothing to type into, and SetText
    // throws. The utility reports a null label with a different exception type.
    EXPECT_THROW(lost->SetText("x", 0), std::runtime_error);
    EXPECT_THROW(TypeTextComponentUtility::TypeText(nullptr, "x"), std::invalid_argument);
}

}  // namespace
