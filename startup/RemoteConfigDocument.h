#pragma once
// The remote configuration document: a JSON object fetched from the asset domain at every start,
// which names the game server, says whether patches are looked for and whether the application
// must be updated first, and which versions this application version should have.
//
//   {"domain": "s1.example.com", "port": 11101,
//    "taptap": {"update": "1", "open": "0", "minVersion": 1700, "1705": "3|12_20480", "1705port": 9200}}
//
// The members looked up are checked, all of them before anything is applied, so a document with a
// fault changes nothing; every other member is ignored. Types: a string is a JSON string, an integer
// a JSON number written without fraction or exponent that fits 32 bits. The section is the member
// named by the packaged configuration's platform tag, else "android". Precedence of the game server
// address, last wins: the top level, the section, then the version code's own keys ("1705domain").
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace jex {

class ConfigDocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the reading hands to the start-up's decision.
struct ConfigDecision {
    bool update = true;  // the patch check ("update" other than "0")
    bool open = false;   // the application-update road ("open" is "1")
    std::int32_t minVersion = 0;
    std::string apkName = "0";
    std::int32_t apkSize = 0;           // megabytes
    std::optional<std::string> appUrl;  // the link to open instead of a package, when given

    bool operator==(const ConfigDecision&) const = default;
};

class RemoteConfigDocument {
  public:
    // Reads and checks body for a build of that platform tag and version code; applies nothing.
    // The JSON literal null is a document too: it sets nothing and decides the defaults. Throws
    // ConfigDocumentError with the reason for a body that is not JSON, a document that is neither
    // an object nor null, has no usable section, or a looked-up member of another type.
    static RemoteConfigDocument Parse(std::string_view body, const std::string& platformTag,
                                      std::int32_t versionCode);

    // Sets the game server address and the alias flag in GameUtil and the remote versions, as the
    // document says, and gives the decision.
    ConfigDecision Apply() const;
    const ConfigDecision& decision() const { return decision_; }

    // The start-up's reading: the packaged configuration's platform tag and the build's version
    // code. A refused document, or no packaged configuration, is logged with the reason as an error
    // and gives nothing; then nothing is applied.
    static std::optional<ConfigDecision> Read(std::string_view body);

  private:
    ConfigDecision decision_;
    std::optional<std::string> loginServer_;
    std::optional<std::int32_t> loginServerPort_;
    std::optional<bool> isAlias_;
    std::optional<std::pair<std::string, std::string>> versions_;  // data, resource
};

}  // namespace jex
