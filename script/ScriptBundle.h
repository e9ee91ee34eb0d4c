#pragma once
// The encrypted script bundle "lua.u3d": AES cipher text of an asset bundle whose text assets are
// the scripts, each named by its module key.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jex {

class KeyVData;

using ScriptCache = std::unordered_map<std::string, std::vector<std::uint8_t>>;

// The module key of a module name: every "." and "/" becomes "_" ("game.ui/main" -> "game_ui_main").
std::string ModuleKey(std::string_view moduleName);

// Decrypts the bundle and puts every text asset, in bundle order, into cache under its name (a later
// asset of a name replaces an earlier one). Throws on a wrong key, damaged bytes or no bundle.
void IndexScriptBundle(std::span<const std::uint8_t> cipherText, const KeyVData& keys, ScriptCache& cache);

}  // namespace jex
