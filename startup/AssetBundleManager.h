#pragma once
// The one service that opens asset bundles. It keeps every open bundle under its name with a
// reference count, opens the bundles a bundle depends on as the manifest lists them, picks among
// variants of a bundle, loads assets, object templates and scene levels synchronously or through
// pending operations that its component drives once a frame, unloads a bundle when its last user
// lets go, and carries out the game's restart.
//
// Bundle names are paths relative to the platform folder ("bootstrap/bootstrap.u3d"); the manifest
// bundle is "android". A name that is absolute or climbs out with ".." is refused: synchronous calls
// give null and a log line, asynchronous ones an operation that fails as an invalid bundle does.
//
// All state is static; the component on the kept object "AssetBundleManager" drives the pending
// operations and runs the level loads and the restart.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "startup/AssetBundleLoadOperation.h"
#include "startup/LoadedAssetBundle.h"

namespace jex {

class AssetBundleLoadManifestOperation;
class AssetBundleLoadFromFileAsyncOperation;
class AssetBundleLoadAssetOperation;

class AssetBundleManager : public engine::Component {
    JEX_COMPONENT(AssetBundleManager)
  public:
    using Record = std::shared_ptr<LoadedAssetBundle>;
    using OperationPtr = std::shared_ptr<AssetBundleLoadOperation>;

    static constexpr const char* kManifestBundle = engine::kManifestBundleName;
    static constexpr const char* kManifestAsset = engine::kManifestAssetName;
    // The start screen's bundle survives every unload-all.
    static constexpr const char* kBootstrapBundle = "bootstrap/bootstrap.u3d";
    static constexpr const char* kObjectName = "AssetBundleManager";

    // UnloadAllAssetBundle(), then Initialize("android").
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize();
    // Makes the kept object and its component, opens the manifest bundle (pinned) and returns the
    // pending operation that installs its manifest. The operation fails when the bundle does not
    // open or holds no manifest.
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(
        const std::string& manifestAssetBundleName);
    // The manifest bundle's synchronous load with a reference, pinned; "LoadManifest fail." and null
    // when it does not open.
    static Record LoadManifest(const std::string& manifestAssetBundleName);

    // The record, but only when it and every dependency recorded for it are open.
    static Record GetLoadedAssetBundle(const std::string& assetBundleName);
    // The synchronous load with its dependencies; no variant remapping.
    static Record LoadAssetBundle(const std::string& assetBundleName, bool reference, bool needUnload);
    // LoadAssetBundle(name, true, false): a bundle opened here is pinned.
    static void LoadAtlas(const std::string& assetBundleName);
    // The asynchronous load: the named bundle opens in the background, its dependencies at once.
    static void LoadAssetBundleAsync(const std::string& assetBundleName, bool reference, bool needUnload);

    // The bundle's asset of that name and type, taking a reference on the bundle (kept when the
    // asset is missing); null when either is missing.
    static engine::Object* LoadAsset(const std::string& assetBundleName, const std::string& assetName,
                                     const engine::AssetType& type, bool reference = true);
    // Every asset of that type; nothing when the bundle is missing.
    static std::optional<std::vector<engine::Object*>> LoadAllAssets(const std::string& assetBundleName,
                                                                     const engine::AssetType& type);
    // The bundle loads asynchronously (two calls for one bundle take one reference between them),
    // then the asset.
    static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                                         const std::string& assetName,
                                                                         const engine::AssetType& type);
    // A copy of the bundle's object template, tagged with an AssetBundleReference named
    // assetBundleName (as passed in, before remapping) so that destroying it releases the reference
    // the call took; null when the bundle or the template is missing.
    static engine::SceneObject* InstantiateSceneObject(const std::string& assetBundleName,
                                                       const std::string& assetName);

    static void LoadLevel(const std::string& levelName);
    static void LoadLevel(const std::string& assetBundleName, const std::string& levelName);
    // Replaces a pending level load's handler; does nothing before Initialize made the component.
    static void LoadLevel(const std::string& assetBundleName, const std::string& levelName,
                          std::function<void()> completeHandler);
    static std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(const std::string& assetBundleName,
                                                                    const std::string& levelName);

