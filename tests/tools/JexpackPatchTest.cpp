// jexpack signkey, sign and patch as processes: a key pair that the configuration takes, signatures
// that the player's check accepts, and signed patch archives in their place, named by their content.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Base64.h"
#include "startup/GameConfig.h"
#include "startup/PatchSignature.h"
#include "startup/PatchUnpacker.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;
using jex::PatchSignature;
using jextest::ReadFile;
using jextest::WriteFile;

namespace {

class JexpackPatch : public jextest::EngineTest {
  protected:
    // Runs in the temporary folder; the exit code, with stdout and stderr in out.
    int Run(const std::string& args, std::string* out = nullptr) const {
        std::string cmd = "cd '" + root().string() + "' && '" + JEXPACK_PATH + "' " + args + " >out 2>&1";
        int status = std::system(cmd.c_str());
        if (out) *out = ReadFile(root() / "out");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::uint8_t> Bytes(const fs::path& p) const {
        std::string s = ReadFile(p);
        return {s.begin(), s.end()};
    }
    std::vector<std::uint8_t> PublicKey() const {
        std::string text = ReadFile(root() / "keys/patch.pub");
        return engine::Base64Decode(text.substr(0, text.find('\n')));
    }
    // The single archive of kind below cdn/android1705, and its version.
    std::pair<fs::path, std::string> Archive(const std::string& kind) const {
        for (auto& e : fs::directory_iterator(root() / "cdn/android1705")) {
            std::string n = e.path().filename().string();
            if (n.starts_with(kind + "_") && n.ends_with(".zip"))
                return {e.path(), n.substr(kind.size() + 1, n.size() - kind.size() - 5)};
        }
        return {};
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(Run("signkey --out keys/patch.pem --pub-out keys/patch.pub", &signkeyOut), 0) << signkeyOut;
    }
    std::string signkeyOut;
};

TEST_F(JexpackPatch, SignkeyMakesAPairThatTheConfigurationTakesAndSignUses) {
    const std::string pem = ReadFile(root() / "keys/patch.pem");
    EXPECT_TRUE(pem.starts_with("-----BEGIN PRIVATE KEY-----\n")) << "PKCS#8 PEM";
    struct stat st {};
    ASSERT_EQ(::stat((root() / "keys/patch.pem").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(signkeyOut.find(pem.substr(28, 40)), std::string::npos) << "the key is never printed";
    ASSERT_EQ(PublicKey().size(), 32u);

    WriteFile(root() / "desc.json",
              R"({"assetDomain": "http://127.0.0.1:1/cdn", "patchPublicKeyFile": "keys/patch.pub"})");
    ASSERT_EQ(Run("config --desc desc.json --out pkg/config.json"), 0);
    auto config = jex::GameConfig::FromJson(nlohmann::json::parse(ReadFile(root() / "pkg/config.json")));
    EXPECT_EQ(config.patchPublicKey, PublicKey());

    WriteFile(root() / "file.bin", "any file at all");
    ASSERT_EQ(Run("sign --key keys/patch.pem --in file.bin --out file.bin.sig"), 0);
    auto sig = Bytes(root() / "file.bin.sig");
    EXPECT_EQ(sig.size(), 64u);
    EXPECT_EQ(
        PatchSignature::Check(PatchSignature::FileDigest((root() / "file.bin").string()), sig, PublicKey()),
        "");
    WriteFile(root() / "file.bin", "any file at all!");
    EXPECT_NE(
        PatchSignature::Check(PatchSignature::FileDigest((root() / "file.bin").string()), sig, PublicKey()),
        "");
}

TEST_F(JexpackPatch, PatchPlacesSignedArchivesNamedByTheirContent) {
    WriteFile(root() / "res/lua.u3d", "scripts v1");
    WriteFile(root() / "res/ui/main.u3d", "ui v1");
    WriteFile(root() / "data/des/table.bytes", "table v1");
    for (const char* kind : {"res", "data"}) {
        SCOPED_TRACE(kind);
        std::string out;
        ASSERT_EQ(Run(std::string("patch --kind ") + kind + " --src " + kind +
                          " --key keys/patch.pem --out cdn --version-out " + kind + ".version",
                      &out),
                  0)
            << out;
        auto [zip, version] = Archive(kind);
        ASSERT_FALSE(version.empty());
        EXPECT_EQ(ReadFile(root() / (std::string(kind) + ".version")), version + "\n");
        // A resource version announces the archive's size in kilobytes.
        if (std::string(kind) == "res")
            EXPECT_EQ(version.substr(version.find('_') + 1),
                      std::to_string((fs::file_size(zip) + 1023) / 1024));
        else
            EXPECT_EQ(version.find('_'), std::string::npos);
        EXPECT_EQ(PatchSignature::Check(PatchSignature::FileDigest(zip.string()),
                                        Bytes(zip.string() + ".sig"), PublicKey()),
                  "");
        jex::PatchUnpacker u(zip.string(), (root() / "unpacked" / kind).string());
        while (u.Next() == jex::PatchUnpacker::Step::Batch) {
        }
        EXPECT_FALSE(u.failed());
    }
    EXPECT_EQ(ReadFile(root() / "unpacked/res/ui/main.u3d"), "ui v1");
    EXPECT_EQ(ReadFile(root() / "unpacked/data/des/table.bytes"), "table v1");

    // The same content packs to the same version; a change gives a new one.
    const std::string first = Archive("res").second;
    fs::remove_all(root() / "cdn");
    ASSERT_EQ(Run("patch --kind res --src res --key keys/patch.pem --out cdn"), 0);
    EXPECT_EQ(Archive("res").second, first);
    WriteFile(root() / "res/lua.u3d", "scripts v2");
    fs::remove_all(root() / "cdn");
    ASSERT_EQ(Run("patch --kind res --src res --key keys/patch.pem --out cdn"), 0);
    EXPECT_NE(Archive("res").second, first);
    ASSERT_EQ(Run("patch --kind data --src data --key keys/patch.pem --out cdn --version 3"), 0);
    EXPECT_TRUE(fs::exists(root() / "cdn/android1705/data_3.zip.sig"));
}

TEST_F(JexpackPatch, RefusesWhatWouldNotMakeASignedPatch) {
    WriteFile(root() / "res/lua.u3d", "scripts");
    fs::create_directories(root() / "empty");
    WriteFile(root() / "not-a-key.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"patch --kind both --src res --key keys/patch.pem --out cdn", "--kind is res or data"},
        {"patch --kind res --src empty --key keys/patch.pem --out cdn", "no files"},
        {"patch --kind res --src res --key not-a-key.pem --out cdn", "not a PEM private key"},
        {"patch --kind res --src res --key keys/patch.pem --out cdn --version a/b", "not a version"},
        {"patch --kind res --src res --key keys/patch.pem --out cdn --version 0", "not a version"},
        {"sign --key keys/patch.pub --in res/lua.u3d --out x.sig", "not a PEM private key"},
        {"signkey --out k.pem --pub-out ./k.pem", "are one file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out;
        EXPECT_NE(Run(c.args, &out), 0);
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(root() / "cdn"));
}

}  // namespace
