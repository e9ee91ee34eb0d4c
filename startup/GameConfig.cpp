/*
 * Loads the packaged configuration, keeps the announced remote versions, and builds the
 * stored-version keys and the remote document's address. One process-wide State holds the cached
 * configuration, the remote record, the clock and the last logged failure, and the static reset
 * clears all four. localConfig answers a failed load with a logged reason and null, while
 * RemoteConfigUrl turns that null into a GameConfigError, so their callers need different
 * handling.
 */
#include "startup/GameConfig.h"

#include <fmt/format.h>

#include <limits>

#include "foundation/CurrentBundleVersion.h"
#include "foundation/GameUtil.h"
#include "foundation/PathUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Base64.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "startup/JsonKind.h"

namespace jex {

namespace {
struct State {
    std::shared_ptr<GameConfig> local;
    std::shared_ptr<RemoteGameConfig> remote;
    GameConfig::Clock clock;
    std::string lastFailure;  // logged once until it changes or a load succeeds
};

// A function-local static is built at first use, so the initialisers below and those of other
// source files can reach it whatever order they run in.
State& S() {
    static State s;
    return s;
}

const bool g_reset = engine::RegisterStaticReset([] {
    S().local.reset();
    S().remote.reset();
    S().clock = nullptr;
    S().lastFailure.clear();
});

// GameUtil.gamePlatform reads the tag from here.
const bool g_provider = (GameUtil::SetPlatformTagProvider([]() -> std::optional<std::string> {
                             // Asking for the platform tag may therefore trigger the first load of
                             // the packaged configuration.
                             auto c = GameConfig::localConfig();
                             if (!c) return std::nullopt;
                             return c->platform();
                         }),
                         true);

// Only an absent field gives the fallback. A field that is present with another type throws, null
// included: "m_platform": null is an error and not the default platform.
std::string StringField(const nlohmann::json& j, const char* name, std::string fallback) {
    auto it = j.find(name);
    if (it == j.end()) return fallback;
    if (!it->is_string())
        throw GameConfigError(fmt::format("the field {0} is {1}, not a string", name, JsonKind(*it)));
    return it->get<std::string>();
}

void FailedLoad(const std::string& reason) {
    // localConfig tries again at each call while it fails, so without this check one lasting fault
    // would fill the log.
    if (S().lastFailure == reason) return;
    S().lastFailure = reason;
    engine::Log::Error(reason);
}

const std::string& OrConfig(GameConfig& c, std::string& field, const char* key) {
    // A value found is kept in the field, so later changes to the map no longer show through the
    // getter. While both are empty, each call looks again.
    if (field.empty()) field = c.GetConfig(key);
    return field;
}
}  // namespace

const std::string& GameConfig::subVersion() {
    return OrConfig(*this, m_subVersion, "subVersion");
}
const std::string& GameConfig::resVersion() {
    return OrConfig(*this, m_resVersion, "resVersion");
}
const std::string& GameConfig::assetDomain() {
    return OrConfig(*this, m_assetDomain, "assetDomain");
}

std::string GameConfig::GetConfig(const std::string& key) const {
    // configs_ is set at construction and becomes null only when the object is moved from; such an
    // object must not be asked.
    auto it = configs_->find(key);
    return it == configs_->end() ? std::string() : it->second;
}

std::shared_ptr<GameConfig> GameConfig::localConfig() {
    auto& s = S();
    if (s.local) return s.local;
    const std::string file = engine::Application::dataPath() + "/resources/" + kResourceName + ".json";
    try {
        auto data = engine::Resources::LoadData(kResourceName);
        if (!data) {
            FailedLoad("The packaged configuration \"config\" is missing: no " + file +
                       " (jexpack config writes it)");
            return nullptr;
        }
        // The cache is assigned only after FromJson has succeeded, so a bad resource leaves it
        // empty and the next call starts afresh.
        s.local = std::make_shared<GameConfig>(FromJson(*data));
    } catch (const nlohmann::json::exception& e) {
        FailedLoad("The packaged configuration " + file + " is not JSON: " + e.what());
        return nullptr;
    } catch (const GameConfigError& e) {
        FailedLoad("The packaged configuration " + file + " is unusable: " + e.what());
        return nullptr;
    }
    s.lastFailure.clear();
    return s.local;
}

std::shared_ptr<GameConfig> GameConfig::m_localConfig() {
    return S().local;
}

std::shared_ptr<RemoteGameConfig> GameConfig::remoteConfig() {
    auto& s = S();
    if (!s.remote) s.remote = std::make_shared<RemoteGameConfig>();
    return s.remote;
}

void GameConfig::setRemoteConfig(std::shared_ptr<RemoteGameConfig> config) {
    // Every later reset and reading writes into the record; there must be one.
    if (!config) throw std::invalid_argument("GameConfig.remoteConfig takes a RemoteGameConfig, not nil");
    // Whoever still holds the previous record keeps it, but SetRemoteConfig no longer writes to
    // that one.
    S().remote = std::move(config);
}

void GameConfig::ResetConfig() {
    SetRemoteConfig(std::nullopt, std::nullopt);
}

void GameConfig::SetRemoteConfig(const std::optional<std::string>& subVersion,
                                 const std::optional<std::string>& resVersion) {
    // The existing record is changed in place, so holders of the pointer see the new versions.
    auto r = remoteConfig();
    r->subVersion = subVersion && !subVersion->empty() ? *subVersion : "0";
    r->resVersion = resVersion && !resVersion->empty() ? *resVersion : "0";
}

std::string GameConfig::LocalSubVersionKey() {
    // With the version code in the key, an application with another code does not find the
    // versions stored by this one.
    return PathUtil::GetPlatformFolderForAssetBundles() + std::to_string(CurrentBundleVersion::versionCode) +
           "_subVersion";
}

std::string GameConfig::LocalResVersionKey() {
    return PathUtil::GetPlatformFolderForAssetBundles() + std::to_string(CurrentBundleVersion::versionCode) +
           "_resVersion";
}

std::int64_t GameConfig::FileTimeUtc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    // 1601-01-01 lies 11,644,473,600 seconds before the Unix epoch.
    constexpr std::int64_t kEpochDifference = 116444736000000000;
    // The cast counts in ticks of 100 ns from the Unix epoch, and the constant moves the origin to
    // 1601. One second after the Unix epoch gives 10000000 + 116444736000000000 =
    // 116444736010000000.
    return duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(t.time_since_epoch()).count() +
           kEpochDifference;
}

