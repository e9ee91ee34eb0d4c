#include "platform/lua/Binding.h"
#include "ui/GuideHighlightMask.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
bool AcceptsHit(const GuideHighlightMask& m, engine::Vector2 screenPoint, engine::Camera* eventCamera) {
    return m.AcceptsHit(screenPoint, eventCamera);
}
}  // namespace

void RegisterGuideHighlightMask(lua_State* L) {
    jexlua::Class<GuideHighlightMask, engine::Graphic>(L, "GuideHighlightMask")
        .Field<&GuideHighlightMask::targetRectTransform>("targetRectTransform")
        .Field<&GuideHighlightMask::raycastTargetRect>("raycastTargetRect")
        .Method<&AcceptsHit>("AcceptsHit");
}

}  // namespace jex
