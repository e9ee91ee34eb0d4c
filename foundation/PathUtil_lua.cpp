#include <tuple>

#include "foundation/CurrentBundleVersion.h"
#include "foundation/FileUtil.h"
#include "foundation/PathUtil.h"
#include "platform/lua/Binding.h"
#include "script/BindCustom.h"

namespace jex {

namespace {
// The out parameter comes back as a second result.
std::tuple<std::string, bool> BundleFilePathEx(const std::string& p) {
    bool streaming = false;
    std::string path = PathUtil::GetAssetBundleFilePathEx(p, streaming);
    return {path, streaming};
}
std::string Version() {
    return CurrentBundleVersion::version;
}
int VersionCode() {
    return CurrentBundleVersion::versionCode;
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
        .Static<&PathUtil::GetKeyURLFileName>("GetKeyURLFileName")
        .Static<&PathUtil::GetURLFileSuffix>("GetURLFileSuffix");
}

void RegisterFileUtil(lua_State* L) {
    jexlua::Class<FileUtil>(L, "FileUtil")
        .Static<&FileUtil::WriteBytesFile>("WriteBytesFile")
        .Static<&FileUtil::ReadBytesFile>("ReadBytesFile")
        .Static<&FileUtil::CheckFileExist>("CheckFileExist")
        .Static<&FileUtil::GetFileSize>("GetFileSize")
        .Static<&FileUtil::PackFiles>("PackFiles")
        .Static<&FileUtil::UnpackFiles>("UnpackFiles");
}

void RegisterCurrentBundleVersion(lua_State* L) {
    jexlua::Class<CurrentBundleVersion>(L, "CurrentBundleVersion")
        .StaticProperty<&Version>("version")
        .StaticProperty<&VersionCode>("versionCode");
}

}  // namespace jex
