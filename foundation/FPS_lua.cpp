#include "foundation/FPS.h"
#include "foundation/FoundationBindings.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// The label's text is one for the process: the type and its instance read the same.
const std::string& GameFpsOf(const FPS&) {
    return FPS::gameFPS();
}
}  // namespace

void RegisterFPS(lua_State* L) {
    jexlua::Class<FPS, engine::Component>(L, "FPS")
        .StaticProperty<&FPS::Instance>("Instance")
        .Method<&FPS::Init>("Init")
        .StaticProperty<&FPS::gameFPS>("gameFPS")
        .Property<&GameFpsOf>("gameFPS");
}

}  // namespace jex
