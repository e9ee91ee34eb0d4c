#pragma once
// The script bundle's key and IV: the packaged data asset "des" ({"KEY": Base64, "IV": Base64,
// "version": "..."}). The pair travels with the package; it is never logged.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace jex {

class KeyVDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class KeyVData {
  public:
    static constexpr const char* kResourceName = "des";

    std::vector<std::uint8_t> KEY;  // 16, 24 or 32 bytes
    std::vector<std::uint8_t> IV;   // 16 bytes
    std::string version;            // carried along; nothing reads it

    KeyVData() = default;
    KeyVData(const KeyVData&) = default;
    KeyVData(KeyVData&&) = default;
    KeyVData& operator=(const KeyVData&) = default;
    KeyVData& operator=(KeyVData&&) = default;
    // Wipes the key bytes so that they do not linger in freed memory.
    ~KeyVData();

    // The asset, loaded on first use and kept; null while the package has none, and then the next
    // call looks again. A malformed asset throws KeyVDataError.
    static const KeyVData* Instance();

    // The asset's JSON form, as the loader reads it and jexpack writes it. FromJson throws
    // KeyVDataError on missing fields, bad Base64 or unusable lengths.
    static KeyVData FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

}  // namespace jex
