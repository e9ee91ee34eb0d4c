// The canvas fader on stepped frames: fades in and out on unscaled time (also at time scale 0), the
// canvas's hits off while a fade runs, fades that cut each other off, nested controllers with and
// without their own graphics, graphics that are off or destroyed, copies of a template, and scripts
// driving a fader from a class-style module.
#include "ui/CanvasController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/GraphicRaycaster.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/support/TestEngine.h"
#include "ui/Fadable.h"
#include "ui/UIBindings.h"

using engine::Color;
using engine::Graphic;
using engine::GraphicRaycaster;
using engine::Image;
using engine::SceneObject;
using engine::Text;
using jex::CanvasController;
using jex::Fadable;

namespace {

// Binary fractions, so that fade lengths in frames are exact.
constexpr double kFrame = 0.125;
constexpr float kLength = 0.5f;  // four frames

// With a null parent the object becomes a root. The RectTransform type has to be given at creation
// here, since every screen and graphic in these tests is laid out as UI.
SceneObject* UIObject(const std::string& name, SceneObject* parent) {
    return SceneObject::Create(name, parent ? parent->transform() : nullptr,
                               engine::RectTransform::StaticType());
}

// A screen built inactive, as a template is: a canvas with its hit-test component, a full image, a
// half-transparent text and a fader that is given when the screen goes live.
class CanvasControllerTest : public jextest::EngineTest {
  protected:
    // The screen is switched off before any component is added, so the fader's enabling step does
    // not run until a test activates the screen. By then both graphics exist with their colours
    // and DefaultSpeed is set; a fader added to a live screen would start on a half-built one.
    void SetUp() override {
        EngineTest::SetUp();
        Step(1, kFrame);  // the unscaled frame step that a fade started outside a frame uses
        screen = UIObject("Screen", nullptr);
        screen->SetActive(false);
        screen->AddComponent<engine::Canvas>();
        raycaster = screen->AddComponent<GraphicRaycaster>();
        image = UIObject("Image", screen)->AddComponent<Image>();
        image->setColor({1, 0, 0, 1});
        text = UIObject("Label", screen)->AddComponent<Text>();
        text->setColor({0, 0, 1, 0.5f});
        fader = screen->AddComponent<CanvasController>();
        // DefaultSpeed is a length in seconds, not a rate. At 0.5 s a frame of 0.125 s moves a
        // fade by 0.125 / 0.5 = a quarter, the step behind most alphas expected below.
        fader->DefaultSpeed = kLength;
    }
    // Samples after each step, so the first entry is the alpha one frame after the call and never
    // the one at the call. The step a fade takes when it starts therefore has to be checked
    // separately, before this runs.
    std::vector<float> AlphasAfterFrames(int n, const Graphic* g, double dt = kFrame) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            Step(1, dt);
            out.push_back(g->color().a);
        }
        return out;
    }
    // Keeps the list's order, so comparing the result checks the order in which the graphics were
    // collected as well as which ones they are.
    static std::vector<const Graphic*> Held(const CanvasController& c) {
        std::vector<const Graphic*> out;
        for (const Fadable& f : c.FadableComponents) out.push_back(f.EncapsulatedComponent.get());
        return out;
    }

    SceneObject* screen = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    CanvasController* fader = nullptr;
};

TEST_F(CanvasControllerTest, EnablingFadesInOnUnscaledTimeWithTheCanvasOffHitsUntilTheEnd) {
    engine::Time::SetTimeScale(0);
    // Runs one frame with the scale already at 0, so the game time read next is a settled value to
    // compare with at the end.
    Step(1, kFrame);
    const double gameTime = engine::Time::time();

    // Activation builds the list and starts the fade inside this call, so the checks that follow
    // need no further frame.
    screen->SetActive(true);
    EXPECT_TRUE(fader->Initialised);
    EXPECT_TRUE(fader->IsRaycaster);
    EXPECT_EQ(fader->CanvasRaycaster.get(), raycaster);
    EXPECT_EQ(Held(*fader), (std::vector<const Graphic*>{image, text}));
    // The start's own step went by the last frame's length: a quarter of the way at once.
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    // The text's own alpha is 0.5, and a quarter of that is 0.125: progress scales each graphic's
    // recorded alpha instead of setting one alpha for all.
    EXPECT_FLOAT_EQ(text->color().a, 0.125f);
    EXPECT_EQ(image->color().r, 1) << "only the alpha moves";
    EXPECT_FALSE(raycaster->enabled());

    // The starting step already took the first quarter, so alpha is whole after three frames. The
    // fourth still reads 1, and the hits are checked after it because the fade needs that extra
    // frame to finish.
    EXPECT_EQ(AlphasAfterFrames(4, image), (std::vector<float>{0.5f, 0.75f, 1, 1}));
    EXPECT_EQ(text->color(), (Color{0, 0, 1, 0.5f})) << "each graphic up to its own alpha";
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_EQ(engine::Time::time(), gameTime) << "the game's clock stood still all along";
}

