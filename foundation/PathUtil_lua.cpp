/*
 * Registers the path functions with Lua as static members of PathUtil. Those with plain string
 * arguments and results are bound directly. An out parameter and URL arguments that may be nil go
 * through the small wrappers below.
 */
#include <optional>
#include <tuple>

#include "foundation/FoundationBindings.h"
#include "foundation/PathUtil.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// The out parameter comes back as a second result.
std::tuple<std::string, bool> BundleFilePathEx(const std::string& p) {
    bool streaming = false;
    // Both branches of the call set streaming, so the initial false never reaches the script by
    // itself.
    std::string path = PathUtil::GetAssetBundleFilePathEx(p, streaming);
    return {path, streaming};
}

// A nil URL gives "", as an empty one does.
template <std::string (*F)(const std::string&)>
std::string OfURL(const std::optional<std::string>& url) {
    // F runs only when there is a value. As F is a template argument, each URL function gets a
    // separate wrapper that can be bound like any static function.
    return url ? F(*url) : std::string();
}
}  // namespace

void RegisterPathUtil(lua_State* L) {
    jexlua::Class<PathUtil>(L, "PathUtil")
        .Constant("Platform", std::string(PathUtil::Platform))
        .Static<&PathUtil::GetPlatformFolderForAssetBundles>("GetPlatformFolderForAssetBundles")
        .Static<&PathUtil::GetAssetPath>("GetAssetPath")
        .Static<&PathUtil::GetRemoteAssetPath>("GetRemoteAssetPath")
        .StaticProperty<&PathUtil::AssetLocalPath>("AssetLocalPath")
        .Static<&PathUtil::GetFileFullPath>("GetFileFullPath")
        .Static<&PathUtil::GetAssetFullPath>("GetAssetFullPath")
        .Static<&PathUtil::GetAssetBundleFilePath>("GetAssetBundleFilePath")
        .Static<&BundleFilePathEx>("GetAssetBundleFilePathEx")
        .Static<&PathUtil::GetStreamingAssetsPath>("GetStreamingAssetsPath")
        .Static<&PathUtil::AddVersion2FileName>("AddVersion2FileName")
        .Static<&OfURL<&PathUtil::GetKeyURLFileName>>("GetKeyURLFileName")
        .Static<&OfURL<&PathUtil::GetURLFileSuffix>>("GetURLFileSuffix");
}

}  // namespace jex
