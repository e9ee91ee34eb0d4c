#pragma once
// Packaged resources, loaded by name from <package>/resources/<name>.<ext>: text assets as raw
// files (.txt or .bytes), data assets as JSON (.json, byte arrays as Base64 strings).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
  public:
    // The bytes of a text asset, or nothing when there is none.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& name);
    static std::optional<std::string> LoadText(const std::string& name);
    // A data asset's fields, or nothing; a file that is no JSON throws.
    static std::optional<nlohmann::json> LoadData(const std::string& name);
    // A Base64 field of a data asset, decoded.
    static std::vector<std::uint8_t> BytesField(const nlohmann::json& data, const std::string& field);
};

}  // namespace engine
