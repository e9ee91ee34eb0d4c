// A game's scripts on the UI base: class-style modules that require each other show a dialog with a
// payload, a message box whose button a pointer press closes through the event system, the waiting
// overlay, alerts and a tooltip, on stepped frames with the sample's own templates.
#include <gtest/gtest.h>

#include <string>

#include "foundation/FoundationBindings.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/Text.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/ui/UIBaseFixture.h"
#include "ui/Dialog.h"
#include "ui/TooltipManager.h"
#include "ui/UIBindings.h"
#include "ui/UIDefaultTooltipView.h"

using engine::LogType;
using jex::UI::Dialog;

namespace {

// Loads a small set of Lua modules into a test state and drives them from C++ through one global,
// screens. Screens calls the dialog and tooltip services, and their callbacks write lines to a
// journal that its panels share. The test steps frames to let the pieces appear and close, then
// reads the journal back with Eval and looks at the native objects directly. The base SetUp must
// come first, because the bindings need its Lua state and the dialogs need its bundle and canvas.
class UIBaseLua : public jextest::UIBaseTestOf<jextest::LuaTest> {
  protected:
    void SetUp() override {
        UIBaseTestOf::SetUp();
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jexlua::EngineUIBindList()) r(lua->state());
        for (auto r : jex::FoundationBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        // All modules are added before the script at the end of SetUp runs, since requiring
        // Screens also pulls in Journal, Panel and names.
        UseModules();
        // table.pack records the argument count in n, so nil and false arguments keep their
        // places. Each is passed through tostring because table.concat rejects booleans:
        // add("answer", "CANCEL", false) becomes "answer CANCEL false".
        AddModule("game.ui.Journal", R"(
            local Journal = {}
            Journal.__index = Journal
            function Journal.new() return setmetatable({ lines = {} }, Journal) end
            function Journal:add(...)
                local parts = table.pack(...)
                for i = 1, parts.n do parts[i] = tostring(parts[i]) end
                self.lines[#self.lines + 1] = table.concat(parts, " ", 1, parts.n)
            end
            function Journal:text() return table.concat(self.lines, "; ") end
            return Journal
        )");
        // Looks a state's name up by its value and raises an error for an unknown one. strict
        // shifts the value by 100 to force that error: state 0 is looked up as 100 and fails with
        // "no state 100".
        AddModule("game.ui.names", R"(
            local names = {}
            function names.state(s)
                for k, v in pairs(DialogState) do if v == s then return k end end
                error("no state " .. tostring(s))
            end
            function names.strict(s) return names.state(s + 100) end
            return names
        )");
        // The callbacks are closures because the service passes them the view and not the panel.
        // The title goes in through SetData and is read back from view.Data on closing, so the
        // journal shows that the payload survived. The state is logged twice, as the argument and
        // as the view's own field, to show that both agree.
        AddModule("game.ui.Panel", R"(
            local names = require "game.ui.names"
            local Panel = {}
            Panel.__index = Panel
            function Panel.new(journal, title)
                local self = setmetatable({ journal = journal, title = title }, Panel)
                self.object = ObjectPool.Spawn("uibase.u3d", "messagebox")
                return self
            end
            function Panel:open()
                UI.Dialog.Show(self.object, true,
                    function(view, state) self:closed(view, state) end,
                    function(view) view:SetData({ title = self.title }) self.journal:add("showed", self.title) end)
            end
            function Panel:closed(view, state)
                self.journal:add("closed", view.Data.title, names.state(state), names.state(view.mState))
            end
            return Panel
        )");
        // The answer callback logs whether the view is nil, so the "false" in the expected lines
        // means that a view was passed. In broken the callback fails before it could log, so it
        // leaves no line in the journal.
        AddModule("game.ui.Screens", R"(
            local Journal = require "game.ui.Journal"
            local Panel = require "game.ui.Panel"
            local names = require "game.ui.names"
            local Screens = {}
            Screens.__index = Screens
            function Screens.new()
                return setmetatable({ journal = Journal.new() }, Screens)
            end
            function Screens:panel(title)
                self.current = Panel.new(self.journal, title)
                self.current:open()
            end
            function Screens:close(state)
                UI.Dialog.Hide(state, function(view, s) self.journal:add("hidden", names.state(s)) end)
            end
            function Screens:confirm(text)
                UI.Dialog.ShowMessage(text, function(view, state)
                    self.journal:add("answer", names.state(state), view == nil)
                end, true, true)
            end
            function Screens:broken(text)
                UI.Dialog.ShowMessage(text, function(view, state) names.strict(state) end)
            end
            function Screens:busy(text) UI.Dialog.ShowWaiting(text) end
            function Screens:done() UI.Dialog.CloseWaiting() end
            function Screens:toast(text) UI.Dialog.Alert(text) end
            function Screens:hint(text) TooltipManager.Show(text) end
            return Screens
        )");
        // screens is a global so that later chunks and Eval expressions, which run separately, can
        // reach the same object.
        lua->DoString(R"(screens = require("game.ui.Screens").new())");
    }

    // A tap on the middle of the shown box's child at path, through the event system.
    void Tap(const std::string& path) {
        engine::Transform* t = Dialog::targetDialog()->transform()->Find(path);
        // A failed assertion returns from Tap alone; the calling test goes on with the box still
        // open.
        ASSERT_TRUE(t) << path;
        engine::Vector2 at =
            engine::RectTransformUtility::WorldToScreenPoint(ui()->uiCamera(), t->position());
        engine::Input::SimulateTap(0, at);
        Step(2);
    }
};

TEST_F(UIBaseLua, ScriptsShowEachPieceAndAPressClosesABox) {
    // A dialog with a payload, closed by the script with a state.
    lua->DoString(R"(screens:panel("Shop"))");
    Step(1, 0.31);
    EXPECT_EQ(Eval("UI.Dialog.isShow, UIManager.Instance.DialogRoot.childCount"), "true,2");
    lua->DoString("screens:close(DialogState.CLOSE)");
    Step(1, 0.21);
    // The order is part of the check: the dialog's own closing callback runs before the one given
    // to Hide.
    EXPECT_EQ(Eval("screens.journal:text()"), "showed Shop; closed Shop CLOSE CLOSE; hidden CLOSE");

    // A message box: a press on its cancel button closes it with CANCEL.
    lua->DoString(R"(screens.journal.lines = {} screens:confirm("Quit?"))");
    // The text is in place as soon as ShowMessage returns, before any frame has been stepped.
    EXPECT_EQ(TextOf(Dialog::targetDialog()->sceneObject()), "Quit?");
    Step(1, 0.31);
    Tap("btn/ButtonCancel");
    Step(1, 0.21);
    EXPECT_EQ(Eval("screens.journal:text(), UI.Dialog.isShow"), "answer CANCEL false,false");
    lua->DoString(R"(screens:confirm("Again?"))");
    Step(1, 0.31);
    // This button answers CLOSE where the one under "btn" answers CANCEL, so the journal tells
    // which of them took the press.
    Tap("ButtonClose");
    Step(1, 0.21);
    EXPECT_EQ(Eval("screens.journal.lines[2]"), "answer CLOSE false");

    // A callback that fails deep in a helper is logged; the service goes on.
    lua->DoString(R"(screens:broken("Oops") screens:confirm("Next"))");
    Step(1, 0.21);
    EXPECT_TRUE(Logged(LogType::Error, "no state 100"));
    EXPECT_EQ(TextOf(Dialog::targetDialog()->sceneObject()), "Next");
    Step(1, 0.31);
    Tap("btn/ButtonCancel");
    Step(1, 0.21);
    // Index 3 follows from the lines so far: "Quit?" wrote the first, "Again?" the second, and the
    // failed callback none.
    EXPECT_EQ(Eval("screens.journal.lines[3]"), "answer CANCEL false");

    // The waiting overlay, an alert and a tooltip.
    lua->DoString(R"(screens:busy("Loading") screens:toast("Saved") screens:hint("Upgrade"))");
    ASSERT_TRUE(Dialog::waiting());
    EXPECT_EQ(TextOf(Dialog::waiting()), "Loading");
    ASSERT_TRUE(Dialog::currentAlert());
    EXPECT_EQ(Dialog::currentAlert()->m_text->text(), "Saved");
    Step(7, 0.05);
    // The cast gives null both for a missing tooltip and for another kind of view, so the
    // assertion below covers both before the text is read.
    auto* tip = dynamic_cast<jex::UIDefaultTooltipView*>(jex::TooltipManager::instance()->currentTooltip());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->m_tooltipText->text(), "Upgrade");
    lua->DoString("screens:done() TooltipManager.Hide()");
    // The waiting overlay is gone at once, without a frame; the alert and the tooltip are checked
    // after 30 frames of 0.05 s, 1.5 s in all.
    EXPECT_EQ(Dialog::waiting(), nullptr);
    Step(30, 0.05);
    EXPECT_EQ(Dialog::currentAlert(), nullptr);
    // tip is still used after Hide, which relies on the tooltip object being deactivated and not
    // destroyed.
    EXPECT_FALSE(tip->sceneObject()->activeSelf());

    // Scripts see these enum values as plain integers, the first two through tables nested in
    // UIDialogView and the last through a global table.
    EXPECT_EQ(
        Eval("UIDialogView.ShowAnimType.positionAnim, UIDialogView.VisibleType.HIDE, DialogState.CANCEL"),
        "2,2,1");
}

}  // namespace
