#pragma once
// Hooks that later subsystems fill in; until then they hold nothing and calling them does nothing.
#include <functional>
#include <string>

namespace engine {
class AssetBundle;
}

namespace jex::providers {

// Clears the script lookup function of the localised-text source.
std::function<void()>& ClearLocalizationLookup();

// The open bundle of that name as the asset bundle manager loads it for its assets (with its
// dependencies, its reference count raised), or null when it cannot be loaded. Until the manager
// fills it, no bundle can be loaded.
std::function<const engine::AssetBundle*(const std::string& assetBundleName)>& LoadAssetBundle();

inline void Run(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace jex::providers
