/*
 * Runs the list on two counts: realTotalCellCount is the number of rows requested and
 * totalCellCount the number measured and listed. AddLastItem raises the first at once, and
 * AddItemRoutine raises the second when the row's height is known. OnFrame lays rows out only
 * while the two agree and nothing is being measured, so code that drops an add must lower the
 * requested count or take the add up again later. Removals park all views and leave it to OnFrame
 * to hand them out again. Changes to the rows also raise changes_, which lets OnFrame notice that
 * a script's fill altered them.
 */
#include "ui/CustomVerticalScroll.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"

namespace jex {

namespace {
void ScrollFields(engine::ComponentType& t) {
    t.Reference("itemPrototype", &CustomVerticalScroll::itemPrototype)
        .Field("forceKeepBottom", &CustomVerticalScroll::forceKeepBottom)
        .Field("grid", &CustomVerticalScroll::grid);
}
}  // namespace

JEX_DEFINE_COMPONENT(CustomVerticalScroll, engine::Component, "CustomVerticalScroll", &ScrollFields)

engine::RectTransform* CustomVerticalScroll::rectTransform() {
    if (!m_rectTransform) m_rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    return m_rectTransform.get();
}

// Applies the vertical-only setup and the content on each call, so a scroll view looked up anew
// after the cached one is gone is set up as well.
engine::ScrollRect* CustomVerticalScroll::scrollRect() {
    if (!m_scrollRect) m_scrollRect = sceneObject()->GetComponentInParent<engine::ScrollRect>();
    engine::ScrollRect* s = m_scrollRect.get();
    if (s) {
        s->horizontal = false;
        s->vertical = true;
        s->content = rectTransform();
    }
    return s;
}

float CustomVerticalScroll::ViewHeight() {
    engine::ScrollRect* s = scrollRect();
    auto* own = s ? dynamic_cast<engine::RectTransform*>(s->transform()) : nullptr;
    return own ? own->size().y : 0;
}

float CustomVerticalScroll::ScrollPosition() {
    engine::RectTransform* rt = rectTransform();
    return rt ? rt->anchoredPosition().y : 0;
}

void CustomVerticalScroll::SetScrollPosition(float p) {
    if (engine::RectTransform* rt = rectTransform()) rt->setAnchoredPosition({0, p});
}

void CustomVerticalScroll::SetContentHeight(float h) {
    if (engine::RectTransform* rt = rectTransform()) rt->SetSizeWithCurrentAnchors(1, h);
}

// Stops at the end of the list and gives 0 for last = -1, so callers can pass Count() - 1 for an
// empty list.
float CustomVerticalScroll::SumHeights(std::int32_t last) const {
    float sum = 0;
    for (std::int32_t i = 0; i <= last && i < itemSizeList.Count(); ++i) sum += itemSizeList[i].size;
    return sum;
}

void CustomVerticalScroll::OnCreate() {
    if (CustomVerticalScrollItem* proto = itemPrototype.get()) proto->sceneObject()->SetActive(false);
}

void CustomVerticalScroll::OnEnable() {
    std::int32_t pending = addItemCount;
    // Zeroed before the routines start, since OnDisable writes this count again if the list is
    // switched off during the loop.
    addItemCount = 0;
    engine::Ref<CustomVerticalScroll> self(this);
    for (std::int32_t i = 0; i < pending && self && isLive(); ++i) StartRoutine(AddItemRoutine(), "AddItem");
}

void CustomVerticalScroll::OnDisable() {
    if (m_isDestroy) return;
    // Deactivation stops the add routines; what they had not listed yet is added again on the
    // next activation instead of holding the list in its measuring state for good.
    StopAllRoutines();
    // A stopped routine can no longer clear m_isAddItem itself; left true, it would hold up
    // OnFrame and each later add.
    EndMeasuring();
    // With five rows requested and three listed, two are left for OnEnable to replay.
    addItemCount = std::max(0, realTotalCellCount - totalCellCount);
}

void CustomVerticalScroll::OnDestroy() {
    m_isDestroy = true;
    StopAllRoutines();
    m_isAddItem = false;
}

void CustomVerticalScroll::EndMeasuring() {
    if (!m_isAddItem) return;
    m_isAddItem = false;
    if (CustomVerticalScrollItem* proto = itemPrototype.get()) proto->sceneObject()->SetActive(false);
}

void CustomVerticalScroll::AddLastItem() {
    ++realTotalCellCount;
    if (sceneObject()->activeInHierarchy())
        StartRoutine(AddItemRoutine(), "AddItem");
    else
        ++addItemCount;
}

engine::Routine CustomVerticalScroll::AddItemRoutine() {
    while (m_isAddItem) co_await engine::NextFrame();
    engine::Ref<CustomVerticalScrollItem> proto = itemPrototype;
    if (!proto) {
        // Nothing to measure with: the row cannot be listed, and waiting for it would stop the list.
        --realTotalCellCount;
        engine::Log::Error("CustomVerticalScroll " + sceneObject()->name() +
                           ": no item prototype, the row is dropped");
        co_return;
    }
    m_isAddItem = true;
    proto->sceneObject()->SetActive(true);
    proto->SetPosition({0, -1000});
    // A new row is always filled: after a removal or Clear the prototype may still show a row of
    // the same index with other content.
    proto->m_index = -1;
    // The new row's index equals the number of rows listed: with rows 0 to 2 present, the
    // prototype is filled as row 3. The fill runs script code, which may destroy the prototype,
    // hence the test on the next line.
    proto->UpdateItem(totalCellCount);
    float height = proto ? proto->GetSize() + grid : 0;
    while (height <= 0) {
        co_await engine::NextFrame();
        if (!proto) break;
        height = proto->GetSize();
    }
    if (!proto) {
        --realTotalCellCount;
        // Released on this path too, or the other add routines would wait for their turn forever.
        m_isAddItem = false;
        co_return;
    }
    itemSizeList.Add({height, nullptr});
    ++changes_;
    SetContentHeight(SumHeights(itemSizeList.Count() - 1));
    proto->sceneObject()->SetActive(false);
    ++totalCellCount;
    m_isAddItem = false;
    if (forceKeepBottom) {
        float h = SumHeights(itemSizeList.Count() - 1);
        SetScrollPosition(std::max(0.0f, h - ViewHeight()));
    }
}

// Reuses a parked view only while at least two live ones are there, so taking one leaves another
// parked; references to destroyed views are dropped first so that they do not count. The Reset
// makes the next UpdateItem fill the view even for the row index it showed last.
CustomVerticalScrollItem* CustomVerticalScroll::TakeView() {
    if (m_isDestroy) return nullptr;
    std::erase_if(poolObjStack, [](const engine::Ref<CustomVerticalScrollItem>& v) { return !v; });
    CustomVerticalScrollItem* view = nullptr;
    if (poolObjStack.size() >= 2) {
        view = poolObjStack.back().get();
        poolObjStack.pop_back();
    } else {
        CustomVerticalScrollItem* proto = itemPrototype.get();
        if (!proto) return nullptr;
        auto* clone = static_cast<CustomVerticalScrollItem*>(engine::SceneObject::Instantiate(*proto));
        clone->transform()->SetParent(transform(), false);
        view = clone;
    }
    view->Reset();
    return view;
}

void CustomVerticalScroll::ParkView(CustomVerticalScrollItem* view) {
    if (!view) return;
    view->Reset();
    view->sceneObject()->SetActive(false);
    poolObjStack.emplace_back(view);
}

void CustomVerticalScroll::ParkAllViews() {
    for (auto& row : itemSizeList) {
        ParkView(row.item.get());
        row.item = nullptr;
    }
}

void CustomVerticalScroll::OnFrame() {
    if (m_isDestroy || m_isAddItem || totalCellCount != realTotalCellCount) return;
    m_rebuildPosition = false;
    const float H = ViewHeight();
    const float P = ScrollPosition();
    const std::uint64_t before = changes_;
    engine::Ref<CustomVerticalScroll> self(this);
    float top = 0;
    for (std::int32_t i = 0; i < itemSizeList.Count(); ++i) {
        float size = itemSizeList[i].size;
        // With H = 300 and P = 100, a row from 50 to 100 still gets a view, as the upper edge is
        // inclusive, while a row starting at 400 does not.
        if (top < H + P && top + size >= P) {
            if (!itemSizeList[i].item) {
                CustomVerticalScrollItem* taken = TakeView();
                itemSizeList[i].item = taken;
                if (taken) taken->sceneObject()->SetActive(true);
            }
            CustomVerticalScrollItem* view = itemSizeList[i].item.get();
            if (!view || view == itemPrototype.get()) break;
            bool measured = view->UpdateItem(i);
            // The script's fill may have changed the rows (or destroyed the list): the next frame
            // lays the new rows out.
            if (!self || changes_ != before || !view->alive()) return;
            if (measured) {
                size = itemSizeList[i].size = view->GetSize();
                m_rebuildPosition = true;
            }
            // Once a row has been re-measured, it and the rows in view after it are placed anew,
            // as their tops may have moved. With grid 10 and top 120, y becomes -125.
            if (m_rebuildPosition) view->SetPosition({0, -grid / 2 - top});
        } else if (CustomVerticalScrollItem* view = itemSizeList[i].item.get()) {
            ParkView(view);
            itemSizeList[i].item = nullptr;
        }
        top += size;
    }
    if (m_rebuildPosition) SetContentHeight(top);
}

void CustomVerticalScroll::RemoveItemAt(std::int32_t index) {
    if (index < 0 || index >= totalCellCount || index >= itemSizeList.Count()) return;
    --realTotalCellCount;
    // Rows after the removed one change their index, so no view may keep its old one; OnFrame
    // hands views out and fills them again.
    ParkAllViews();
    itemSizeList.RemoveAt(index);
    ++changes_;
    --totalCellCount;
    float h = SumHeights(itemSizeList.Count() - 1);
    SetContentHeight(h);
    // Scrolls back when the remaining rows end at or above the offset: with 400 left, an offset of
    // 450 and a viewport of 300, the offset becomes 100.
    if (h <= ScrollPosition()) SetScrollPosition(std::max(0.0f, h - ViewHeight()));
}

void CustomVerticalScroll::RemoveFirstItem() {
    if (totalCellCount <= 0 || itemSizeList.Count() == 0) return;
    ParkAllViews();
    float removed = itemSizeList.RemoveStart().size;
    ++changes_;
    --totalCellCount;
    --realTotalCellCount;
    float h = SumHeights(itemSizeList.Count() - 1);
    SetContentHeight(h);
    // Without forceKeepBottom the offset drops by the removed height, so the rows in view stay
    // put: 250 less a row of 80 gives 170.
    if (forceKeepBottom)
        SetScrollPosition(std::max(0.0f, h - ViewHeight()));
    else
        SetScrollPosition(std::max(0.0f, ScrollPosition() - removed));
}

void CustomVerticalScroll::Clear() {
    addItemCount = 0;
    // The routines stop before the counts are zeroed, or a waiting add would later put a row into
    // the emptied list.
    StopAllRoutines();
    EndMeasuring();
    ParkAllViews();
    SetContentHeight(0);
    if (engine::RectTransform* rt = rectTransform()) rt->setAnchoredPosition({0, 0});
    totalCellCount = realTotalCellCount = 0;
    itemSizeList.Clear();
    ++changes_;
}

void CustomVerticalScroll::SetVerticalPosition(std::int32_t index) {
    if (!sceneObject()->activeInHierarchy()) return;
    // With rows of 100 and a viewport of 300, index 4 sums to 500 and scrolls to 200; index 1 sums
    // to 200 and scrolls to 0.
    std::int32_t last = index < 0 || index >= itemSizeList.Count() ? itemSizeList.Count() - 1 : index;
    SetScrollPosition(std::max(0.0f, SumHeights(last) - ViewHeight()));
}

void CustomVerticalScroll::KeepBottom() {
    if (!sceneObject()->activeInHierarchy()) return;
    float h = SumHeights(itemSizeList.Count() - 1);
    SetContentHeight(h);
    SetScrollPosition(std::max(0.0f, h - ViewHeight()));
}

}  // namespace jex
