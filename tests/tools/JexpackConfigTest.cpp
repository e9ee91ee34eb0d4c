// jexpack config as a process: the packaged configuration and the remote document it writes read
// back as the player reads them, and what it refuses to write.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/Base64.h"
#include "startup/GameConfig.h"
#include "startup/RemoteConfigDocument.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;
using jextest::ReadFile;
using jextest::WriteFile;

namespace {

const std::string kKey = engine::Base64Encode(std::string(32, '\x05'));

class JexpackConfig : public jextest::EngineTest {
  protected:
    // jexpack config on the description text; its exit code, stderr in err.
    int Config(const std::string& desc, std::string& err, bool remoteOut = true) {
        WriteFile(root() / "desc/config.json", desc);
        std::string cmd = std::string("'") + JEXPACK_PATH + "' config --desc '" +
                          (root() / "desc/config.json").string() + "' --out '" +
                          (root() / "pkg/resources/config.json").string() + "'";
        if (remoteOut) cmd += " --remote-out '" + (root() / "cdn/config.json").string() + "'";
        cmd += " 2>'" + (root() / "err").string() + "' >/dev/null";
        int status = std::system(cmd.c_str());
        err = ReadFile(root() / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST_F(JexpackConfig, WritesWhatThePlayerReads) {
    WriteFile(root() / "desc/keys/patch.pub", kKey + "\n");  // as the key tool writes it
    std::string err;
    ASSERT_EQ(Config(R"({"platform": "fennick", "assetDomain": "http://127.0.0.1:8080/cdn", "resVersion": "2",
                         "patchPublicKeyFile": "keys/patch.pub", "patchMaxBytes": 1048576,
                         "remote": {"domain": "127.0.0.1", "port": 11101,
                                    "fennick": {"update": "1", "1705": "3|12_20480"}}})",
                     err),
              0)
        << err;
    auto config =
        jex::GameConfig::FromJson(nlohmann::json::parse(ReadFile(root() / "pkg/resources/config.json")));
    EXPECT_EQ(config.m_platform, "fennick");
    EXPECT_EQ(config.m_assetDomain, "http://127.0.0.1:8080/cdn");
    EXPECT_EQ(config.m_resVersion, "2");
    EXPECT_EQ(config.m_subVersion, "");
    EXPECT_EQ(config.patchPublicKey, std::vector<std::uint8_t>(32, 5));
    EXPECT_EQ(config.patchMaxBytes, 1048576);
    auto doc = jex::RemoteConfigDocument::Parse(ReadFile(root() / "cdn/config.json"), "fennick", 1705);
    EXPECT_TRUE(doc.decision().update);
    doc.Apply();
    EXPECT_EQ(jex::GameConfig::remoteConfig()->resVersion, "12_20480");

    // The least: a domain; the rest take the player's defaults.
    ASSERT_EQ(Config(R"({"assetDomain": "http://cdn.example.com"})", err, false), 0) << err;
    config = jex::GameConfig::FromJson(nlohmann::json::parse(ReadFile(root() / "pkg/resources/config.json")));
    EXPECT_EQ(config.m_platform, "taptap");
    EXPECT_TRUE(config.patchPublicKey.empty());
    EXPECT_EQ(config.patchMaxBytes, 2147483648);
}

TEST_F(JexpackConfig, RefusesWhatThePlayerCouldNotUse) {
    const struct {
        std::string desc;
        std::string says;
        bool remoteOut = true;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"assetDomain": "http://a", "remote": {}, "platfrom": "x"})", "unknown member \"platfrom\""},
        {R"({"platform": "taptap"})", "\"assetDomain\" is required"},
        {R"({"assetDomain": "http://a/"})", "\"assetDomain\" ends with \"/\""},
        {R"({"assetDomain": 5})", "\"assetDomain\" is no string"},
        {R"({"assetDomain": "http://a", "patchPublicKey": "AAAA"})",
         "the field patchPublicKey holds 3 bytes, not the 32 of a key"},
        {R"({"assetDomain": "http://a", "patchPublicKey": ")" + kKey + R"(", "patchPublicKeyFile": "k"})",
         "give either \"patchPublicKey\" or \"patchPublicKeyFile\""},
        {R"({"assetDomain": "http://a", "patchPublicKeyFile": "../outside.pub"})", ".."},
        {R"({"assetDomain": "http://a", "patchMaxBytes": 0})", "patchMaxBytes"},
        {R"({"assetDomain": "http://a", "remote": {"taptap": {"port": "9100"}}})",
         "the player would refuse \"remote\": the member \"port\" of the section \"taptap\" is a string"},
        {R"({"assetDomain": "http://a", "remote": {"ios": {}}})", "it has no section"},
        {R"({"assetDomain": "http://a", "remote": {"taptap": {}}})", "give --remote-out", false},
        {R"({"assetDomain": "http://a"})", "--remote-out is given, but the description has no \"remote\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        fs::remove_all(root() / "pkg");
        fs::remove_all(root() / "cdn");
        std::string err;
        EXPECT_EQ(Config(c.desc, err, c.remoteOut), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(root() / "pkg/resources/config.json"));
        EXPECT_FALSE(fs::exists(root() / "cdn/config.json"));
    }

    // One file for both outputs is a bad command line.
    WriteFile(root() / "d.json", R"({"assetDomain": "http://a", "remote": {"taptap": {}}})");
    std::string cmd = std::string("'") + JEXPACK_PATH + "' config --desc '" + (root() / "d.json").string() +
                      "' --out '" + (root() / "x.json").string() + "' --remote-out '" +
                      (root() / "x.json").string() + "' >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}
