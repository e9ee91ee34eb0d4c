/*
 * Lets Lua read the build's version text and number as static properties, through small functions
 * because the registrations here take function addresses rather than the constants.
 */
#include "foundation/CurrentBundleVersion.h"
#include "foundation/FoundationBindings.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
std::string Version() {
    return CurrentBundleVersion::version;
}
int VersionCode() {
    return CurrentBundleVersion::versionCode;
}
}  // namespace

void RegisterCurrentBundleVersion(lua_State* L) {
    jexlua::Class<CurrentBundleVersion>(L, "CurrentBundleVersion")
        .StaticProperty<&Version>("version")
        .StaticProperty<&VersionCode>("versionCode");
}

}  // namespace jex
