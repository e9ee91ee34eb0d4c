#pragma once
// One open bundle as the asset bundle manager keeps it: the bundle, its name, the references held
// on it and its pin.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/AssetBundle.h"

namespace jex {

class LoadedAssetBundle {
  public:
    LoadedAssetBundle(std::unique_ptr<engine::AssetBundle> assetBundle, std::string assetBundleName,
                      bool needUnload);
    ~LoadedAssetBundle();
    LoadedAssetBundle(const LoadedAssetBundle&) = delete;
    LoadedAssetBundle& operator=(const LoadedAssetBundle&) = delete;

    // The record owns its bundle; scripts read it and may only clear it (which unloads it).
    engine::AssetBundle* assetBundle() const { return m_AssetBundle.get(); }
    void setAssetBundle(const engine::Object* bundle);

    // Unloads the bundle when there is one, with every asset loaded from it when the flag is true. An
    // error on the way is logged "error:{0}, ab:{1}" and goes no further.
    void Dispose(bool unloadAllLoadedObjects);

    std::unique_ptr<engine::AssetBundle> m_AssetBundle;
    std::string m_AssetBundleName;
    std::int32_t m_ReferencedCount = 1;
    // False pins the bundle: releasing never unloads it (only unload-all does).
    bool needUnload = true;
};

}  // namespace jex
