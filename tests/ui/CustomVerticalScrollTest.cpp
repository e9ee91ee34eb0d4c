// The recycling vertical list: rows measured on the prototype when added and again when shown,
// placed downwards from the content's top, views only for the rows in view and recycled through
// the pool, removals and scrolling, adds deferred while inactive, and a game's class-style row
// module filling text rows that size themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FoundationBindings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ContentSizeFitter.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "ui/CustomVerticalScroll.h"
#include "ui/CustomVerticalScrollItem.h"
#include "ui/UIBindings.h"

using namespace engine;
using jex::CustomVerticalScroll;
using jex::CustomVerticalScrollItem;

namespace {

// The cast is unchecked, so this is right only for objects created with a RectTransform, as every
// object in these tests is.
RectTransform* Rt(SceneObject* o) {
    return static_cast<RectTransform*>(o->transform());
}
RectTransform* Rt(Component* c) {
    return static_cast<RectTransform*>(c->transform());
}

// The heights the "script" gives each row, and what it was asked to fill.
std::vector<float> g_heights;
// Entries read "object name:row index" in the order of the fills. The log is global because the
// prototype and the clones each have a RowScript of their own and all write to it.
std::vector<std::string> g_fills;

// Stands for a row's script: every view (the prototype and each clone) registers itself when it
// becomes live, and fills a row by taking that row's height.
class RowScript : public Component {
    JEX_COMPONENT(RowScript)
  protected:
    // Each instance registers a function that captures its own item, so a clone resizes itself and
    // not the prototype. It needs the item component to be on the object already, since the result
    // of the lookup is used without a check.
    void OnEnable() override {
        auto* item = sceneObject()->GetComponent<CustomVerticalScrollItem>();
        item->RegisterLua({}, [this, item](const std::any&, std::int32_t index) {
            g_fills.push_back(sceneObject()->name() + ":" + std::to_string(index));
            // A row past the end of g_heights gets height 0: with two heights given, index 2
            // yields 0.
            Rt(item)->sizeDelta.y = index < static_cast<int>(g_heights.size()) ? g_heights[index] : 0;
        });
    }
};
JEX_DEFINE_COMPONENT(RowScript, Component, "Test.RowScript", nullptr)

class ListTest : public jextest::EngineTest {
  protected:
    // The two globals outlive a test, so they are emptied here; leftovers would shift the heights
    // to the wrong rows.
    void SetUp() override {
        EngineTest::SetUp();
        g_heights.clear();
        g_fills.clear();
        Screen::SetSize(1280, 720);
    }

