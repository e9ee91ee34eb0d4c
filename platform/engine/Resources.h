#pragma once
// Packaged resources, loaded by name from <package>/resources/<name>.<ext>: text assets as raw
// files (.txt or .bytes), data assets as JSON (.json, byte arrays as Base64 strings), object
// templates in the template format (.json, ObjectTemplate.h: "Prefabs/Canvas" is
// resources/Prefabs/Canvas.json), textures as PNG (.png).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetType;
class Object;

class Resources {
  public:
    // The packaged asset of that name as the type asks: a TextAsset (.txt, .bytes), an object
    // template's prototype root or its component (.json), a Texture2D or a Sprite of the whole
    // texture (.png); for Engine.Object the first of these that exists. Decoded once per name and
    // type, kept for the run; a template's asset references name other packaged resources (or,
    // with "bundle", open bundles). Null when there is none, and with a log line when it does not
    // decode. Never throws.
    static Object* Load(const std::string& name, const AssetType& type);

    // The bytes of a text asset, or nothing when there is none.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& name);
    static std::optional<std::string> LoadText(const std::string& name);
    // A data asset's fields, or nothing; a file that is no JSON throws.
    static std::optional<nlohmann::json> LoadData(const std::string& name);
    // A Base64 field of a data asset, decoded.
    static std::vector<std::uint8_t> BytesField(const nlohmann::json& data, const std::string& field);
};

}  // namespace engine
