// The script bundle's key data from the package ("des": {"KEY": Base64, "IV": Base64, "version"}):
// anything unusable is a KeyVDataError; what is accepted has usable lengths and survives its own
// JSON form.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "script/KeyVData.h"

using jexfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    jex::KeyVData d;
    try {
        d = jex::KeyVData::FromJson(j);
    } catch (const jex::KeyVDataError& e) {
        Check(*e.what() != '\0', "a KeyVDataError without a message");
        return 0;
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("FromJson: not a KeyVDataError: ") + e.what());
    }
    Check(d.KEY.size() == 16 || d.KEY.size() == 24 || d.KEY.size() == 32,
          "accepted a KEY of unusable length");
    Check(d.IV.size() == 16, "accepted an IV of unusable length");
    jex::KeyVData again;
    try {
        again = jex::KeyVData::FromJson(d.ToJson());
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("key data does not read back its own JSON form: ") + e.what());
    }
    Check(again.KEY == d.KEY && again.IV == d.IV && again.version == d.version,
          "key data changed on its way through its JSON form");
    return 0;
}