    // A scroll view of height viewport over a list hung from its top edge, with a row prototype.
    void Make(float viewport, bool withScript = true) {
        SceneObject* canvas = SceneObject::Create("Canvas", nullptr, RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        SceneObject* view = SceneObject::Create("Scroll", canvas->transform(), RectTransform::StaticType());
        Rt(view)->sizeDelta = {300, viewport};
        scroll = view->AddComponent<ScrollRect>();
        // Tests put the content at positions of their own choosing, and the scroll view must not
        // pull those back before the list has dealt with them.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        SceneObject* content = SceneObject::Create("List", view->transform(), RectTransform::StaticType());
        // With anchors and pivot on the top edge, an anchored y of 0 puts the list's top at the
        // viewport's top, and a positive y is the distance scrolled down. The position checks
        // below rely on this.
        Rt(content)->anchorMin = {0, 1};
        Rt(content)->anchorMax = {1, 1};
        Rt(content)->pivot = {0.5f, 1};
        Rt(content)->sizeDelta = {0, 0};
        Rt(content)->setAnchoredPosition({0, 0});
        SceneObject* row = SceneObject::Create("Row", content->transform(), RectTransform::StaticType());
        // Rows hang from the content's top in the same way, so their placements are 0 or negative
        // and grow more negative downwards.
        Rt(row)->anchorMin = {0, 1};
        Rt(row)->anchorMax = {1, 1};
        Rt(row)->pivot = {0.5f, 1};
        Rt(row)->sizeDelta = {0, 0};
        proto = row->AddComponent<CustomVerticalScrollItem>();
        // Added after the item because the script looks the item up as soon as it becomes live.
        if (withScript) row->AddComponent<RowScript>();
        // The list is added while its object is inactive, so that it already has its prototype
        // when it goes live.
        content->SetActive(false);
        list = content->AddComponent<CustomVerticalScroll>();
        list->itemPrototype = proto;
        content->SetActive(true);
    }
    float P() const { return Rt(list)->anchoredPosition().y; }
    float ContentHeight() const { return Rt(list)->size().y; }
    std::vector<float> Sizes() const {
        std::vector<float> out;
        for (auto& r : list->itemSizeList) out.push_back(r.size);
        return out;
    }
    // The views showing rows, by row: their y placement.
    std::vector<float> Placements() const {
        std::vector<float> out;
        // A row without a view is reported as 1. Rows are placed from 0 downwards, so 1 cannot be
        // mistaken for a placement.
        for (auto& r : list->itemSizeList) out.push_back(r.item ? Rt(r.item.get())->anchoredPosition().y : 1);
        return out;
    }
    void AddRows(std::vector<float> heights) {
        for (float h : heights) {
            // The height has to be there before the add, as an add on an active list fills and
            // measures the prototype within the call. The row index also has to match the position
            // in g_heights, so tests that remove rows replace the whole vector afterwards.
            g_heights.push_back(h);
            list->AddLastItem();
        }
    }

    ScrollRect* scroll = nullptr;
    CustomVerticalScroll* list = nullptr;
    CustomVerticalScrollItem* proto = nullptr;
};

// A measure on the prototype includes the gap (40 + 10 = 50), while the view's own measure does
// not, so the content shrinks from 180 to 150 once the rows are shown.
TEST_F(ListTest, RowsAreMeasuredWithTheGapWhenAddedAndAgainWithoutItWhenShown) {
    Make(300);
    list->grid = 10;
    list->forceKeepBottom = false;
    AddRows({40, 60, 50});
    EXPECT_EQ(Sizes(), (std::vector<float>{50, 70, 60})) << "each add measures at once";
    EXPECT_FLOAT_EQ(ContentHeight(), 180);
    EXPECT_FALSE(proto->sceneObject()->activeSelf()) << "the prototype is inactive between measures";
    Step();
    EXPECT_EQ(Sizes(), (std::vector<float>{40, 60, 50})) << "re-measured once shown";
    // Each row starts half the gap below the top plus the heights of the rows before it: 5, then 5
    // + 40 = 45, then 5 + 40 + 60 = 105.
    EXPECT_EQ(Placements(), (std::vector<float>{-5, -45, -105}));
    EXPECT_FLOAT_EQ(ContentHeight(), 150);
    EXPECT_EQ(scroll->content.get(), Rt(list)) << "the scroll view scrolls the list";
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_TRUE(scroll->vertical);

    // Each view gets one measuring pass per hand-out: later frames leave the rows alone.
    g_heights = {90, 90, 90};
    g_fills.clear();
    Step(2);
    EXPECT_EQ(Sizes(), (std::vector<float>{40, 60, 50}));
    EXPECT_TRUE(g_fills.empty()) << "a view is filled only when it is given another row";
}

// The furthest scroll position is the content height less the viewport, 400 - 300 = 100. Keeping
// the end in view is on by default, so the list gets there without being asked.
TEST_F(ListTest, TheListKeepsItsEndInViewAndScrollsToARowOrTheEnd) {
    Make(300);
    AddRows({100, 100, 100, 100});
    Step(4);
    EXPECT_FLOAT_EQ(P(), 100) << "four rows of 100 in a viewport of 300";
    list->SetVerticalPosition(0);
    EXPECT_FLOAT_EQ(P(), 0);
    // Three rows down would be 300, which is limited to the end at 100.
    list->SetVerticalPosition(3);
    EXPECT_FLOAT_EQ(P(), 100);
    list->SetVerticalPosition(-1);
    EXPECT_FLOAT_EQ(P(), 100) << "all rows";
    // Both coordinates are moved away from their expected values, so the next checks show that
    // KeepBottom sets x as well as y.
    Rt(list)->setAnchoredPosition({7, 20});
    list->KeepBottom();
    EXPECT_FLOAT_EQ(P(), 100);
    EXPECT_FLOAT_EQ(Rt(list)->anchoredPosition().x, 0) << "scrolling puts the content's x at 0";
    list->sceneObject()->SetActive(false);
    // On an active list this would scroll to 0, so the 100 found below shows that the call was
    // ignored.
    list->SetVerticalPosition(0);
    list->KeepBottom();
    EXPECT_FLOAT_EQ(P(), 100) << "ignored while inactive";
}

// After the removal the content is 300 high in a viewport of 100, so the end is at 200. Without
// keeping the end, the position drops by the removed row's height to hold the other rows still:
// 150 - 100 = 50, and 80 - 100 = -20, which is raised to 0. Keeping the end goes to 200 from
// wherever it was.
TEST_F(ListTest, RemovalsKeepTheRowsInPlaceOrTheEndInView) {
    struct Case {
        const char* name;
        bool keepBottom;
        float p;
        float after;
    };
    const Case cases[] = {
        {"without keeping the end, scrolled by 150", false, 150, 50},
        {"without keeping the end, scrolled by 80", false, 80, 0},
        {"keeping the end", true, 150, 200},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh engine, and the last SetUp is matched by the framework's own
        // TearDown. Make has to follow, because the pointers held by the fixture belong to the
        // scene that was just torn down.
        jextest::EngineTest::TearDown();
        SetUp();
        Make(100);
        AddRows({100, 100, 100, 100});
        Step(4);
        list->forceKeepBottom = c.keepBottom;
        // Set after the frames have run, so that nothing moves the content between here and the
        // removal.
        Rt(list)->setAnchoredPosition({0, c.p});
        list->RemoveFirstItem();
        EXPECT_FLOAT_EQ(P(), c.after) << c.name;
        EXPECT_EQ(list->totalCellCount, 3) << c.name;
        EXPECT_EQ(list->realTotalCellCount, 3) << c.name;
        EXPECT_FLOAT_EQ(ContentHeight(), 300) << c.name;
    }

    // These checks go on with the list of the last case. It has three rows, which makes 3 the
    // first index past the end.
    for (int bad : {-1, 3}) {
        list->RemoveItemAt(bad);
        EXPECT_EQ(Sizes().size(), 3u) << "out of range: " << bad;
    }
    // Two rows of 100 remain after the removal, so the end lies at 200 - 100 = 100 and the old 250
    // is far beyond it.
    Rt(list)->setAnchoredPosition({0, 250});
    list->RemoveItemAt(1);
    EXPECT_EQ(Sizes().size(), 2u);
    EXPECT_FLOAT_EQ(P(), 100) << "a position past the new end comes back to it";
    list->Clear();
    EXPECT_FLOAT_EQ(P(), 0);
    EXPECT_FLOAT_EQ(ContentHeight(), 0);
    // None of the three counts can be below 0 in a consistent list, so a sum of 0 stands for each
    // being 0.
    EXPECT_EQ(list->totalCellCount + list->realTotalCellCount + list->itemSizeList.Count(), 0);
    list->RemoveFirstItem();
    list->RemoveItemAt(0);
    EXPECT_EQ(list->totalCellCount, 0) << "removals from an empty list are ignored";
}

// A row has a view while it overlaps the viewport, and touching the edge is not enough. At
// position 0 the viewport covers 0 to 100 and row 1 starts at 100, so it has none; at 50 it covers
// 50 to 150 and both rows have one.
TEST_F(ListTest, OnlyRowsInViewHaveViewsAndParkedViewsAreReusedFromTwoOn) {
    Make(100);
    list->forceKeepBottom = false;
    AddRows({100, 100, 100, 100});
    auto views = [&] {
        std::vector<bool> out;
        for (auto& r : list->itemSizeList) out.push_back(static_cast<bool>(r.item));
        return out;
    };
    Step();
    EXPECT_EQ(views(), (std::vector<bool>{true, false, false, false}))
        << "row 1 begins at the viewport's end";
    Rt(list)->setAnchoredPosition({0, 50});
    Step();
    EXPECT_EQ(views(), (std::vector<bool>{true, true, false, false}));
    CustomVerticalScrollItem* a = list->itemSizeList[0].item.get();
    CustomVerticalScrollItem* b = list->itemSizeList[1].item.get();
    EXPECT_EQ(list->poolObjStack.size(), 0u);

    // Rows 0 and 1 park a and b; row 2 takes b, the last parked, and row 3, finding one parked
    // view, gets a new clone and leaves a in the pool.
    Rt(list)->setAnchoredPosition({0, 250});
    // The viewport now covers 250 to 350, which overlaps row 2 (200 to 300) and row 3 (300 to
    // 400), so both old views leave in the same frame in which two rows need one.
    Step();
    EXPECT_EQ(views(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(list->itemSizeList[2].item.get(), b);
    CustomVerticalScrollItem* c = list->itemSizeList[3].item.get();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    ASSERT_EQ(list->poolObjStack.size(), 1u);
    EXPECT_EQ(list->poolObjStack.back().get(), a);
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    // A parked view is marked with -1 so that it does not pass for the view of a row.
    EXPECT_EQ(a->m_index, -1);
    EXPECT_EQ(b->m_index, 2);
    EXPECT_EQ(g_fills.back(), c->sceneObject()->name() + ":3")
        << "each view fills through its own registration";
    int clones = 0;
    // Adds 1 for each child other than the prototype. Three clones for two visible rows are a, b
    // and c, with a waiting in the pool.
    for (Transform* t : list->transform()->children()) clones += t->sceneObject() != proto->sceneObject();
    EXPECT_EQ(clones, 3);
}

// Two totals are kept: realTotalCellCount goes up with the request, totalCellCount once the row is
// measured and listed. addItemCount holds the requests still to be replayed, so the totals agree
// again when nothing is waiting.
TEST_F(ListTest, AddsWhileInactiveWaitForTheNextActivationAndCutAddsAreReplayed) {
    Make(300);
    list->sceneObject()->SetActive(false);
    AddRows({10, 20, 30});
    Step(3);
    EXPECT_EQ(list->totalCellCount, 0);
    EXPECT_EQ(list->realTotalCellCount, 3);
    EXPECT_EQ(list->addItemCount, 3);
    list->sceneObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(Sizes(), (std::vector<float>{10, 20, 30})) << "measured and listed in request order";
    EXPECT_EQ(list->addItemCount, 0);

    // A prototype without height yet: deactivated while its add waits, the add comes back.
    g_heights.push_back(0);
    // With no height and no gap the measure is 0, so the add stays in progress, which m_isAddItem
    // shows.
    list->AddLastItem();
    EXPECT_TRUE(list->m_isAddItem);
    // Deactivating cuts the running add short. It has to go back into addItemCount, or the row
    // would be counted in realTotalCellCount and never listed.
    list->sceneObject()->SetActive(false);
    EXPECT_FALSE(list->m_isAddItem);
    EXPECT_EQ(list->addItemCount, 1);
    // Changed while inactive: the replayed add fills the prototype again and so picks up 40
    // instead of the earlier 0.
    g_heights.back() = 40;
    list->sceneObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(Sizes(), (std::vector<float>{10, 20, 30, 40}));
    // The cut add was counted when it was requested, so replaying it must not count it a second
    // time.
    EXPECT_EQ(list->totalCellCount, list->realTotalCellCount);
}

// What has to be above 0 is the measure with its gap. A row of height 0 with a gap of 10 measures
// 10 and is listed at once; with no gap it measures 0 and holds up the adds behind it.
TEST_F(ListTest, APrototypeWithoutHeightIsListedOnlyOnceItHasOne) {
    Make(300);
    list->grid = 10;
    AddRows({0});
    EXPECT_EQ(Sizes(), (std::vector<float>{10})) << "with a gap of 10 the row is listed at once";

    list->Clear();
    list->grid = 0;
    g_heights = {0, 25};
    list->AddLastItem();
    list->AddLastItem();
    Step(2);
    EXPECT_EQ(Sizes().size(), 0u) << "waits for a height; the next add waits behind it";
    EXPECT_TRUE(proto->sceneObject()->activeSelf()) << "kept active while it waits";
    EXPECT_TRUE(list->m_isAddItem);
    g_heights[0] = 15;
    // The fill for this row has already run, so the prototype's size must be changed directly for
    // the waiting add to see it. g_heights[0] is changed as well, because the row's view is filled
    // from it later and would otherwise go back to 0.
    Rt(proto)->sizeDelta.y = 15;  // laid out later, as a layout pass would
    // One frame is enough for both rows: listing the first lets the second add start, and that one
    // finds its height of 25 straight away.
    Step();
    EXPECT_EQ(Sizes(), (std::vector<float>{15, 25}))
        << "the first frame with a height lists it, and the next";
    EXPECT_FALSE(proto->sceneObject()->activeSelf());
}

// Indices repeat when rows are removed: after adding rows 0 and 1 and removing the first, the new
// row is number 1 again, the index the prototype was last filled with. Skipping the fill for an
// unchanged index would measure the old content.
TEST_F(ListTest, EveryNewRowIsFilledOnThePrototypeEvenAtAnIndexItShowedBefore) {
    Make(300);
    AddRows({30, 40});
    list->RemoveFirstItem();
    g_fills.clear();
    // Renumbered to match the list: the row of 40 is now row 0, and the new row 1 gets 70.
    g_heights = {40, 70};
    list->AddLastItem();
    EXPECT_EQ(g_fills, (std::vector<std::string>{"Row:1"}));
    EXPECT_EQ(Sizes(), (std::vector<float>{40, 70})) << "measured with the new row's content";
    list->Clear();
    g_fills.clear();
    // Clear starts the numbering again at 0, so this row is filled from the first height.
    list->AddLastItem();
    EXPECT_EQ(g_fills, (std::vector<std::string>{"Row:0"}));
}

// ---- from scripts ------------------------------------------------------------------------------

class ListLua : public jextest::LuaTest {
  protected:
    // The types are registered before the tests run any script, since the modules use
    // CustomVerticalScroll and Engine.Text as globals.
    void SetUp() override {
        LuaTest::SetUp();
        Screen::SetSize(1280, 720);
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jexlua::EngineUIBindList()) r(lua->state());
        for (auto r : jex::FoundationBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        UseModules();
    }
};

TEST_F(ListLua, AChatLogModuleFillsTextRowsThatSizeThemselves) {
    // The list from a template as a screen carries it: text rows that fit their height.
    jextest::WriteFile(root() / "package/resources/Prefabs/ChatLog.json", R"({"name": "ChatLog", "layer": 5,
        "transform": {"type": "Engine.RectTransform"},
        "components": [{"type": "Engine.Canvas"}],
        "children": [{"name": "Scroll", "transform": {"type": "Engine.RectTransform", "fields": {"sizeDelta": [120, 100]}},
          "components": [{"type": "Engine.ScrollRect", "fields": {"movementType": 0}}],
          "children": [{"name": "List", "transform": {"type": "Engine.RectTransform",
              "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]}},
            "components": [{"type": "CustomVerticalScroll",
                            "fields": {"grid": 4, "itemPrototype": {"path": "Scroll/List/Row", "type": "CustomVerticalScrollItem"}}}],
            "children": [{"name": "Row", "transform": {"type": "Engine.RectTransform",
                "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 10]}},
              "components": [{"type": "CustomVerticalScrollItem"},
                             {"type": "Engine.Text"},
                             {"type": "Engine.ContentSizeFitter", "fields": {"verticalFit": 2}}]}]}]}]})");
    // Raises an error for an entry marked bad, which lets a fill fail inside a second module,
    // called from the one that registered it.
    AddModule("game.chat.format", R"(
        local format = {}
        function format.line(entry)
            if entry.bad then error("no such speaker: " .. entry.who) end
            return entry.who .. ": " .. entry.text
        end
        return format
    )");
    // RegisterLua gets the object and the function separately, so the list calls fill as a method
    // with the row index. That index starts at 0 and Lua tables at 1, hence index + 1. say stores
    // the entry before it asks for the row, because the fill runs inside AddLastItem and reads the
    // entry at once.
    AddModule("game.chat.ChatLog", R"(
        local format = require "game.chat.format"
        local ChatLog = {}
        ChatLog.__index = ChatLog
        function ChatLog.new(ui)
            local self = setmetatable({ entries = {}, filled = {} }, ChatLog)
            local list = ui.transform:Find("Scroll/List")
            self.list = list.sceneObject:GetComponent(CustomVerticalScroll)
            local row = list:Find("Row").sceneObject:GetComponent(CustomVerticalScrollItem)
            row:RegisterLua(self, ChatLog.fill)
            self.row = row
            return self
        end
        function ChatLog:fill(index)
            self.filled[#self.filled + 1] = index
            self.row:Reset() -- a measuring pass for every row, not only the first
            local text = self.row.sceneObject:GetComponent(Engine.Text)
            text.text = format.line(self.entries[index + 1])
        end
        function ChatLog:say(who, text, bad)
            self.entries[#self.entries + 1] = { who = who, text = text, bad = bad }
            self.list:AddLastItem()
        end
        return ChatLog
    )");
    // log is left global so that the later Eval calls can reach it. The third line is the bad one:
    // its fill records the index and then fails before it sets the text, and the error is logged
    // without stopping this script.
    lua->DoString(R"(
        local ChatLog = require "game.chat.ChatLog"
        local proto = Engine.Resources.Load("Prefabs/ChatLog", Engine.SceneObject)
        log = ChatLog.new(Engine.SceneObject.Instantiate(proto))
        log:say("ann", "hi")
        log:say("bob", "a longer line that wraps over several lines of the row")
        log:say("cy", "?", true)
    )");
    auto* list = SceneObject::Find("ChatLog(Clone)/Scroll/List")->GetComponent<CustomVerticalScroll>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Eval("table.concat(log.filled, ' ')"), "0 1 2") << "each add measures at once";
    // The sizes are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(list->itemSizeList.Count(), 3);
    // The prototype's text as the fill left it, at the row's width, decides each height.
    auto* row = list->itemPrototype.get();
    auto* text = row->sceneObject()->GetComponent<Text>();
    text->setText("ann: hi");
    float one = text->preferredHeight();
    text->setText("bob: a longer line that wraps over several lines of the row");
    float many = text->preferredHeight();
    // Makes sure that the long text really wraps; otherwise the heights compared next could agree
    // without proving anything.
    EXPECT_GT(many, 2 * one);
    // No frame has run since the adds, so the sizes are still those measured on the prototype and
    // include the gap of 4.
    EXPECT_FLOAT_EQ(list->itemSizeList[0].size, one + 4);
    EXPECT_FLOAT_EQ(list->itemSizeList[1].size, many + 4);
    // The text of the second row was still on the prototype when the third was measured, so the
    // two rows have the same height.
    EXPECT_FLOAT_EQ(list->itemSizeList[2].size, many + 4) << "a failed fill leaves the last text";
    EXPECT_TRUE(Logged(LogType::Error, "no such speaker: cy"));
    EXPECT_TRUE(Logged(LogType::Error, "game.chat.format"));
    Step();
    EXPECT_EQ(Eval("IsNull(log.row), log.list.forceKeepBottom, log.list.grid"), "false,true,4.0");

    // Views carry no registration of their own: the script registers each without a target.
    lua->DoString(R"(
        seen = {}
        for i = 0, log.list.transform.childCount - 1 do
            local item = log.list.transform:GetChild(i).sceneObject:GetComponent(CustomVerticalScrollItem)
            if item ~= log.row then item:RegisterLua(nil, function(index) seen[#seen + 1] = index end) end
        end
        log.list:RemoveFirstItem()
    )");
    // Removing the first row renumbers the others, so this frame hands rows out again and runs the
    // functions just registered. With a nil target the index is their first argument, while
    // ChatLog.fill gets its object before it.
    Step();
    EXPECT_EQ(Eval("#seen > 0, log.row:GetSize() > 0"), "true,true");
    EXPECT_EQ(list->totalCellCount, 2);
}

}  // namespace