// A fade-out finishes one frame after its alpha reaches 0: it then deactivates the object and
// restores the colours, so a later activation without a fade shows the screen whole. The two
// passes differ in who turns the hits on again, and the pass with AutoFade runs first on the fresh
// screen.
TEST_F(CanvasControllerTest, AFadeOutEndsInactiveAtFullColourAndGivesHitsBackOnlyWithoutAutoFade) {
    for (bool autoFade : {true, false}) {
        SCOPED_TRACE(autoFade ? "AutoFade" : "no AutoFade");
        // Set while the screen is inactive, because enabling is the moment at which AutoFade
        // decides whether a fade-in starts.
        fader->AutoFade = autoFade;
        screen->SetActive(true);
        if (!autoFade) raycaster->setEnabled(true);
        // Long enough for the fade-in of the AutoFade pass to end (four frames after activation),
        // so the fade-out starts from a screen at rest in both passes.
        Step(5, kFrame);
        ASSERT_TRUE(raycaster->enabled());

        fader->FadeOut();
        EXPECT_FLOAT_EQ(image->color().a, 0.75f);
        EXPECT_FALSE(raycaster->enabled());
        // The call itself took alpha from 1 to 0.75, so three more quarters reach 0 while the
        // object is still active.
        EXPECT_EQ(AlphasAfterFrames(3, image), (std::vector<float>{0.5f, 0.25f, 0}));
        EXPECT_FLOAT_EQ(text->color().a, 0);
        Step(1, kFrame);
        EXPECT_FALSE(screen->activeSelf());
        EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
        EXPECT_EQ(text->color(), (Color{0, 0, 1, 0.5f}));
        // With AutoFade the hits stay off, as the next enabling starts a fade-in that returns
        // them. Without it no such fade would follow, so the end of the fade-out has to turn them
        // on itself.
        EXPECT_EQ(raycaster->enabled(), !autoFade);

        if (autoFade) {
            // The fade-in of the next enabling gives the hits back at its end.
            screen->SetActive(true);
            EXPECT_FLOAT_EQ(image->color().a, 0.25f);
            Step(4, kFrame);
            EXPECT_TRUE(raycaster->enabled());
            // The next pass has to begin with an inactive screen, or its activation would change
            // nothing.
            screen->SetActive(false);
        }
    }
}

// A new fade starts from its own end of the range, not from the alpha the old one had reached.
// Alpha was 0.5 when the one-second fade-out began, yet its first step gives 1 - 0.125 = 0.875;
// the fade-in likewise begins again at 0.125 although the fade-out had come down to 0.625.
TEST_F(CanvasControllerTest, ANewFadeCutsTheRunningOneOffAndAFadeOutOfZeroEndsAtOnce) {
    screen->SetActive(true);
    Step(1, kFrame);
    ASSERT_FLOAT_EQ(image->color().a, 0.5f);
    fader->FadeOut(1);  // from fully opaque, an eighth a frame
    EXPECT_FLOAT_EQ(image->color().a, 0.875f);
    Step(2, kFrame);
    fader->FadeIn(1);  // from fully transparent
    EXPECT_FLOAT_EQ(image->color().a, 0.125f);
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);

    // A length of 0 completes within the call: the object is inactive and its colours are restored
    // before any frame runs.
    fader->FadeOut(0);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
    // Ten frames are 1.25 s, longer than either of the one-second fades, so a fade that had
    // survived being cut would have had time to change the colour or to end.
    Step(10, kFrame);
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1})) << "nothing of the cut fades runs on";
}

