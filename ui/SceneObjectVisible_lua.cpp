/*
 * Exposes the visibility component to Lua scripts: the viewport and layer setters, the switch that
 * pauses the per-frame test, and the current state as a property backed by a getter alone.
 */
#include "platform/lua/Binding.h"
#include "ui/SceneObjectVisible.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterSceneObjectVisible(lua_State* L) {
    jexlua::Class<SceneObjectVisible, engine::Component>(L, "SceneObjectVisible")
        .Method<&SceneObjectVisible::SetViewport>("SetViewport")
        .Method<&SceneObjectVisible::SetDefaultLayer>("SetDefaultLayer")
        .Method<&SceneObjectVisible::SetDefaultHideLayer>("SetDefaultHideLayer")
        .Field<&SceneObjectVisible::calculateVisible>("calculateVisible")
        .Property<&SceneObjectVisible::visible>("visible");
}

}  // namespace jex
