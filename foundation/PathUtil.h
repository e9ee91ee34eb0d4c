#pragma once
// How the system names its files: the platform folder of the asset bundles, the versioned local folder
// under the persistent data folder, the fall-back to the copy packaged in the application, URLs for
// web requests, version suffixes and cache keys taken from URLs.
#include <string>

namespace jex {

class PathUtil {
  public:
    static constexpr const char* Platform = "android";

    // "debug/android" in debug mode: remote folder names and stored keys follow the switch.
    static std::string GetPlatformFolderForAssetBundles();
    // Local copies stay in "android/" in debug mode too.
    static std::string GetAssetPath(const std::string& name);
    static std::string GetRemoteAssetPath(const std::string& name);
    // persistent/<versionCode>, with "/debug" after it in debug mode.
    static std::string AssetLocalPath();

    // absolutePath is relative to the asset roots, whatever its name says. The local copy when it
    // exists, else the packaged one; "file://" in front unless it already is a URL.
    static std::string GetFileFullPath(const std::string& absolutePath);
    static std::string GetAssetFullPath(const std::string& assetPath);
    // For the bundle-from-file load: the local copy, else "<package>!assets/android/<name>".
    static std::string GetAssetBundleFilePath(const std::string& absolutePath);
    static std::string GetAssetBundleFilePathEx(const std::string& absolutePath, bool& isStreamingAsset);
    static std::string GetStreamingAssetsPath();

    // ui/main.u3d with 12 gives ui/main_12.u3d.
    static std::string AddVersion2FileName(const std::string& fn, const std::string& version);
    // res/icon.big.png gives icon_big.
    static std::string GetKeyURLFileName(const std::string& url);
    // img/pic.png?v=2 gives png. Throws std::out_of_range when there is no "." to start from.
    static std::string GetURLFileSuffix(const std::string& url);
};

}  // namespace jex
