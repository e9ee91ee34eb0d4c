/*
 * Gathers what the UI layer offers the script host in two lists: the functions that register its
 * classes and enums with Lua, and the types of its components. Nothing is registered here; both
 * functions only hand over addresses for the caller to work through. The lists do not depend on
 * each other, so a new component that scripts should also reach needs an entry in both.
 */
#include "ui/UIBindings.h"

#include "ui/AutoResizeBoxCollider.h"
#include "ui/CanvasController.h"
#include "ui/CustomScrollRect.h"
#include "ui/CustomText.h"
#include "ui/CustomVerticalScroll.h"
#include "ui/CustomVerticalScrollItem.h"
#include "ui/DragEventListener.h"
#include "ui/DropEventListener.h"
#include "ui/EffectController.h"
#include "ui/EmojiText.h"
#include "ui/Empty4Raycast.h"
#include "ui/EventListener.h"
#include "ui/GuideHighlightMask.h"
#include "ui/ImagePlus.h"
#include "ui/JexTouchInput.h"
#include "ui/LocalizedCustomText.h"
#include "ui/LocalizedTextMesh.h"
#include "ui/LocalizedUIText.h"
#include "ui/RendererSortingExposed.h"
#include "ui/RichText.h"
#include "ui/SceneObjectVisible.h"
#include "ui/Shaker.h"
#include "ui/SpriteReference.h"
#include "ui/TooltipManager.h"
#include "ui/TypeTextComponent.h"
#include "ui/UIAlertView.h"
#include "ui/UIButton.h"
#include "ui/UIDefaultTooltipView.h"
#include "ui/UIDialogView.h"
#include "ui/UIManager.h"
#include "ui/UnitClickEffect.h"

namespace jex {

// The list is built on the first call, once even when threads race for it, and later calls return
// from that same list. Position matters, since entries run in sequence: UIButton, for example, is
// registered before the UIEffectType enum that its SetUIEffect takes.
jexlua::RegistrationList UIBindList() {
    static const jexlua::RegistrationList list = {
        &RegisterEase, &RegisterEffectController, &RegisterShaker, &RegisterUnitClickEffect,
        &RegisterSceneObjectVisible, &RegisterUIManager, &RegisterDialog, &RegisterUIDialogView,
        &RegisterUIAlertView, &RegisterTooltipManager, &RegisterCanvasController,
        // UI event listeners and touch input.
        &RegisterEventListener, &RegisterDragEventListener, &RegisterDropEventListener,
        &RegisterJexTouchInput, &RegisterJexTouchInputManager, &RegisterScreenArea,
        // The recycling vertical list.
        &RegisterCustomVerticalScroll, &RegisterCustomVerticalScrollItem,
        // Widgets and localised text.
        &RegisterCustomText, &RegisterCustomScrollRect, &RegisterGuideHighlightMask, &RegisterUIButton,
        &RegisterUIEffectType, &RegisterLocalization, &RegisterLocalizationImporter,
        // Emoji and link text.
        &RegisterEmojiText, &RegisterSpriteReference};
    return list;
}

// Unlike the registrations, this list is made anew on each call. The two need not match:
// TypeTextComponent and ImagePlus are listed here without a registration of their own above, while
// RegisterUIEffectType above adds an enum, which has no component type. UITooltipView stands ahead
// of UIDefaultTooltipView, which names it as its base.
engine::ComponentTypeList UIComponentTypes() {
    return {&EffectController::StaticType, &Shaker::StaticType, &UnitClickEffect::StaticType,
            &SceneObjectVisible::StaticType, &UIManager::StaticType, &UIDialogView::StaticType,
            &UIAlertView::StaticType, &TooltipManager::StaticType, &UITooltipView::StaticType,
            &UIDefaultTooltipView::StaticType, &CanvasController::StaticType, &TypeTextComponent::StaticType,
            // UI event listeners and touch input.
            &EventListener::StaticType, &DragEventListener::StaticType, &DropEventListener::StaticType,
            &JexTouchInput::StaticType,
            // The recycling vertical list.
            &CustomVerticalScroll::StaticType, &CustomVerticalScrollItem::StaticType,
            // Widgets and localised text.
            &CustomText::StaticType, &CustomScrollRect::StaticType, &GuideHighlightMask::StaticType,
            &ImagePlus::StaticType, &UIButton::StaticType, &AutoResizeBoxCollider::StaticType,
            &Empty4Raycast::StaticType, &RendererSortingExposed::StaticType, &LocalizedTextBase::StaticType,
            &LocalizedUIText::StaticType, &LocalizedCustomText::StaticType, &LocalizedTextMesh::StaticType,
            // Emoji and link text, rich text.
            &EmojiText::StaticType, &SpriteReference::StaticType, &RichText::StaticType};
}

}  // namespace jex
