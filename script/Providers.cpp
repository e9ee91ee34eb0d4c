#include "script/Providers.h"

#include "platform/engine/StaticReset.h"

namespace jex::providers {

namespace {
std::function<void()>& FilledClearLocalizationLookup() {
    static std::function<void()> filled;
    return filled;
}
}  // namespace

std::function<void()>& ClearLocalizationLookup() {
    static std::function<void()> f = FilledClearLocalizationLookup();
    static const bool reset = engine::RegisterStaticReset([] { f = FilledClearLocalizationLookup(); });
    (void)reset;
    return f;
}

bool FillClearLocalizationLookup(std::function<void()> f) {
    FilledClearLocalizationLookup() = f;
    ClearLocalizationLookup() = std::move(f);
    return true;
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
