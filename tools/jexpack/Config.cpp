/*
 * Turns a small JSON description into the packaged configuration and, on request, a remote
 * document. RunConfig rejects unknown members, maps the rest onto the names the player's reader
 * expects, and lets jex::GameConfig parse the result before anything is stored. The remote part is
 * checked after that, because its check needs the parsed platform. Both files are written at the
 * end, so a refused description leaves existing outputs untouched.
 */
#include "tools/jexpack/Config.h"

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "foundation/CurrentBundleVersion.h"
#include "platform/engine/Base64.h"
#include "startup/GameConfig.h"
#include "startup/RemoteConfigDocument.h"
#include "tools/jexpack/Commands.h"
#include "tools/jexpack/SafeTree.h"

namespace jexpack {

namespace {
using Json = nlohmann::json;

// A missing member gives the fallback, but one that is present with another type, JSON null
// included, throws; where is the prefix of the message.
std::string Text(const Json& desc, const char* name, const std::string& where, std::string fallback = "") {
    auto it = desc.find(name);
    if (it == desc.end()) return fallback;
    if (!it->is_string()) throw ToolError(where + ": \"" + name + "\" is no string");
    return it->get<std::string>();
}

// Strips blanks at both ends: "\tabc=\n" becomes "abc=". A string of blanks is emptied by the
// first loop, so the second has nothing to scan. The casts matter because isspace is undefined for
// negative char values.
std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

// Borrows the string's memory, so the string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}
}  // namespace

std::string RunConfig(const ConfigOptions& o) {
    auto raw = ReadWholeFile(o.desc);
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    Json desc = Json::parse(raw.begin(), raw.end(), nullptr, false);
    if (desc.is_discarded()) throw ToolError(o.desc + ": not JSON");
    if (!desc.is_object()) throw ToolError(o.desc + ": not a JSON object");
    static const std::set<std::string> known = {"platform",      "subVersion",     "resVersion",
                                                "assetDomain",   "patchPublicKey", "patchPublicKeyFile",
                                                "patchMaxBytes", "remote"};
    // A misspelt member stops the run here; otherwise "subversion" would just leave m_subVersion
    // empty.
    for (auto& [key, value] : desc.items())
        if (!known.count(key)) throw ToolError(o.desc + ": unknown member \"" + key + "\"");

    // The packaged form, checked by the player's own reader.
    Json packaged = {{"m_platform", Text(desc, "platform", o.desc, jex::GameConfig::kDefaultPlatform)},
                     {"m_subVersion", Text(desc, "subVersion", o.desc)},
                     {"m_resVersion", Text(desc, "resVersion", o.desc)},
                     {"m_assetDomain", Text(desc, "assetDomain", o.desc)}};
    const std::string domain = packaged["m_assetDomain"];
    if (domain.empty())
        throw ToolError(o.desc + ": \"assetDomain\" is required: the content server's base URL");
    if (domain.back() == '/') throw ToolError(o.desc + ": \"assetDomain\" ends with \"/\"; give it without");
    // This tests presence, not content, so even an empty "patchPublicKey" beside the file form is
    // refused.
    if (desc.contains("patchPublicKey") && desc.contains("patchPublicKeyFile"))
        throw ToolError(o.desc + ": give either \"patchPublicKey\" or \"patchPublicKeyFile\"");
    std::string key = Text(desc, "patchPublicKey", o.desc);
    if (desc.contains("patchPublicKeyFile")) {
        // "conf/game.json" gives "conf", while a bare "game.json" gives an empty parent, for which
        // "." stands in below.
        std::string base = std::filesystem::path(o.desc).parent_path().string();
        auto bytes = ReadBelow(base.empty() ? "." : base, Text(desc, "patchPublicKeyFile", o.desc));
        // RunSignkey ends its public key file with a line break, which must not become part of the
        // packaged key.
        key = Trimmed(std::string(bytes.begin(), bytes.end()));
    }
    packaged["patchPublicKey"] = key;
    if (auto it = desc.find("patchMaxBytes"); it != desc.end()) packaged["patchMaxBytes"] = *it;
    jex::GameConfig config;
    try {
        config = jex::GameConfig::FromJson(packaged);
    } catch (const jex::GameConfigError& e) {
        throw ToolError(o.desc + ": " + e.what());
    }

    std::string remoteText;
    auto remote = desc.find("remote");
    if (remote != desc.end()) {
        if (!o.remoteOut)
            throw ToolError(o.desc + ": the description has \"remote\"; give --remote-out for it");
        // The same string is checked here and written below, so the check covers the exact bytes
        // of the output.
        remoteText = remote->dump(2) + "\n";
        try {
            jex::RemoteConfigDocument::Parse(remoteText, config.m_platform,
                                             jex::CurrentBundleVersion::versionCode);
        } catch (const jex::ConfigDocumentError& e) {
            throw ToolError(o.desc + ": the player would refuse \"remote\": " + e.what());
        }
    } else if (o.remoteOut) {
        throw ToolError(o.desc + ": --remote-out is given, but the description has no \"remote\"");
    }

    // Serialised from the parsed config, not from packaged, so the file holds what the reader took
    // in.
    const std::string packagedText = config.ToJson().dump(2) + "\n";
    if (o.remoteOut) WriteOutput(*o.remoteOut, Bytes(remoteText));
    WriteOutput(o.out, Bytes(packagedText));
    std::string done = "wrote " + o.out + " (platform " + config.m_platform + ", asset domain " + domain +
                       (config.patchPublicKey.empty() ? ", no patch key: every patch is refused)" : ")");
    if (o.remoteOut) done += " and the remote document " + *o.remoteOut;
    return done;
}

}  // namespace jexpack