void GameConfig::SetClock(Clock clock) {
    S().clock = std::move(clock);
}

std::string GameConfig::RemoteConfigUrl() {
    auto local = localConfig();
    if (!local) throw GameConfigError("no packaged configuration \"config\": the asset domain is unknown");
    auto now = S().clock ? S().clock() : std::chrono::system_clock::now();
    return local->assetDomain() + (GameUtil::isDebug() ? "/config_debug.json?t=" : "/config.json?t=") +
           std::to_string(FileTimeUtc(now));
}

GameConfig GameConfig::FromJson(const nlohmann::json& j) {
    // Without this check an array or a number would pass as a configuration made of defaults,
    // since looking up a name in it simply finds nothing.
    if (!j.is_object()) throw GameConfigError("it is " + JsonKind(j) + ", not an object");
    GameConfig c;
    c.m_platform = StringField(j, "m_platform", kDefaultPlatform);
    c.m_subVersion = StringField(j, "m_subVersion", "");
    c.m_resVersion = StringField(j, "m_resVersion", "");
    c.m_assetDomain = StringField(j, "m_assetDomain", "");
    // An absent key and an empty one are both accepted and leave patchPublicKey empty.
    std::string key = StringField(j, "patchPublicKey", "");
    if (!key.empty()) {
        try {
            c.patchPublicKey = engine::Base64Decode(key);
        } catch (const std::invalid_argument&) {
            throw GameConfigError("the field patchPublicKey is not Base64");
        }
        // Valid Base64 may still decode to another length, so the size is checked separately.
        if (c.patchPublicKey.size() != kPatchPublicKeyBytes)
            throw GameConfigError(
                fmt::format("the field patchPublicKey holds {0} bytes, not the {1} of a key",
                            c.patchPublicKey.size(), kPatchPublicKeyBytes));
    }
    if (auto it = j.find("patchMaxBytes"); it != j.end()) {
        std::optional<std::int64_t> bytes;
        // The unsigned case comes first because is_number_integer is true for unsigned numbers as
        // well. A value above the signed 64-bit maximum leaves bytes unset and is refused instead
        // of turning negative. So 5000 is accepted here, -1 reaches the signed branch and fails
        // the test for 0, and 1.5 matches neither branch.
        if (it->is_number_unsigned()) {
            if (it->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                bytes = static_cast<std::int64_t>(it->get<std::uint64_t>());
        } else if (it->is_number_integer()) {
            // Positive values arrive here too when the JSON comes straight from ToJson, which
            // stores a signed number.
            bytes = it->get<std::int64_t>();
        }
        if (!bytes || *bytes <= 0)
            throw GameConfigError("the field patchMaxBytes is " + JsonKind(*it) +
                                  ", not a whole number of bytes above 0");
        c.patchMaxBytes = *bytes;
    }
    return c;
}

nlohmann::json GameConfig::ToJson() const {
    // These are the same names that FromJson reads, so a new field has to be added in both places.
    // The extra values in configs are not written.
    return {{"m_platform", m_platform},
            {"m_subVersion", m_subVersion},
            {"m_resVersion", m_resVersion},
            {"m_assetDomain", m_assetDomain},
            {"patchPublicKey", engine::Base64Encode(patchPublicKey)},
            {"patchMaxBytes", patchMaxBytes}};
}

}  // namespace jex
