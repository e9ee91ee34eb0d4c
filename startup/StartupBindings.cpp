#include "startup/StartupBindings.h"

#include "startup/AssetBundleManager.h"
#include "startup/AssetBundleReference.h"

namespace jex {

jexlua::RegistrationList StartupBindList() {
    return {&RegisterAssetBundleManager,
            &RegisterLoadedAssetBundle,
            &RegisterAssetBundleLoadOperation,
            &RegisterAssetBundleLoadLevelOperation,
            &RegisterAssetBundleDownloadOperation,
            &RegisterAssetBundleLoadAssetOperation,
            &RegisterAssetBundleLoadAssetOperationFull,
            &RegisterAssetBundleLoadManifestOperation,
            &RegisterGameConfig,
            &RegisterRemoteGameConfig,
            &RegisterDictStrStr};
}

engine::ComponentTypeList StartupComponentTypes() {
    return {&AssetBundleManager::StaticType, &AssetBundleReference::StaticType};
}

}  // namespace jex
