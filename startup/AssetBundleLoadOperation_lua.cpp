/*
 * Gives Lua the shared base of the load operations: scripts poll MoveNext or IsDone, then read the
 * outcome. As failed() is not bound here, a script tells a failure by a non-empty error, because a
 * failed operation also counts as done.
 */
#include "platform/lua/Binding.h"
#include "startup/AssetBundleLoadOperation.h"
#include "startup/StartupBindings.h"

namespace jex {

void RegisterAssetBundleLoadOperation(lua_State* L) {
    // Based on the engine's enumerator, so that scripts' routines wait on operations.
    jexlua::Class<AssetBundleLoadOperation, engine::Enumerator>(L, "AssetBundleLoadOperation")
        .Property<&AssetBundleLoadOperation::Current>("Current")
        .Method<&AssetBundleLoadOperation::MoveNext>("MoveNext")
        .Method<&AssetBundleLoadOperation::Reset>("Reset")
        .Method<&AssetBundleLoadOperation::Update>("Update")
        .Method<&AssetBundleLoadOperation::IsDone>("IsDone")
        .Property<&AssetBundleLoadOperation::progress>("progress")
        .Field<&AssetBundleLoadOperation::error>("error");
}

}  // namespace jex
