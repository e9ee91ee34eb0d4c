#pragma once
// A vertical list in a scroll view that holds many rows of different heights and keeps views only
// for the rows that cross the viewport. The list's own rectangle is the scroll view's content; rows
// are laid out downwards from its top edge, P is its anchored y (how far it is scrolled up) and H
// the height of the scroll view's own rectangle.
//
// Each added row is measured by filling the row prototype for it off-screen (an add routine, one at
// a time in request order, waiting a frame while the filled prototype has no height); the frame
// step hands the rows in view a view from the pool (a clone of the prototype while the pool holds
// fewer than two), fills it through its own registration, re-measures it during its first passes and
// re-places the rows below a re-measured one; rows that leave the view give their views back. By
// default the list keeps its end in view after adds and after the first row is dropped, as a log
// whose newest lines stay visible does.
//
// An add cut off because the list's object went inactive is not lost: every add still pending then
// is replayed when the list becomes active again, as adds requested while it was inactive are.
#include <cstdint>
#include <vector>

#include "foundation/SmallList.h"
#include "platform/engine/Component.h"
#include "ui/CustomVerticalScrollItem.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace jex {

class CustomVerticalScroll : public engine::Component {
    JEX_COMPONENT(CustomVerticalScroll)
  public:
    struct ItemSizePair {
        float size = 0;
        engine::Ref<CustomVerticalScrollItem> item;  // the view showing the row, or null
    };

    // Set on the template; inactive except while measuring.
    engine::Ref<CustomVerticalScrollItem> itemPrototype;
    bool forceKeepBottom = true;
    // Added to each height measured when a row is added.
    float grid = 0;
    SmallList<ItemSizePair> itemSizeList;
    // Parked views, the last parked at the back.
    std::vector<engine::Ref<CustomVerticalScrollItem>> poolObjStack;
    bool m_isDestroy = false;
    std::int32_t totalCellCount = 0;
    bool m_isAddItem = false;
    std::int32_t realTotalCellCount = 0;
    std::int32_t addItemCount = 0;
    bool m_rebuildPosition = false;

    void AddLastItem();
    void RemoveItemAt(std::int32_t index);
    void RemoveFirstItem();
    void Clear();
    // Scrolls so that the row at index ends at the viewport's bottom (all rows for an index outside).
    void SetVerticalPosition(std::int32_t index);
    void KeepBottom();

    engine::RectTransform* rectTransform();
    // The nearest scroll view on the list's object or above, set to scroll the list vertically.
    engine::ScrollRect* scrollRect();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    engine::Routine AddItemRoutine();
    CustomVerticalScrollItem* TakeView();
    void ParkView(CustomVerticalScrollItem* view);
    void ParkAllViews();
    // The sum of the heights of rows 0 .. last.
    float SumHeights(std::int32_t last) const;
    float ViewHeight();
    float ScrollPosition();
    void SetContentHeight(float h);
    void SetScrollPosition(float p);
    void EndMeasuring();

    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<engine::ScrollRect> m_scrollRect;
    // Counts changes of the rows, so a frame step notices a script callback that changed them.
    std::uint64_t changes_ = 0;
};

}  // namespace jex
