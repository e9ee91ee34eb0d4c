/*
 * Lets scripts construct the sprite holder and reach its getter and setter as one property,
 * "sprite".
 */
#include "platform/lua/Binding.h"
#include "startup/SpriteScriptableObject.h"
#include "startup/StartupBindings.h"

namespace jex {

void RegisterSpriteScriptableObject(lua_State* L) {
    jexlua::Class<SpriteScriptableObject>(L, "SpriteScriptableObject")
        .Constructor<>()
        .Property<&SpriteScriptableObject::sprite, &SpriteScriptableObject::setSprite>("sprite");
}

}  // namespace jex