    // Releases one reference; at the last one (of a bundle that is not pinned) the bundle goes.
    // False when the bundle or a dependency recorded for it is not open.
    static bool UnloadAssetBundle(const std::string& assetBundleName, bool unloadAllLoadedObjects);
    static bool UnloadAssetBundle(const std::string& assetBundleName, bool unloadAllLoadedObjects,
                                  const std::string& origin);
    // Closes every bundle but "bootstrap/bootstrap.u3d" and forgets every table; the pending
    // operations are dropped and fail with "unloaded".
    static void UnloadAllAssetBundle();
    // The game's restart: every object but the manager's is destroyed, every bundle unloaded, and at
    // the end of the frame the persistent root's destroyed state is cleared, the manager's object
    // goes and the scene "start" loads.
    static void ReleaseAllAssets();

    static const std::vector<std::string>& ActiveVariants() { return m_ActiveVariants_; }
    static void SetActiveVariants(std::vector<std::string> variants) {
        m_ActiveVariants_ = std::move(variants);
    }
    // The manifest belongs to its bundle (or, set by a script, to whoever made it).
    static void SetAssetBundleManifestObject(engine::AssetBundleManifest* manifest);
    static engine::AssetBundleManifest* manifest() { return m_AssetBundleManifest_.get(); }
    // The variant of name that the active variants prefer; empty for an empty name.
    static std::string RemapVariantName(const std::string& assetBundleName);

    // The tables, for the operations and for tests.
    static const std::map<std::string, Record>& loadedAssetBundles() { return m_LoadedAssetBundles_; }
    static const std::vector<OperationPtr>& inProgressOperations() { return m_InProgressOperations_; }
    static const std::vector<std::string>& downloadingBundles() { return m_DownloadingBundles_; }
    static const std::map<std::string, std::string>& downloadingErrors() { return m_DownloadingErrors_; }
    static const std::map<std::string, std::vector<std::string>>& dependencies() { return m_Dependencies_; }
    static AssetBundleManager* instance() { return m_instance_.get(); }
    static void AddInProgressOperation(OperationPtr op) { m_InProgressOperations_.push_back(std::move(op)); }

    // Failures of asynchronous bundle loads are counted, so that an operation can tell one that
    // happened after it was made from an older one.
    static std::uint64_t FailureCount() { return failureCount_; }
    // Why a bundle that is not open (GetLoadedAssetBundle is null) will not open by itself for an
    // operation made when the failure count was `since`: its asynchronous load failed since then, or
    // it is open but a recorded dependency is neither open nor loading. Nothing while it may still
    // open.
    static std::optional<std::string> WhyNeverOpen(const std::string& assetBundleName, std::uint64_t since);

    std::function<void()> mLoadLevelCallback;
    std::string m_currentLevel;

  protected:
    void OnFrame() override;

  private:
    static AssetBundleManager* MakeInstance();
    static engine::SceneObject* LoadTemplate(const std::string& assetBundleName,
                                             const std::string& assetName);
    static Record Load(const std::string& name, bool reference, bool isManifest, bool needUnload);
    static Record Open(const std::string& name, bool needUnload, bool& tookPending);
    static void LoadDependencies(const std::string& name, bool reference);
    static void AddReferences(LoadedAssetBundle& record, std::uint64_t n);
    static std::shared_ptr<AssetBundleLoadFromFileAsyncOperation> PendingLoadOf(const std::string& name);
    static void Finish(AssetBundleLoadOperation& op);
    static void UpdateOperations();
    engine::Routine StartLoadLevel(std::string assetBundleName, std::string levelName);
    engine::Routine ReStart(engine::Ref<engine::SceneObject> abm);

    static inline engine::Ref<engine::AssetBundleManifest> m_AssetBundleManifest_;
    static inline std::map<std::string, Record> m_LoadedAssetBundles_;
    static inline std::vector<OperationPtr> m_InProgressOperations_;
    static inline std::vector<std::string> m_DownloadingBundles_;
    static inline std::map<std::string, std::string> m_DownloadingErrors_;
    static inline std::map<std::string, std::vector<std::string>> m_Dependencies_;
    static inline std::vector<std::string> m_ActiveVariants_;
    static inline engine::Ref<AssetBundleManager> m_instance_;
    static inline std::uint64_t failureCount_ = 0;
    static inline std::map<std::string, std::uint64_t> failedAt_;
    // Counts unload-alls, so that the per-frame walk stops when one replaces the list under it.
    static inline std::uint64_t tableGeneration_ = 0;
    friend struct AssetBundleManagerReset;
};

}  // namespace jex
