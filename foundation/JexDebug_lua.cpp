/*
 * Exposes the on-screen log to Lua. Script values are turned into text parts one by one, and
 * JexDebug then joins them as it does for C++ callers.
 */
#include "foundation/FoundationBindings.h"
#include "foundation/JexDebug.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// Scripts pass any values: each shows in its text form (nil as "null", booleans as True/False).
void LogValues(jexlua::VarArgs args) {
    std::vector<std::string> parts;
    parts.reserve(static_cast<std::size_t>(args.size()));
    for (int i = 0; i < args.size(); ++i) {
        switch (args.type(i)) {
            case LUA_TNIL:
                parts.push_back("null");
                break;
            case LUA_TBOOLEAN:
                // Goes through the C++ text form, because Lua itself would write true and false in
                // lower case.
                parts.push_back(JexDebug::TextOf(args.Get<bool>(i)));
                break;
            default:
                // Numbers, strings, tables and the rest use the binding's own conversion.
                parts.push_back(args.ToString(i));
                break;
        }
    }
    JexDebug::LogParts(parts);
}
}  // namespace

void RegisterJexDebug(lua_State* L) {
    jexlua::Class<JexDebug, engine::Component>(L, "JexDebug")
        .Static<&LogValues>("Log")
        .Static<&JexDebug::LogString>("LogString")
        .Static<&JexDebug::Clear>("Clear")
        .Static<&JexDebug::CreateInstance>("CreateInstance");
}

}  // namespace jex
