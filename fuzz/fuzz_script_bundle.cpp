// The encrypted script bundle (lua.u3d) with a fixed key pair: the input as cipher text, and the
// input as a plain bundle that is encrypted first. Only std::exception subclasses may come out; a
// bundle that is indexed gives exactly its text assets.
#include <exception>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "script/CryptographHelper.h"
#include "script/KeyVData.h"
#include "script/ScriptBundle.h"

namespace {

const jex::KeyVData& Keys() {
    static const jex::KeyVData keys = [] {
        jex::KeyVData k;
        k.KEY.assign(jexfuzz::kScriptKey.begin(), jexfuzz::kScriptKey.end());
        k.IV.assign(jexfuzz::kScriptIv.begin(), jexfuzz::kScriptIv.end());
        return k;
    }();
    return keys;
}

// True when the bundle was indexed.
bool Index(std::span<const std::uint8_t> cipherText, jex::ScriptCache& cache) {
    try {
        jex::IndexScriptBundle(cipherText, Keys(), cache);
        return true;
    } catch (const std::exception& e) {
        jexfuzz::Check(*e.what() != '\0', "an error without a message");
        return false;
    } catch (...) {
        jexfuzz::Finding("IndexScriptBundle: a non-standard exception");
    }
}

// What the cache must hold for a plain bundle that indexed: its text assets, the last of a name.
jex::ScriptCache Expected(std::span<const std::uint8_t> plain) {
    jex::ScriptCache want;
    auto bundle = engine::AssetBundle::LoadFromMemory(plain);
    for (std::size_t i = 0; i < bundle->assets().size(); ++i)
        if (bundle->assets()[i].kind == engine::AssetKind::Text)
            want[bundle->assets()[i].name] = bundle->LoadBytes(i);
    return want;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = jexfuzz::Span(data, size);
    jex::ScriptCache cache;
    Index(input, cache);

    jex::ScriptCache plainCache;
    auto cipher = jex::CryptographHelper::Encrypt(input, Keys().KEY, Keys().IV);
    if (Index(cipher, plainCache)) {
        jex::ScriptCache want;
        try {
            want = Expected(input);
        } catch (const std::exception& e) {
            jexfuzz::Finding(std::string("indexed a bundle that does not open on its own: ") + e.what());
        }
        jexfuzz::Check(plainCache == want, "the script cache is not the bundle's text assets");
    }
    engine::Log::Clear();
    return 0;
}
