#include "script/KeyVData.h"

#include <openssl/crypto.h>

#include <memory>

#include "platform/engine/Base64.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"

namespace jex {

namespace {
std::unique_ptr<KeyVData>& Cached() {
    static std::unique_ptr<KeyVData> instance;
    return instance;
}
const bool g_reset = engine::RegisterStaticReset([] { Cached().reset(); });

std::vector<std::uint8_t> Field(const nlohmann::json& j, const char* name) {
    if (!j.contains(name) || !j[name].is_string())
        throw KeyVDataError(std::string("key data has no Base64 field \"") + name + "\"");
    try {
        return engine::Base64Decode(j[name].get<std::string>());
    } catch (const std::invalid_argument&) {
        throw KeyVDataError(std::string("key data field \"") + name + "\" is not Base64");
    }
}
}  // namespace

KeyVData::~KeyVData() {
    if (!KEY.empty()) OPENSSL_cleanse(KEY.data(), KEY.size());
}

KeyVData KeyVData::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw KeyVDataError("key data is not a JSON object");
    KeyVData d;
    d.KEY = Field(j, "KEY");
    d.IV = Field(j, "IV");
    if (d.KEY.size() != 16 && d.KEY.size() != 24 && d.KEY.size() != 32)
        throw KeyVDataError("key data: KEY has " + std::to_string(d.KEY.size()) +
                            " bytes (16, 24 or 32 expected)");
    if (d.IV.size() != 16)
        throw KeyVDataError("key data: IV has " + std::to_string(d.IV.size()) + " bytes (16 expected)");
    if (j.contains("version")) {
        if (!j["version"].is_string()) throw KeyVDataError("key data: version is not a string");
        d.version = j["version"].get<std::string>();
    }
    return d;
}

nlohmann::json KeyVData::ToJson() const {
    return {{"KEY", engine::Base64Encode(KEY)}, {"IV", engine::Base64Encode(IV)}, {"version", version}};
}

const KeyVData* KeyVData::Instance() {
    auto& cached = Cached();
    if (!cached) {
        std::optional<nlohmann::json> data;
        try {
            data = engine::Resources::LoadData(kResourceName);
        } catch (const nlohmann::json::exception&) {
            throw KeyVDataError(std::string("packaged resource \"") + kResourceName + "\" is not JSON");
        }
        if (!data) return nullptr;
        cached = std::make_unique<KeyVData>(FromJson(*data));
    }
    return cached.get();
}

}  // namespace jex