// Fades need an active object and are dropped, not queued, when there is none. FullAlpha and
// NoAlpha have no such condition: once the list is built they also work on the inactive screen.
TEST_F(CanvasControllerTest, FadesOnAnInactiveObjectDoNothingAndDeactivatingStopsOne) {
    fader->FadeIn();
    fader->FadeOut();
    EXPECT_FALSE(fader->Initialised) << "not even the list is built";
    EXPECT_EQ(image->color().a, 1);

    fader->AutoFade = false;
    screen->SetActive(true);
    EXPECT_EQ(image->color().a, 1) << "without AutoFade enabling fades nothing";
    EXPECT_TRUE(fader->Initialised) << "but the creation built the list";

    fader->FadeIn();
    Step(1, kFrame);
    screen->SetActive(false);
    // The fade stood at 0.25 after the call and 0.5 after one frame. Five further frames would
    // have completed it had deactivation merely hidden it.
    Step(5, kFrame);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f) << "the graphics keep the alpha of the stop";
    fader->FullAlpha();
    EXPECT_EQ(image->color().a, 1);
    // Just the alpha goes to 0. The red stays, so the graphic can be shown again without its
    // colour being looked up elsewhere.
    fader->NoAlpha();
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 0}));
}

TEST_F(CanvasControllerTest, AGraphicOffWhenAFadeStartsWaitsAtZeroAndGetsItsColourAtTheEnd) {
    for (bool hideObject : {true, false}) {
        SCOPED_TRACE(hideObject ? "inactive object" : "disabled graphic");
        screen->SetActive(false);
        // The rebuild is done while the text is still switched on, so it is certain to be in the
        // list at index 1, after the image. Switching it off afterwards tests what the start of a
        // fade does with a listed graphic.
        fader->Initialise(true);
        if (hideObject)
            text->sceneObject()->SetActive(false);
        else
            text->setEnabled(false);
        screen->SetActive(true);
        EXPECT_FALSE(fader->FadableComponents[1].Active);
        EXPECT_TRUE(fader->FadableComponents[0].Active);
        EXPECT_EQ(AlphasAfterFrames(3, text), (std::vector<float>{0, 0, 0}));
        // The frame that ends the fade gives the text its recorded colour, although none of the
        // steps before moved it. Without this a graphic switched on later would stay invisible.
        Step(1, kFrame);
        EXPECT_EQ(text->color(), (Color{0, 0, 1, 0.5f}));
        // Both switches are put back, whichever one this pass used, so that the next pass tests
        // its own case alone.
        text->sceneObject()->SetActive(true);
        text->setEnabled(true);
    }
}

// An exclusive nested controller keeps its graphics to itself, while a shared one leaves them in
// the outer list too. The nested fader has AutoFade off, so any movement of the inner image comes
// from the outer fade.
TEST_F(CanvasControllerTest, NestedControllersShareGraphicsUnlessExclusiveAndRebuildsPassDown) {
    SceneObject* panel = UIObject("Panel", screen);
    Image* inner = UIObject("Inner", panel)->AddComponent<Image>();
    auto* nested = panel->AddComponent<CanvasController>();
    nested->AutoFade = false;
    for (bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        screen->SetActive(false);
        nested->ExclusiveController = exclusive;
        // The first argument forces a rebuild of a list that already exists, and the second passes
        // the rebuild down to nested controllers. ExclusiveController has to be set before this
        // call, as it decides what the outer list collects.
        fader->Initialise(true, true);
        EXPECT_EQ(Held(*nested), std::vector<const Graphic*>{inner});
        if (exclusive)
            EXPECT_EQ(Held(*fader), (std::vector<const Graphic*>{image, text}));
        else
            EXPECT_EQ(Held(*fader), (std::vector<const Graphic*>{image, text, inner}));

        screen->SetActive(true);
        // On activation the outer fade takes a shared image to 0.25 at once, and an exclusive one
        // stays at 1.
        EXPECT_FLOAT_EQ(inner->color().a, exclusive ? 1 : 0.25f);
        Step(4, kFrame);
        EXPECT_EQ(inner->color().a, 1);
    }

    // A forced rebuild without TreeOverload leaves the nested list as it was, so a graphic added
    // under the exclusive one since then is the outer one's.
    Image* late = UIObject("Late", panel)->AddComponent<Image>();
    fader->Initialise(true);
    EXPECT_EQ(Held(*nested), std::vector<const Graphic*>{inner});
    EXPECT_EQ(Held(*fader), (std::vector<const Graphic*>{image, text, late}));
    fader->Initialise(true, true);
    EXPECT_EQ(Held(*nested), (std::vector<const Graphic*>{inner, late}));
    EXPECT_EQ(Held(*fader), (std::vector<const Graphic*>{image, text}));
    fader->Initialise();
    EXPECT_EQ(Held(*fader).size(), 2u) << "built once, kept until forced";
}

