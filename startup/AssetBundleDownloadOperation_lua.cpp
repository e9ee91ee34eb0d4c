/*
 * Gives Lua the state and result of a bundle download, on top of what its base class registers.
 */
#include "platform/lua/Binding.h"
#include "startup/AssetBundleDownloadOperation.h"
#include "startup/StartupBindings.h"

namespace jex {

void RegisterAssetBundleDownloadOperation(lua_State* L) {
    // done is a writable C++ member bound as a field, whereas downloadIsDone is computed by the
    // subclass at each read.
    jexlua::Class<AssetBundleDownloadOperation, AssetBundleLoadOperation>(L, "AssetBundleDownloadOperation")
        .Property<&AssetBundleDownloadOperation::downloadIsDone>("downloadIsDone")
        .Method<&AssetBundleDownloadOperation::FinishDownload>("FinishDownload")
        .Field<&AssetBundleDownloadOperation::done>("done")
        .Field<&AssetBundleDownloadOperation::assetBundleName>("assetBundleName")
        .Field<&AssetBundleDownloadOperation::assetBundle>("assetBundle");
}

}  // namespace jex
