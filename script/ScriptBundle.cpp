/*
 * Turns an encrypted asset bundle into cached script bytes, and module names into cache keys.
 */
#include "script/ScriptBundle.h"

#include "platform/engine/AssetBundle.h"
#include "script/CryptographHelper.h"
#include "script/KeyVData.h"

namespace jex {

// Different names can share a key: "a.b", "a/b" and "a_b" all become "a_b".
std::string ModuleKey(std::string_view moduleName) {
    std::string key(moduleName);
    for (char& c : key)
        if (c == '.' || c == '/') c = '_';
    return key;
}

void IndexScriptBundle(std::span<const std::uint8_t> cipherText, const KeyVData& keys, ScriptCache& cache) {
    auto bundle =
        engine::AssetBundle::LoadFromMemory(CryptographHelper::Decrypt(cipherText, keys.KEY, keys.IV));
    const auto& assets = bundle->assets();
    cache.reserve(cache.size() + assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i)
        if (assets[i].kind == engine::AssetKind::Text) cache[assets[i].name] = bundle->LoadBytes(i);
    // The cache holds its own byte vectors by now, so the bundle can go with its assets.
    bundle->Unload(true);
}

}  // namespace jex
