/*
 * Fills a row view and decides how often it is laid out. UpdateItem runs the registered callback
 * when the index changes, then spends one measuring pass if any is left; Reset makes both happen
 * afresh when a view changes hands.
 */
#include "ui/CustomVerticalScrollItem.h"

#include "platform/engine/LayoutRebuilder.h"
#include "platform/engine/RectTransform.h"

namespace jex {

namespace {
void ItemFields(engine::ComponentType& t) {
    t.Field("mDefaultUpdateCount", &CustomVerticalScrollItem::mDefaultUpdateCount);
}
}  // namespace

JEX_DEFINE_COMPONENT(CustomVerticalScrollItem, engine::Component, "CustomVerticalScrollItem", &ItemFields)

engine::RectTransform* CustomVerticalScrollItem::rectTransform() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

// Does not refill a view that already shows a row: the new callback runs at the next index change
// or after Reset.
void CustomVerticalScrollItem::RegisterLua(std::any target, UpdateCallback fn) {
    m_target = std::move(target);
    m_updateCallback = std::move(fn);
}

void CustomVerticalScrollItem::Reset() {
    m_index = -1;
    m_updateCount = mDefaultUpdateCount;
}

float CustomVerticalScrollItem::GetSize() const {
    engine::RectTransform* rt = rectTransform();
    return rt ? rt->size().y : 0;
}

void CustomVerticalScrollItem::SetPosition(engine::Vector2 pos) {
    if (engine::RectTransform* rt = rectTransform()) rt->setAnchoredPosition(pos);
}

bool CustomVerticalScrollItem::UpdateItem(std::int32_t index) {
    if (index != m_index) {
        // Stored before the callback runs, so a nested call for the same row does not fill it
        // again.
        m_index = index;
        if (m_updateCallback) {
            engine::Ref<CustomVerticalScrollItem> self(this);
            auto fn = m_updateCallback;  // the callback may register another one
            fn(m_target, index);
            if (!self) return false;
        }
    }
    // With mDefaultUpdateCount 2, the first two calls after Reset give true and the third gives
    // false.
    if (m_updateCount <= 0) return false;
    --m_updateCount;
    if (engine::RectTransform* rt = rectTransform())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    return true;
}

void CustomVerticalScrollItem::OnDestroy() {
    m_target.reset();
    m_updateCallback = nullptr;
}

}  // namespace jex
