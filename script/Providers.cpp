#include "script/Providers.h"

#include "platform/engine/StaticReset.h"

namespace jex::providers {

std::function<void()>& ClearLocalizationLookup() {
    static std::function<void()> f;
    static const bool reset = engine::RegisterStaticReset([] { f = nullptr; });
    (void)reset;
    return f;
}

std::function<const engine::AssetBundle*(const std::string&)>& LoadAssetBundle() {
    static std::function<const engine::AssetBundle*(const std::string&)> f;
    static const bool reset = engine::RegisterStaticReset([] { f = nullptr; });
    (void)reset;
    return f;
}

}  // namespace jex::providers
