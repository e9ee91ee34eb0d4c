/*
 * Gathers the start-up folder's script registrations and component types into two lists for the
 * script host. Both hold function addresses, so building a list registers nothing; the work
 * happens when the host calls the entries.
 */
#include "startup/StartupBindings.h"

#include "startup/AssetBundleManager.h"
#include "startup/AssetBundleReference.h"
#include "startup/DownloadManager.h"
#include "startup/GameBootstrap.h"
#include "startup/GameStartController.h"
#include "startup/UpdateDialogController.h"

namespace jex {

// A new registration function has to be added here as well as declared in the header, or this list
// will not carry it to the host.
jexlua::RegistrationList StartupBindList() {
    return {&RegisterAssetBundleManager, &RegisterLoadedAssetBundle, &RegisterAssetBundleLoadOperation,
            &RegisterAssetBundleLoadLevelOperation, &RegisterAssetBundleDownloadOperation,
            &RegisterAssetBundleLoadAssetOperation, &RegisterAssetBundleLoadAssetOperationFull,
            &RegisterAssetBundleLoadManifestOperation, &RegisterGameConfig, &RegisterRemoteGameConfig,
            &RegisterDictStrStr,
            // The download queue, language folders and sprite asset.
            &RegisterAbLanguageManager, &RegisterSpriteScriptableObject, &RegisterDownloadManager,
            &RegisterDownloadManagerRequest};
}

// Separate from the script list: GameBootstrap, for one, appears here without a registration
// above.
engine::ComponentTypeList StartupComponentTypes() {
    return {&AssetBundleManager::StaticType,     &AssetBundleReference::StaticType,
            &GameBootstrap::StaticType,          &GameStartController::StaticType,
            &UpdateDialogController::StaticType, &DownloadManager::StaticType};
}

}  // namespace jex