// The list is image, text, last, and a step walks it in that order. The dead text throws in the
// middle of the walk, so the image moves from 0.25 to 0.5 while the last one stays at 0.25. The
// exception ends the fade before the part that turns the hits on again.
TEST_F(CanvasControllerTest, AFadeReachingADestroyedGraphicStopsThereUntilTheListIsRebuilt) {
    Image* last = UIObject("Last", screen)->AddComponent<Image>();
    screen->SetActive(true);
    ASSERT_EQ(fader->FadableComponents.size(), 3u);
    engine::DestroyImmediate(text->sceneObject());
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f) << "the graphic before it moved on";
    EXPECT_FLOAT_EQ(last->color().a, 0.25f) << "the one after it kept its alpha";
    EXPECT_TRUE(Logged(engine::LogType::Error, "FadeInComponents ended with an exception"));
    Step(3, kFrame);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f) << "the fade has ended there";
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_EQ(fader->FadableComponents.size(), 3u) << "the dead entry stays";
    // A fade's first step runs inside the call, so here the exception reaches the caller instead
    // of being logged from a later frame.
    EXPECT_THROW(fader->FadeIn(), std::runtime_error);

    // A rebuild takes the colours as they are: whole ones first.
    image->setColor({1, 0, 0, 1});
    // The stopped fade left this one below full. Rebuilding at 0.25 would record 0.25 as its own
    // alpha, and the fade-in at the end could not bring it to 1.
    last->setColor(Color::white());
    fader->Initialise(true);
    EXPECT_EQ(Held(*fader), (std::vector<const Graphic*>{image, last}));
    fader->FadeIn();
    Step(4, kFrame);
    EXPECT_EQ(last->color().a, 1);
    EXPECT_TRUE(raycaster->enabled());
}

// Equality depends on the wrapped graphic being alive, so it is not reflexive: once the graphic is
// destroyed, a Fadable differs even from itself, and a search by equality cannot find a dead
// entry.
TEST_F(CanvasControllerTest, FadablesAreEqualWhenTheyWrapTheSameLiveGraphic) {
    const Fadable a(image), sameAsA(image), b(text);
    EXPECT_TRUE(a == sameAsA);
    EXPECT_FALSE(a != sameAsA);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == image);
    EXPECT_TRUE(image == a);
    EXPECT_TRUE(a != text);
    EXPECT_TRUE(text != a);
    EXPECT_FALSE(a == nullptr);
    EXPECT_EQ(a.Alpha, 1);
    EXPECT_FLOAT_EQ(b.Alpha, 0.5f);
    EXPECT_EQ(b.Object.get(), text->sceneObject());

    engine::DestroyImmediate(image);
    EXPECT_FALSE(a == sameAsA) << "a destroyed graphic equals nothing";
    EXPECT_FALSE(a == a);
    EXPECT_TRUE(a != a);
    // A copy that can be changed, still wrapping the dead graphic: both calls have to throw and
    // not pass over it silently.
    Fadable dead = a;
    EXPECT_THROW(dead.NoAlpha(), std::runtime_error);
    EXPECT_THROW(dead.SetActivity(), std::runtime_error);
}

// The settings are copied, but the list has to be built from the copy's own children. No frame is
// stepped here: the fade starts inside Instantiate, and with DefaultSpeed 1 its first step is
// 0.125 / 1 = 0.125. The template's image stays at 1, which shows that the fade did not reach back
// into it.
TEST_F(CanvasControllerTest, ACopyOfATemplateFadesItsOwnGraphicsWithTheTemplatesSettings) {
    SceneObject* proto = SceneObject::CreatePrototype("Panel", engine::RectTransform::StaticType());
    Image* protoImage = UIObject("Image", proto)->AddComponent<Image>();
    auto* protoFader = proto->AddComponent<CanvasController>();
    protoFader->DefaultSpeed = 1;
    protoFader->ExclusiveController = true;

    SceneObject* copy = SceneObject::Instantiate(*proto);
    auto* copied = copy->GetComponent<CanvasController>();
    EXPECT_EQ(copied->DefaultSpeed, 1);
    EXPECT_TRUE(copied->ExclusiveController);
    EXPECT_FALSE(copied->IsRaycaster);
    ASSERT_EQ(copied->FadableComponents.size(), 1u);
    Image* copyImage = copy->transform()->Find("Image")->sceneObject()->GetComponent<Image>();
    EXPECT_TRUE(copied->FadableComponents[0] == copyImage);
    EXPECT_FLOAT_EQ(copyImage->color().a, 0.125f) << "a fade of DefaultSpeed seconds";
    EXPECT_EQ(protoImage->color().a, 1);
    EXPECT_FALSE(protoFader->Initialised) << "a template never goes live";
}

