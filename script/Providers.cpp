#include "script/Providers.h"

#include "platform/engine/StaticReset.h"

namespace jex::providers {

std::function<void()>& ClearLocalizationLookup() {
    static std::function<void()> f;
    static const bool reset = engine::RegisterStaticReset([] { f = nullptr; });
    (void)reset;
    return f;
}

namespace {
LoadAssetBundleFn& FilledLoadAssetBundle() {
    static LoadAssetBundleFn filled;
    return filled;
}
}  // namespace

LoadAssetBundleFn& LoadAssetBundle() {
    static LoadAssetBundleFn f = FilledLoadAssetBundle();
    static const bool reset = engine::RegisterStaticReset([] { f = FilledLoadAssetBundle(); });
    (void)reset;
    return f;
}

bool FillLoadAssetBundle(LoadAssetBundleFn f) {
    FilledLoadAssetBundle() = f;
    LoadAssetBundle() = std::move(f);
    return true;
}

}  // namespace jex::providers
