/*
 * Gives Lua the screen areas by name, each mapped to its C++ enumerator. The table is written by
 * hand, so an area added to the enumeration needs an entry here too.
 */
#include "platform/lua/Binding.h"
#include "ui/ScreenArea.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterScreenArea(lua_State* L) {
    using A = ScreenArea;
    jexlua::Enum<A>(L, "ScreenArea",
                    {{"FullScreen", A::FullScreen},
                     {"Left", A::Left},
                     {"Right", A::Right},
                     {"Top", A::Top},
                     {"Bottom", A::Bottom},
                     {"TopLeft", A::TopLeft},
                     {"TopRight", A::TopRight},
                     {"BottomLeft", A::BottomLeft},
                     {"BottomRight", A::BottomRight}});
}

}  // namespace jex
