/*
 * Lets Lua scripts fetch a sprite by name; the list itself is not exposed.
 */
#include "platform/lua/Binding.h"
#include "ui/SpriteReference.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterSpriteReference(lua_State* L) {
    jexlua::Class<SpriteReference, engine::Component>(L, "SpriteReference")
        .Method<&SpriteReference::GetSprite>("GetSprite");
}

}  // namespace jex
