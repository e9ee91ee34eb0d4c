#pragma once
// Hooks that later subsystems fill in; until then they hold nothing and calling them does nothing.
#include <functional>
#include <string>

namespace engine {
class AssetBundle;
}

namespace jex::providers {

// Clears the script lookup function of the localised-text source. A test may replace it; a static
// reset puts back what the localised text filled in (nothing before it did: nothing to clear).
std::function<void()>& ClearLocalizationLookup();
// The localised text's own clearing: installed now and after every static reset.
bool FillClearLocalizationLookup(std::function<void()> f);

using LoadAssetBundleFn = std::function<const engine::AssetBundle*(const std::string& assetBundleName)>;

// The open bundle of that name as the asset bundle manager loads it for its assets (with its
// dependencies, its reference count raised), or null when it cannot be loaded. A test may replace
// it; a static reset puts back what the manager filled in (nothing before it did: no bundle loads).
LoadAssetBundleFn& LoadAssetBundle();
// The manager's own loader: installed now and after every static reset.
bool FillLoadAssetBundle(LoadAssetBundleFn f);

inline void Run(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace jex::providers
