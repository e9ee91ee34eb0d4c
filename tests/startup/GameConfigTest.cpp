// The packaged configuration "config": loading with its refusals and retries, the getters that fall
// back on the extra values, the remote versions, the stored version keys and the document's URL
// under the debug switch, and the platform tag that GameUtil reads.
#include <gtest/gtest.h>

#include "foundation/GameUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Base64.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "startup/GameConfig.h"
#include "startup/RemoteGameConfig.h"
#include "tests/support/TestEngine.h"

using namespace jex;
using engine::LogType;

namespace {

class LocalConfig : public jextest::EngineTest {
  protected:
    void Package(const std::string& text) {
        jextest::WriteFile(std::filesystem::path(package()) / "resources/config.json", text);
    }
    std::string File() const { return package() + "/resources/config.json"; }
};

const std::string kKey = engine::Base64Encode(std::string(32, '\x07'));

}  // namespace

TEST_F(LocalConfig, ReadsThePackagedFields) {
    Package(R"({"m_platform": "fennick", "m_subVersion": "3", "m_resVersion": "12_20480",
                "m_assetDomain": "http://cdn.example.com/game", "patchPublicKey": ")" +
            kKey + R"(", "patchMaxBytes": 1048576, "somethingElse": [1, 2]})");
    auto c = GameConfig::localConfig();
    ASSERT_TRUE(c);
    EXPECT_EQ(GameConfig::localConfig(), c);  // loaded once, then kept
    EXPECT_EQ(GameConfig::m_localConfig(), c);
    EXPECT_EQ(c->platform(), "fennick");
    EXPECT_EQ(c->subVersion(), "3");
    EXPECT_EQ(c->resVersion(), "12_20480");
    EXPECT_EQ(c->assetDomain(), "http://cdn.example.com/game");
    EXPECT_EQ(c->patchPublicKey, std::vector<std::uint8_t>(32, 7));
    EXPECT_EQ(c->patchMaxBytes, 1048576);
    EXPECT_TRUE(c->configs()->empty());
    EXPECT_EQ(GameUtil::gamePlatform(), "fennick");
    EXPECT_FALSE(GameUtil::IsTaptapPlatform());
    // What jexpack writes reads back the same.
    auto again = GameConfig::FromJson(c->ToJson());
    EXPECT_EQ(again.m_platform, "fennick");
    EXPECT_EQ(again.patchPublicKey, c->patchPublicKey);
    EXPECT_EQ(again.patchMaxBytes, 1048576);
}

TEST_F(LocalConfig, FieldsThatTheAssetLeavesOutTakeTheirDefaults) {
    Package("{}");
    auto c = GameConfig::localConfig();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->platform(), "taptap");
    EXPECT_TRUE(GameUtil::IsTaptapPlatform());
    EXPECT_EQ(c->subVersion(), "");  // not "0"
    EXPECT_EQ(c->resVersion(), "");
    EXPECT_EQ(c->assetDomain(), "");
    EXPECT_TRUE(c->patchPublicKey.empty());  // every patch is refused
    EXPECT_EQ(c->patchMaxBytes, 2147483648);

    // Empty fields fall back on the extra values, and keep what they found.
    (*c->configs())["subVersion"] = "9";
    (*c->configs())["assetDomain"] = "http://other.example.com";
    EXPECT_EQ(c->GetConfig("subVersion"), "9");
    EXPECT_EQ(c->GetConfig("nothing"), "");
    EXPECT_EQ(c->subVersion(), "9");
    EXPECT_EQ(c->m_subVersion, "9");
    EXPECT_EQ(c->assetDomain(), "http://other.example.com");
    c->configs()->clear();
    EXPECT_EQ(c->subVersion(), "9");
    c->setSubVersion("10");
    EXPECT_EQ(c->subVersion(), "10");
}

