#pragma once
// The kinds of asset a bundle's table names.
#include <optional>
#include <string_view>

namespace engine {

enum class AssetKind { Text, Texture, Sprite, Audio, Shader, Data, Template, Scene, Manifest };

// The kind's name in bundle.json ("text", "texture", ...).
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

}  // namespace engine
