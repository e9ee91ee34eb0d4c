// The UI toolkit as scripts see it: rectangles, canvases, graphics, buttons, scroll views and the
// event system.
#include <array>
#include <tuple>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

namespace {
using namespace engine;

// Stands for a group of static functions; no object of it is created here.
struct RectTransformUtilityType {};

// The corners keep the order in which GetWorldCorners gives them.
std::vector<Vector3> WorldCorners(const RectTransform& r) {
    // Kept in a local so that begin() and end() below belong to the same container; two separate
    // calls could give iterators into two different results.
    auto c = r.GetWorldCorners();
    // An iterator does not convert to Vector3, so these braces pick the vector's range constructor
    // and not a list of two elements.
    return {c.begin(), c.end()};
}

// Unity-style out parameter: (whether the point meets the plane, the local point).
std::tuple<bool, Vector2> ScreenToLocal(RectTransform* rect, Vector2 screen, Camera* cam) {
    // A null rectangle counts as a miss, not as an error: the script gets false and a default
    // point.
    if (!rect) return {false, {}};
    // The camera goes on as given, null included; only the rectangle has to be checked, because it
    // is dereferenced here.
    auto p = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, cam);
    // Both results come from one optional. A hit at (12, 5) gives true and (12, 5); an empty
    // optional gives false and a default Vector2, where value() would throw.
    return {p.has_value(), p.value_or(Vector2{})};
}
// The && stops at a null rectangle, so the dereference is not reached and the answer is false, in
// line with ScreenToLocal.
bool Contains(RectTransform* rect, Vector2 screen, Camera* cam) {
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screen, cam);
}
Vector2 WorldToScreen(Camera* cam, Vector3 world) {
    return RectTransformUtility::WorldToScreenPoint(cam, world);
}

// Getter half of Image's "sprite" property. It and SetImageSprite both deal in a raw Sprite*, so
// the property reads and writes the same type.
Sprite* ImageSprite(const Image& i) {
    return i.sprite();
}
// A null sprite is passed on to setSprite, which decides what it means.
void SetImageSprite(Image& i, Sprite* s) {
    i.setSprite(s);
}

// Takes the event data as a shared pointer, because scripts can create a PointerEventData
// themselves and hand it in. Null data gives an empty list, so a script can loop over the result
// without a check of its own.
std::vector<RaycastResult> RaycastAll(const EventSystem& es, const std::shared_ptr<PointerEventData>& data) {
    if (!data) return {};
    return es.RaycastAll(*data);
}
}  // namespace

void RegisterEngineCanvas(lua_State* L) {
    // Transform is named as the base, so members that are not listed here are looked for there.
    // The anchors, pivot and sizeDelta are written straight to the fields, while anchoredPosition
    // and the two offsets go through setters; turning one of those into a Field would bypass its
    // setter. rect has no setter.
    Class<RectTransform, Transform>(L, "Engine.RectTransform")
        .Field<&RectTransform::anchorMin>("anchorMin")
        .Field<&RectTransform::anchorMax>("anchorMax")
        .Field<&RectTransform::pivot>("pivot")
        .Property<&RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition>("anchoredPosition")
        .Field<&RectTransform::sizeDelta>("sizeDelta")
        .Property<&RectTransform::offsetMin, &RectTransform::setOffsetMin>("offsetMin")
        .Property<&RectTransform::offsetMax, &RectTransform::setOffsetMax>("offsetMax")
        .Property<&RectTransform::rect>("rect")
        .Method<&RectTransform::SetSizeWithCurrentAnchors>("SetSizeWithCurrentAnchors")
        .Method<&WorldCorners>("GetWorldCorners");
    Enum<RenderMode>(L, "Engine.RenderMode",
                     {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                      {"WorldSpace", RenderMode::WorldSpace}});
    // The settings are plain fields, so a script's write runs no engine code at that moment.
    // isRootCanvas and rootCanvas are getters without setters.
    Class<Canvas, Component>(L, "Engine.Canvas")
        .Field<&Canvas::renderMode>("renderMode")
        .Field<&Canvas::worldCamera>("worldCamera")
        .Field<&Canvas::scaleFactor>("scaleFactor")
        .Field<&Canvas::planeDistance>("planeDistance")
        .Field<&Canvas::sortingOrder>("sortingOrder")
        .Property<&Canvas::isRootCanvas>("isRootCanvas")
        .Property<&Canvas::rootCanvas>("rootCanvas");
    Class<CanvasGroup, Component>(L, "Engine.CanvasGroup")
        .Field<&CanvasGroup::alpha>("alpha")
        .Field<&CanvasGroup::interactable>("interactable")
        .Field<&CanvasGroup::blocksRaycasts>("blocksRaycasts")
        .Field<&CanvasGroup::ignoreParentGroups>("ignoreParentGroups");
    // Scripts see the engine's names, but the calls land in the wrappers above. The first two
    // accept a null rectangle; WorldToScreen only forwards.
    Class<RectTransformUtilityType>(L, "Engine.RectTransformUtility")
        .Static<&ScreenToLocal>("ScreenPointToLocalPointInRectangle")
        .Static<&Contains>("RectangleContainsScreenPoint")
        .Static<&WorldToScreen>("WorldToScreenPoint");
}

