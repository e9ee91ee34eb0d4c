#pragma once
// The bundle manifest: every bundle with its direct dependencies and its variant, as the manifest
// bundle "android" holds it in its asset "AssetBundleManifest" (kind manifest):
//   {"bundles": [{"name": "ui.hd.u3d", "dependencies": ["common.u3d"], "variant": "hd"}, ...]}
// A bundle's name is its full name, variant included (BundleName.h); "variant" may be left out, and
// when given it must be the name's. A manifest whose dependencies form a cycle, name a bundle it does
// not list, list a bundle twice, or name a bundle by anything but a safe relative bundle name is
// refused: loading by it could never finish, or would reach outside the platform folder.
//
// The manifest is an asset: LoadAsset of the manifest bundle gives it, and it dies with its bundle.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/BundleName.h"

namespace engine {

struct BundleManifestEntry {
    std::string name;
    std::vector<std::string> dependencies;  // direct ones, in the manifest's order
    std::string variant;                    // empty for a bundle without variants
};

class AssetBundleManifest : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.AssetBundleManifest";

    // Throws AssetBundleError on a malformed manifest, a refused name or a dependency cycle.
    static std::unique_ptr<AssetBundleManifest> FromJson(const nlohmann::json& manifest);
    // The bundle's asset "AssetBundleManifest" of kind manifest, read afresh; null when it has none.
    // Throws as FromJson does, and AssetBundleError when the entry cannot be read.
    static std::unique_ptr<AssetBundleManifest> FromBundle(const AssetBundle& bundle);

    const std::vector<BundleManifestEntry>& bundles() const { return bundles_; }
    const BundleManifestEntry* Find(std::string_view name) const;

    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    // Direct dependencies; empty for a bundle that is not listed.
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    // Direct and indirect dependencies, each once, every bundle after the bundles it depends on.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

  private:
    std::vector<BundleManifestEntry> bundles_;
};

}  // namespace engine
