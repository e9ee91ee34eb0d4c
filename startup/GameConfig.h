#pragma once
// The local configuration packaged with the application (the resource "config": the platform tag,
// the packaged data and resource versions, the asset domain) and the record of the versions that
// the remote configuration document announces, with the stored keys that remember which patches
// are unpacked. RemoteConfigDocument.h reads the document itself.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup/RemoteGameConfig.h"

namespace jex {

class GameConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GameConfig {
  public:
    static constexpr const char* kResourceName = "config";
    static constexpr const char* kDefaultPlatform = "taptap";
    static constexpr std::int64_t kDefaultPatchMaxBytes = 2147483648;
    static constexpr std::size_t kPatchPublicKeyBytes = 32;

    // An empty configuration: no versions, no domain, the platform "taptap", no extra values.
    GameConfig() = default;
    // One configuration, one map of extra values: a copy would share it, so there is none.
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;
    GameConfig(GameConfig&&) = default;
    GameConfig& operator=(GameConfig&&) = default;

    std::string m_platform = kDefaultPlatform;
    std::string m_subVersion;
    std::string m_resVersion;
    std::string m_assetDomain;  // the content server's base URL, without a trailing "/"
    // Of our own, read by the patch road: the raw Ed25519 public key that patch archives are
    // checked against (empty: every patch is refused), and the download ceiling when a patch's
    // size is not announced.
    std::vector<std::uint8_t> patchPublicKey;
    std::int64_t patchMaxBytes = kDefaultPatchMaxBytes;

    // Extra keyed values in key order: empty at first, and nothing in the system fills them; scripts
    // reach the same map ("DictStrStr").
    using Configs = std::map<std::string, std::string>;
    const std::shared_ptr<Configs>& configs() const { return configs_; }

    const std::string& platform() const { return m_platform; }
    void setPlatform(std::string v) { m_platform = std::move(v); }
    // The field when it is not empty; else GetConfig of the same name, which is kept in the field.
    const std::string& subVersion();
    void setSubVersion(std::string v) { m_subVersion = std::move(v); }
    const std::string& resVersion();
    void setResVersion(std::string v) { m_resVersion = std::move(v); }
    const std::string& assetDomain();
    void setAssetDomain(std::string v) { m_assetDomain = std::move(v); }
    // The value under key in configs, or "".
    std::string GetConfig(const std::string& key) const;

    // The packaged configuration, loaded the first time and then kept. Null while it cannot be had:
    // a missing resource, or one that is not JSON, not an object or has a field of the wrong type
    // (the reason is logged); the next call tries again.
    static std::shared_ptr<GameConfig> localConfig();
    // The cache of localConfig, without loading.
    static std::shared_ptr<GameConfig> m_localConfig();

    // The announced versions: one record, made at first use and kept for the process (a restart of
    // the game keeps it too). Setting null throws std::invalid_argument.
    static std::shared_ptr<RemoteGameConfig> remoteConfig();
    static void setRemoteConfig(std::shared_ptr<RemoteGameConfig> config);
    // Both remote versions "0".
    static void ResetConfig();
    // A missing or empty version is kept as "0".
    static void SetRemoteConfig(const std::optional<std::string>& subVersion,
                                const std::optional<std::string>& resVersion);

    // The stored keys of the unpacked versions: platform folder + version code + "_subVersion" or
    // "_resVersion" ("android1705_resVersion", "debug/android1705_resVersion" in debug mode), made
    // anew at each read.
    static std::string LocalSubVersionKey();
    static std::string LocalResVersionKey();

    // The remote configuration document's address: the asset domain + "/config.json?t=" (in debug
    // mode "/config_debug.json?t=") + the current time as a file time, which only defeats caches.
    // Throws GameConfigError without a packaged configuration.
    static std::string RemoteConfigUrl();
    // 100-nanosecond intervals since 1601-01-01 00:00 UTC.
    static std::int64_t FileTimeUtc(std::chrono::system_clock::time_point t);
    // The clock of RemoteConfigUrl; an empty one restores the system's. The static reset restores it.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock clock);

    // The packaged resource's JSON form: the fields above by name (m_platform, m_subVersion,
    // m_resVersion, m_assetDomain, patchPublicKey in Base64, patchMaxBytes), each optional; other
    // members are ignored. FromJson throws GameConfigError naming the field that is wrong.
    static GameConfig FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;

  private:
    std::shared_ptr<Configs> configs_ = std::make_shared<Configs>();
};

}  // namespace jex