void RegisterEngineGraphics(lua_State* L) {
    // Base for Image and Text below, which therefore do not list color, raycastTarget or the dirty
    // calls again. color needs its setter, while raycastTarget is a bare field.
    Class<Graphic, Component>(L, "Engine.Graphic")
        .Property<&Graphic::color, &Graphic::setColor>("color")
        .Field<&Graphic::raycastTarget>("raycastTarget")
        .Property<&Graphic::rectTransform>("rectTransform")
        .Property<&Graphic::canvas>("canvas")
        .Method<&Graphic::SetVerticesDirty>("SetVerticesDirty")
        .Method<&Graphic::SetAllDirty>("SetAllDirty");
    // The dotted name places this table inside Engine.Image, a name that Class<Image> also
    // registers below. BeginClass takes over a table that already exists under its name, so
    // entries stored there earlier stay reachable beside the class's static members.
    Enum<Image::Type>(L, "Engine.Image.Type",
                      {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
    Enum<Image::FillMethod>(
        L, "Engine.Image.FillMethod",
        {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
    // sprite is bound through the two wrappers above, and the script name "type" leads to
    // imageType. The fill settings all go through setters.
    Class<Image, Graphic>(L, "Engine.Image")
        .Property<&ImageSprite, &SetImageSprite>("sprite")
        .Property<&Image::imageType, &Image::setImageType>("type")
        .Property<&Image::fillMethod, &Image::setFillMethod>("fillMethod")
        .Property<&Image::fillOrigin, &Image::setFillOrigin>("fillOrigin")
        .Property<&Image::fillAmount, &Image::setFillAmount>("fillAmount")
        .Method<&Image::SetNativeSize>("SetNativeSize");
    // Only names are passed, with no values beside them, so position alone ties a name to its
    // enumerator. The order runs left to right within a row and from the top row to the bottom
    // one: MiddleCenter is the fifth name. Adding or moving an entry shifts the ones after it, so
    // the list has to change together with the native enum.
    SequentialEnum(L, "Engine.TextAnchor",
                   std::array{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    Enum<HorizontalWrapMode>(
        L, "Engine.HorizontalWrapMode",
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    // Each setting that scripts may change has a setter. preferredWidth and preferredHeight are
    // results and have getters only.
    Class<Text, Graphic>(L, "Engine.Text")
        .Property<&Text::text, &Text::setText>("text")
        .Property<&Text::fontSize, &Text::setFontSize>("fontSize")
        .Property<&Text::lineSpacing, &Text::setLineSpacing>("lineSpacing")
        .Property<&Text::alignment, &Text::setAlignment>("alignment")
        .Property<&Text::supportRichText, &Text::setSupportRichText>("supportRichText")
        .Property<&Text::horizontalOverflow, &Text::setHorizontalOverflow>("horizontalOverflow")
        .Property<&Text::preferredWidth>("preferredWidth")
        .Property<&Text::preferredHeight>("preferredHeight");
    // interactable is the button's own stored flag, which scripts may write; IsInteractable asks
    // the button through a call. The two are separate reads, so one should not be replaced by the
    // other.
    Class<Button, Component>(L, "Engine.Button")
        .Field<&Button::interactable>("interactable")
        .Method<&Button::IsInteractable>("IsInteractable")
        .Event<&Button::onClick>("onClick");
    // Nested under Engine.ScrollRect in the same way as the Image enums under Engine.Image.
    Enum<ScrollRect::MovementType>(L, "Engine.ScrollRect.MovementType",
                                   {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                    {"Elastic", ScrollRect::MovementType::Elastic},
                                    {"Clamped", ScrollRect::MovementType::Clamped}});
    // The configuration consists of plain fields. velocity and the three normalized positions go
    // through setters, so a script that assigns one runs ScrollRect's code and does not merely
    // store a number. viewRect can only be read.
    Class<ScrollRect, Component>(L, "Engine.ScrollRect")
        .Field<&ScrollRect::content>("content")
        .Field<&ScrollRect::viewport>("viewport")
        .Field<&ScrollRect::horizontal>("horizontal")
        .Field<&ScrollRect::vertical>("vertical")
        .Field<&ScrollRect::movementType>("movementType")
        .Field<&ScrollRect::elasticity>("elasticity")
        .Field<&ScrollRect::inertia>("inertia")
        .Field<&ScrollRect::decelerationRate>("decelerationRate")
        .Property<&ScrollRect::velocity, &ScrollRect::setVelocity>("velocity")
        .Property<&ScrollRect::viewRect>("viewRect")
        .Property<&ScrollRect::normalizedPosition, &ScrollRect::setNormalizedPosition>("normalizedPosition")
        .Property<&ScrollRect::horizontalNormalizedPosition, &ScrollRect::setHorizontalNormalizedPosition>(
            "horizontalNormalizedPosition")
        .Property<&ScrollRect::verticalNormalizedPosition, &ScrollRect::setVerticalNormalizedPosition>(
            "verticalNormalizedPosition")
        .Method<&ScrollRect::StopMovement>("StopMovement")
        .Event<&ScrollRect::onValueChanged>("onValueChanged");
}

void RegisterEngineEvents(lua_State* L) {
    // A result describes a hit that has already been computed, so its fields are exposed for
    // reading only.
    Class<RaycastResult>(L, "Engine.RaycastResult")
        .ReadOnlyField<&RaycastResult::sceneObject>("sceneObject")
        .ReadOnlyField<&RaycastResult::graphic>("graphic")
        .ReadOnlyField<&RaycastResult::eventCamera>("eventCamera")
        .ReadOnlyField<&RaycastResult::distance>("distance")
        .ReadOnlyField<&RaycastResult::depth>("depth")
        .ReadOnlyField<&RaycastResult::sortingOrder>("sortingOrder")
        .ReadOnlyField<&RaycastResult::index>("index")
        .ReadOnlyField<&RaycastResult::worldPosition>("worldPosition")
        .ReadOnlyField<&RaycastResult::screenPosition>("screenPosition")
        .Property<&RaycastResult::isValid>("isValid");
    // used has no setter; a script marks an event through Use().
    Class<BaseEventData>(L, "Engine.BaseEventData")
        .Property<&BaseEventData::selectedObject>("selectedObject")
        .Property<&BaseEventData::used>("used")
        .Method<&BaseEventData::Use>("Use");
    // The constructor and the writable fields let a script build its own event: create one, set
    // position, then pass it to EventSystem's RaycastAll. The two event cameras have getters only.
    // selectedObject, used and Use come from BaseEventData.
    Class<PointerEventData, BaseEventData>(L, "Engine.PointerEventData")
        .Constructor<>()
        .Field<&PointerEventData::pointerId>("pointerId")
        .Field<&PointerEventData::position>("position")
        .Field<&PointerEventData::delta>("delta")
        .Field<&PointerEventData::pressPosition>("pressPosition")
        .Field<&PointerEventData::clickCount>("clickCount")
        .Field<&PointerEventData::clickTime>("clickTime")
        .Field<&PointerEventData::eligibleForClick>("eligibleForClick")
        .Field<&PointerEventData::dragging>("dragging")
        .Field<&PointerEventData::useDragThreshold>("useDragThreshold")
        .Field<&PointerEventData::pointerCurrentRaycast>("pointerCurrentRaycast")
        .Field<&PointerEventData::pointerPressRaycast>("pointerPressRaycast")
        .Field<&PointerEventData::pointerEnter>("pointerEnter")
        .Field<&PointerEventData::pointerPress>("pointerPress")
        .Field<&PointerEventData::rawPointerPress>("rawPointerPress")
        .Field<&PointerEventData::pointerDrag>("pointerDrag")
        .Property<&PointerEventData::enterEventCamera>("enterEventCamera")
        .Property<&PointerEventData::pressEventCamera>("pressEventCamera")
        .Method<&PointerEventData::IsPointerMoving>("IsPointerMoving");
    // current is read from the type table, the rest from an event system object. The selection is
    // readable as a property but changes only through SetSelectedGameObject. RaycastAll is the
    // wrapper above, which accepts null event data.
    Class<EventSystem, Component>(L, "Engine.EventSystem")
        .StaticProperty<&EventSystem::current>("current")
        .Field<&EventSystem::pixelDragThreshold>("pixelDragThreshold")
        .Property<&EventSystem::currentSelectedGameObject>("currentSelectedGameObject")
        .Method<&EventSystem::SetSelectedGameObject>("SetSelectedGameObject")
        .Method<&EventSystem::IsPointerOverGameObject>("IsPointerOverGameObject")
        .Method<&RaycastAll>("RaycastAll");
}

}  // namespace jexlua