TEST_F(LocalConfig, AnUnusablePackagedConfigurationIsNullAndTriedAgain) {
    const struct {
        const char* name;
        std::string text;  // none: no file at all
        std::string logged;
    } cases[] = {
        {"missing", "", "The packaged configuration \"config\" is missing: no " + File()},
        {"not JSON", "{\"m_platform\": ", "The packaged configuration " + File() + " is not JSON: "},
        {"not an object", "[\"taptap\"]", "is unusable: it is an array, not an object"},
        {"null", "null", "is unusable: it is null, not an object"},
        {"a field of the wrong type", R"({"m_platform": 5})",
         "the field m_platform is a number, not a string"},
        {"a domain as an array", R"({"m_assetDomain": ["a"]})", "the field m_assetDomain is an array"},
        {"a key that is no Base64", R"({"patchPublicKey": "***"})", "the field patchPublicKey is not Base64"},
        {"a key of the wrong length", R"({"patchPublicKey": "AAAA"})",
         "the field patchPublicKey holds 3 bytes, not the 32 of a key"},
        {"no ceiling", R"({"patchMaxBytes": 0})", "the field patchMaxBytes is a number, not a whole number"},
        {"a negative ceiling", R"({"patchMaxBytes": -1})", "patchMaxBytes"},
        {"a ceiling with a fraction", R"({"patchMaxBytes": 1.5})", "with a fraction or an exponent"},
        {"a ceiling as text", R"({"patchMaxBytes": "1"})", "the field patchMaxBytes is a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetStatics();
        engine::Application::SetFolders(persistent(), package());
        std::filesystem::remove(File());
        if (!c.text.empty()) Package(c.text);
        EXPECT_EQ(GameConfig::localConfig(), nullptr);
        EXPECT_EQ(GameConfig::localConfig(), nullptr);  // tried again, logged once
        auto errors = Lines(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        // GameUtil's tag is an error while none is loaded.
        EXPECT_THROW(GameUtil::gamePlatform(), std::runtime_error);
        EXPECT_THROW(GameUtil::IsTaptapPlatform(), std::runtime_error);
        // Mended, the next call loads it.
        Package(R"({"m_platform": "taptap"})");
        ASSERT_TRUE(GameConfig::localConfig());
        EXPECT_TRUE(GameUtil::IsTaptapPlatform());
    }
}

TEST_F(LocalConfig, RemoteVersionsStartAt0AndNeverHoldAnEmptyOne) {
    auto r = GameConfig::remoteConfig();
    EXPECT_EQ(r->subVersion, "0");
    EXPECT_EQ(r->resVersion, "0");
    GameConfig::SetRemoteConfig("3", "12_20480");
    EXPECT_EQ(GameConfig::remoteConfig(), r);  // one record
    EXPECT_EQ(r->subVersion, "3");
    EXPECT_EQ(r->resVersion, "12_20480");
    GameConfig::SetRemoteConfig(std::nullopt, "");
    EXPECT_EQ(r->subVersion, "0");
    EXPECT_EQ(r->resVersion, "0");
    GameConfig::SetRemoteConfig("a", "b");
    GameConfig::ResetConfig();
    EXPECT_EQ(r->subVersion, "0");
    EXPECT_EQ(r->resVersion, "0");
    auto other = std::make_shared<RemoteGameConfig>();
    GameConfig::setRemoteConfig(other);
    EXPECT_EQ(GameConfig::remoteConfig(), other);
    EXPECT_THROW(GameConfig::setRemoteConfig(nullptr), std::invalid_argument);
    EXPECT_EQ(GameConfig::remoteConfig(), other);
}

TEST_F(LocalConfig, TheArchiveSizeThatAResourceVersionCarries) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"12_20480", 20480},     {"12_20480_x", 20480},   {"12", std::nullopt},
        {"12_", std::nullopt},   {"12__5", std::nullopt}, {"_7", 7},
        {"12_2k", std::nullopt}, {"12_-1", std::nullopt}, {"1_99999999999999999999", std::nullopt},
        {"0", std::nullopt},
    };
    for (auto& [version, kb] : cases) EXPECT_EQ(RemoteGameConfig::ArchiveKilobytes(version), kb) << version;
}

TEST_F(LocalConfig, TheVersionKeysAndTheDocumentsAddressFollowTheDebugSwitch) {
    Package(R"({"m_assetDomain": "http://cdn.example.com/game"})");
    // 2020-01-01 00:00 UTC as a file time.
    GameConfig::SetClock(
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1577836800)); });
    EXPECT_EQ(GameConfig::FileTimeUtc(std::chrono::system_clock::time_point()), 116444736000000000);
    EXPECT_EQ(GameConfig::LocalResVersionKey(), "android1705_resVersion");
    EXPECT_EQ(GameConfig::LocalSubVersionKey(), "android1705_subVersion");
    EXPECT_EQ(GameConfig::RemoteConfigUrl(), "http://cdn.example.com/game/config.json?t=132223104000000000");
    GameUtil::SetIsDebug(true);
    EXPECT_EQ(GameConfig::LocalResVersionKey(), "debug/android1705_resVersion");
    EXPECT_EQ(GameConfig::LocalSubVersionKey(), "debug/android1705_subVersion");
    EXPECT_EQ(GameConfig::RemoteConfigUrl(),
              "http://cdn.example.com/game/config_debug.json?t=132223104000000000");
    GameUtil::SetIsDebug(false);
    // The system's clock once the fixed one is gone: a time stamp of these days.
    GameConfig::SetClock(nullptr);
    std::string url = GameConfig::RemoteConfigUrl();
    std::int64_t t = std::stoll(url.substr(url.find("?t=") + 3));
    EXPECT_GT(t, 132223104000000000);
}

TEST_F(LocalConfig, TheDocumentsAddressNeedsAPackagedConfiguration) {
    EXPECT_THROW(GameConfig::RemoteConfigUrl(), GameConfigError);
}
