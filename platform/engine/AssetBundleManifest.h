#pragma once
// The bundle manifest: every bundle with its direct dependencies and its variant, as the manifest
// bundle's one asset of kind manifest holds it:
//   {"bundles": [{"name": "ui.hd", "dependencies": ["common"], "variant": "hd"}, ...]}
// A bundle's name is its full name, variant suffix included. A manifest whose dependencies form a
// cycle, name a bundle it does not list, or list a bundle twice is refused: loading by it could
// never finish.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AssetBundle.h"

namespace engine {

struct BundleManifestEntry {
    std::string name;
    std::vector<std::string> dependencies;  // direct ones, in the manifest's order
    std::string variant;                    // empty for a bundle without variants
};

class AssetBundleManifest {
  public:
    // Throws AssetBundleError on a malformed manifest or a dependency cycle.
    static AssetBundleManifest FromJson(const nlohmann::json& manifest);
    // The bundle's first asset of kind manifest; nothing when it has none.
    static std::optional<AssetBundleManifest> FromBundle(const AssetBundle& bundle);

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
