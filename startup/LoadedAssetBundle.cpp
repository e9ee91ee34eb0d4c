/*
 * Clearing the record through the setter and calling Dispose directly share one unload path, which
 * leaves the record empty.
 */
#include "startup/LoadedAssetBundle.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/Log.h"

namespace jex {

LoadedAssetBundle::LoadedAssetBundle(std::unique_ptr<engine::AssetBundle> assetBundle,
                                     std::string assetBundleName, bool needUnload)
    : m_AssetBundle(std::move(assetBundle)),
      m_AssetBundleName(std::move(assetBundleName)),
      needUnload(needUnload) {}

LoadedAssetBundle::~LoadedAssetBundle() = default;

void LoadedAssetBundle::setAssetBundle(const engine::Object* bundle) {
    // Handing back the held bundle changes nothing; nil on an already empty record also ends here,
    // as both pointers are null.
    if (bundle == m_AssetBundle.get()) return;
    // A bundle handed in from elsewhere has an owner already; taking it would free it twice.
    if (bundle)
        throw std::invalid_argument(
            "LoadedAssetBundle.m_AssetBundle: a record owns its bundle; only nil is taken");
    Dispose(true);
}

void LoadedAssetBundle::Dispose(bool unloadAllLoadedObjects) {
    if (!m_AssetBundle) return;
    try {
        m_AssetBundle->Unload(unloadAllLoadedObjects);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("error:{0}, ab:{1}", e.what(), m_AssetBundleName));
    }
    // Reached after a logged Unload error too, so the record drops its bundle either way and a
    // second Dispose returns at once.
    m_AssetBundle.reset();
}

}  // namespace jex