class CanvasControllerLua : public jextest::LuaTest {
  protected:
    // The binders run before any script uses their types. AutoFade is off before the screen goes
    // live, so the tests start at alpha 1 with no fade running and move it only by their own
    // calls.
    void SetUp() override {
        LuaTest::SetUp();
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        UseModules();
        // A screen class as games write them: the fader behind the module's own methods.
        AddModule("game.ui.Screen", R"(
            local Screen = {}
            Screen.__index = Screen
            function Screen.new(fader) return setmetatable({ fader = fader }, Screen) end
            function Screen:close(seconds)
                if seconds then self.fader:FadeOut(seconds) else self.fader:FadeOut() end
            end
            function Screen:open()
                self.fader.AutoFade = false
                self.fader:Initialise(true, true)
                self.fader:FadeIn(0.25)
            end
            return Screen
        )");
        Step(1, kFrame);
        screen = UIObject("Screen", nullptr);
        screen->SetActive(false);
        image = UIObject("Image", screen)->AddComponent<Image>();
        fader = screen->AddComponent<CanvasController>();
        fader->AutoFade = false;
        screen->SetActive(true);
        jexlua::Push(lua->state(), fader);
        // Takes the pushed value off the Lua stack again, so the fixture leaves the stack
        // balanced.
        lua_setglobal(lua->state(), "fader");
    }
    SceneObject* screen = nullptr;
    Image* image = nullptr;
    CanvasController* fader = nullptr;
};

TEST_F(CanvasControllerLua, ScriptsFadeThroughTheRegisteredMembers) {
    // Formatted to two digits because 0.4 has no exact binary form. The 0.5 set next has one and
    // is compared as printed.
    EXPECT_EQ(Eval("('%.2f'):format(fader.DefaultSpeed), fader.AutoFade, fader.ExclusiveController"),
              "0.40,false,false");
    EXPECT_EQ(Eval(R"((function()
        fader.DefaultSpeed = 0.5
        fader.ExclusiveController = true
        fader:Initialise(); fader:Initialise(true); fader:SetActivity(); fader:NoAlpha()
        return fader.DefaultSpeed, fader.ExclusiveController
    end)())"),
              "0.5,true");
    EXPECT_EQ(image->color().a, 0);
    EXPECT_EQ(Eval("fader:FullAlpha()"), "");
    EXPECT_EQ(image->color().a, 1);

    EXPECT_EQ(Eval("require('game.ui.Screen').new(fader):open()"), "");
    // Screen:open asks for a quarter of a second, so the first step is 0.125 / 0.25 = half, taken
    // within the call.
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    Step(2, kFrame);
    EXPECT_EQ(image->color().a, 1);

    // In Lua 0 counts as true, so close(0) takes the branch that passes the seconds on, and the
    // fade ends within the call. Only a missing argument falls back to DefaultSpeed.
    EXPECT_EQ(Eval("require('game.ui.Screen').new(fader):close(0)"), "");
    EXPECT_FALSE(screen->activeSelf());
    screen->SetActive(true);
    EXPECT_EQ(Eval("require('game.ui.Screen').new(fader):close()"), "");
    Step(3, kFrame);
    EXPECT_TRUE(screen->activeSelf());
    Step(1, kFrame);
    EXPECT_FALSE(screen->activeSelf()) << "a fade-out of DefaultSpeed seconds";

    // The object is inactive by now, so a wrong argument type is an error even where the fade
    // itself would have done nothing.
    EXPECT_NE(ErrorOf("fader:FadeIn('slow')"), "no error");
    EXPECT_EQ(ErrorOf("fader:FadeOut(1)"), "no error") << "on an inactive object: nothing, quietly";
}

TEST_F(CanvasControllerLua, ADestroyedGraphicInTheListIsALuaErrorForTheScript) {
    engine::DestroyImmediate(image);
    EXPECT_NE(ErrorOf("fader:FullAlpha()").find("destroyed"), std::string::npos);
    // The destroyed image was the only graphic, so the forced rebuild leaves an empty list, and
    // FullAlpha accepts that without an error.
    EXPECT_EQ(ErrorOf("fader:Initialise(true); fader:FullAlpha()"), "no error");
}

}  // namespace
