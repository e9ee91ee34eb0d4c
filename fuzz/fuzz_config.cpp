// The configuration's two parsers of outside input, on every input: the remote configuration
// document (fetched from the content server) and the packaged configuration "config". A document is
// refused with a reason and changes nothing, or read; a read one decides the same every time and
// never stores an empty version. An accepted packaged configuration has a usable key and ceiling and
// survives its own JSON form.
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/GameUtil.h"
#include "fuzz/FuzzSupport.h"
#include "startup/GameConfig.h"
#include "startup/RemoteConfigDocument.h"

using jexfuzz::Check;

namespace {
void Document(std::string_view body) {
    jex::GameUtil::loginServer = "before";
    jex::GameUtil::loginServerPort = 1;
    jex::GameUtil::isAlias = false;
    jex::GameConfig::SetRemoteConfig("pre", "pre");
    for (const char* tag : {"taptap", "android"}) {
        std::optional<jex::RemoteConfigDocument> doc;
        try {
            doc = jex::RemoteConfigDocument::Parse(body, tag, 1705);
        } catch (const jex::ConfigDocumentError& e) {
            Check(*e.what() != '\0', "a refusal without a reason");
        } catch (const std::exception& e) {
            jexfuzz::Finding(std::string("Parse: not a ConfigDocumentError: ") + e.what());
        }
        auto remote = jex::GameConfig::remoteConfig();
        Check(jex::GameUtil::loginServer == "before" && jex::GameUtil::loginServerPort == 1 &&
                  !jex::GameUtil::isAlias && remote->subVersion == "pre" && remote->resVersion == "pre",
              "reading a document applied something");
        if (!doc) continue;
        auto decision = doc->Apply();
        Check(decision == jex::RemoteConfigDocument::Parse(body, tag, 1705).decision(),
              "one document, two decisions");
        Check(!remote->subVersion.empty() && !remote->resVersion.empty(), "an empty remote version");
        jex::GameUtil::loginServer = "before";
        jex::GameUtil::loginServerPort = 1;
        jex::GameUtil::isAlias = false;
        jex::GameConfig::SetRemoteConfig("pre", "pre");
    }
}

void Packaged(const std::uint8_t* data, std::size_t size) {
    nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return;
    std::optional<jex::GameConfig> c;
    try {
        c.emplace(jex::GameConfig::FromJson(j));
    } catch (const jex::GameConfigError& e) {
        Check(*e.what() != '\0', "a GameConfigError without a message");
        return;
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("FromJson: not a GameConfigError: ") + e.what());
    }
    Check(c->patchPublicKey.empty() || c->patchPublicKey.size() == jex::GameConfig::kPatchPublicKeyBytes,
          "accepted a patch key of unusable length");
    Check(c->patchMaxBytes > 0, "accepted a download ceiling of 0 or less");
    std::optional<jex::GameConfig> again;
    try {
        again.emplace(jex::GameConfig::FromJson(c->ToJson()));
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("the configuration does not read back its own JSON form: ") + e.what());
    }
    Check(again->m_platform == c->m_platform && again->m_subVersion == c->m_subVersion &&
              again->m_resVersion == c->m_resVersion && again->m_assetDomain == c->m_assetDomain &&
              again->patchPublicKey == c->patchPublicKey && again->patchMaxBytes == c->patchMaxBytes,
          "the configuration changed on its way through its JSON form");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Document(std::string_view(reinterpret_cast<const char*>(data), size));
    Packaged(data, size);
    return 0;
}
