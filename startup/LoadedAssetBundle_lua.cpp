#include "platform/lua/Binding.h"
#include "startup/LoadedAssetBundle.h"
#include "startup/StartupBindings.h"

namespace jex {

namespace {
// A record made by a script has no bundle: a bundle belongs to the record that opened it.
std::shared_ptr<LoadedAssetBundle> NewRecord(const jexlua::LuaRef& bundle, std::string name,
                                             bool needUnload) {
    if (!jexlua::IsNull(bundle))
        throw jexlua::BadArgument("LoadedAssetBundle", "assetBundle",
                                  "nil (a bundle belongs to the record that opened it)", bundle.TypeName());
    return std::make_shared<LoadedAssetBundle>(nullptr, std::move(name), needUnload);
}
// Scripts see the bundle as an engine object (its name).
engine::Object* BundleOf(const LoadedAssetBundle& r) {
    return r.assetBundle();
}
}  // namespace

void RegisterLoadedAssetBundle(lua_State* L) {
    jexlua::Class<LoadedAssetBundle>(L, "LoadedAssetBundle")
        .Factory<&NewRecord>()
        .Property<&BundleOf, &LoadedAssetBundle::setAssetBundle>("m_AssetBundle")
        .Field<&LoadedAssetBundle::m_AssetBundleName>("m_AssetBundleName")
        .Field<&LoadedAssetBundle::m_ReferencedCount>("m_ReferencedCount")
        .Field<&LoadedAssetBundle::needUnload>("needUnload")
        .Method<&LoadedAssetBundle::Dispose>("Dispose");
}

}  // namespace jex
