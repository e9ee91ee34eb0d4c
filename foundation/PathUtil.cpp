/*
 * Builds file names and locations by joining strings; the disk is touched only to see whether a
 * local copy exists. Names relative to the asset roots get the platform folder first, then the
 * versioned local root, and the packaged folder takes over when no regular file is found there.
 * The last three functions work on the text of a file name or URL alone. No result is stored here:
 * each call reads the version code and debug switch it needs.
 */
#include "foundation/PathUtil.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "foundation/CurrentBundleVersion.h"
#include "foundation/GameUtil.h"
#include "platform/engine/Application.h"

namespace jex {

namespace {
// The error_code overload does not throw for a missing or unreadable path but gives false, which
// sends the callers to the packaged copy. A directory gives false too.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Position after the last "/" or "\", or 0.
std::size_t LastComponentStart(std::string_view s) {
    auto sep = s.find_last_of("/\\");
    return sep == std::string_view::npos ? 0 : sep + 1;
}
}  // namespace

std::string PathUtil::GetPlatformFolderForAssetBundles() {
    return GameUtil::isDebug() ? std::string("debug/") + Platform : std::string(Platform);
}

std::string PathUtil::GetAssetPath(const std::string& name) {
    return std::string(Platform) + "/" + name;
}

std::string PathUtil::GetRemoteAssetPath(const std::string& name) {
    // The version code follows the platform without a separator: with 12, ui/main.u3d gives
    // android12/ui/main.u3d.
    return std::string(Platform) + std::to_string(CurrentBundleVersion::versionCode) + "/" + name;
}

std::string PathUtil::AssetLocalPath() {
    std::string root =
        engine::Application::persistentDataPath() + "/" + std::to_string(CurrentBundleVersion::versionCode);
    if (GameUtil::isDebug()) root += "/debug";
    return root;
}

std::string PathUtil::GetFileFullPath(const std::string& absolutePath) {
    std::string candidate = AssetLocalPath() + "/" + absolutePath;
    // The packaged path is not tested, so a file missing in both places still gives a path.
    if (!IsFile(candidate)) candidate = engine::Application::streamingAssetsPath() + "/" + absolutePath;
    if (candidate.find("://") == std::string::npos) candidate = "file://" + candidate;
    return candidate;
}

std::string PathUtil::GetAssetFullPath(const std::string& assetPath) {
    return GetFileFullPath(GetAssetPath(assetPath));
}

std::string PathUtil::GetAssetBundleFilePath(const std::string& absolutePath) {
    bool ignored = false;
    return GetAssetBundleFilePathEx(absolutePath, ignored);
}

std::string PathUtil::GetAssetBundleFilePathEx(const std::string& absolutePath, bool& isStreamingAsset) {
    std::string ap = GetAssetPath(absolutePath);
    std::string local = AssetLocalPath() + "/" + ap;
    if (IsFile(local)) {
        isStreamingAsset = false;
        return local;
    }
    isStreamingAsset = true;
    return engine::Application::dataPath() + "!assets/" + ap;
}

std::string PathUtil::GetStreamingAssetsPath() {
    // A phone player: the engine's folder already is a URL into the package.
    return engine::Application::streamingAssetsPath();
}

std::string PathUtil::AddVersion2FileName(const std::string& fn, const std::string& version) {
    std::size_t start = LastComponentStart(fn);
    std::size_t dot = fn.rfind('.');
    // A dot counts only inside the last component and with text after it: with 12, a.b/main gives
    // a.b/main_12 and .cfg gives _12.cfg.
    bool hasExt = dot != std::string::npos && dot >= start && dot + 1 < fn.size();
    if (!hasExt) return fn + "_" + version;
    return fn.substr(0, dot) + "_" + version + fn.substr(dot);
}

std::string PathUtil::GetKeyURLFileName(const std::string& url) {
    if (url.empty()) return "";
    std::string name = url.substr(LastComponentStart(url));
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::string PathUtil::GetURLFileSuffix(const std::string& url) {
    if (url.empty()) return "";
    std::string piece;
    auto q = url.find('?');
    if (q == std::string::npos) {
        auto dot = url.rfind('.');
        if (dot == std::string::npos)
            throw std::out_of_range("PathUtil.GetURLFileSuffix: no '.' in '" + url + "'");
        piece = url.substr(dot);
    } else {
        auto dot = url.find('.');
        // A dot found only in the query, as in pic?v=1.2, starts no suffix; without this test q -
        // dot would wrap round to a huge length.
        if (dot == std::string::npos || dot > q)
            throw std::out_of_range("PathUtil.GetURLFileSuffix: no '.' before the '?' in '" + url + "'");
        piece = url.substr(dot, q - dot);
    }
    std::erase(piece, '.');
    return piece;
}

}  // namespace jex
