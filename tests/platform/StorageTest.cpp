// Stored preferences, atomic file replacement, packaged resources and folders.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Base64.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "tests/support/TestEngine.h"

using namespace engine;
namespace fs = std::filesystem;

class Storage : public jextest::EngineTest {};

TEST_F(Storage, PrefsWrittenAtEndOfFrameAndReadBack) {
    Prefs::SetInt("jexdebug_local", 1);
    Prefs::SetFloat("vol", 0.25f);
    Prefs::SetString("Language_Key", "zh");
    EXPECT_FALSE(fs::exists(Prefs::FilePath()));  // nothing on disk before the frame ends
    Step();
    ASSERT_TRUE(fs::exists(Prefs::FilePath()));
    Prefs::Unload();
    EXPECT_EQ(Prefs::GetInt("jexdebug_local"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.25f);
    EXPECT_EQ(Prefs::GetString("Language_Key"), "zh");
    EXPECT_EQ(Prefs::GetInt("missing", -7), -7);
    EXPECT_EQ(Prefs::GetInt("Language_Key", 3), 3);  // another type reads as the default
    Prefs::DeleteKey("vol");
    Engine::Shutdown();  // quit writes too
    Prefs::Unload();
    EXPECT_FALSE(Prefs::HasKey("vol"));
    EXPECT_TRUE(Prefs::HasKey("Language_Key"));
}

TEST_F(Storage, DamagedPrefsFileStartsEmptyWithError) {
    jextest::WriteFile(Prefs::FilePath(), "{not json");
    EXPECT_EQ(Prefs::GetInt("a", 5), 5);
    EXPECT_TRUE(Logged(LogType::Error, "Stored preferences unreadable"));
}

TEST_F(Storage, PrefsValuesThatDoNotFitAreADamagedFile) {
    for (const char* text :
         {R"({"a": {"t": "i", "v": 1e10}})", R"({"a": {"t": "i", "v": 2147483648}})",
          R"({"a": {"t": "i", "v": 1.5}})", R"({"a": {"t": "f", "v": "x"}})", R"([{"t": "i", "v": 1}])"}) {
        Prefs::Unload();
        jextest::WriteFile(Prefs::FilePath(), text);
        EXPECT_FALSE(Prefs::HasKey("a")) << text;
        EXPECT_FALSE(Prefs::HasKey("0")) << text;
        EXPECT_TRUE(Logged(LogType::Error, "Stored preferences unreadable")) << text;
    }
    Prefs::Unload();
    jextest::WriteFile(Prefs::FilePath(),
                       R"({"a": {"t": "i", "v": -2147483648}, "b": {"t": "f", "v": 1e300}})");
    EXPECT_EQ(Prefs::GetInt("a"), INT_MIN);
    EXPECT_EQ(Prefs::GetFloat("b"), std::numeric_limits<float>::infinity());
}

TEST_F(Storage, PrefsKeepNonFiniteFloatsAndNonUtf8Strings) {
    Prefs::SetInt("kept", 7);
    Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("-inf", -std::numeric_limits<float>::infinity());
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetString("bytes",
                     "a\xff\xfe"
                     "b");
    Prefs::Save();
    EXPECT_FALSE(Logged(LogType::Error, "Stored preferences not written"));
    Prefs::Unload();
    EXPECT_EQ(Prefs::GetInt("kept"), 7);
    EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Prefs::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("bytes"),
              "a\xef\xbf\xbd\xef\xbf\xbd"
              "b");  // U+FFFD each
    EXPECT_FALSE(Logged(LogType::Error, "Stored preferences unreadable"));
}

TEST_F(Storage, AtomicReplaceLeavesNoTemporaries) {
    auto p = (root() / "f.bin").string();
    WriteFileAtomic(p, std::string("old"));
    WriteFileAtomic(p, std::string("new contents"));
    EXPECT_EQ(jextest::ReadFile(p), "new contents");
    int files = 0;
    for (auto& e : fs::directory_iterator(root())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    EXPECT_THROW(WriteFileAtomic((root() / "no/such/dir/f").string(), std::string("x")), std::system_error);
}

TEST_F(Storage, PackagedResourcesByName) {
    jextest::WriteFile(fs::path(package()) / "resources/lua3rdmeta.txt", "lpeg\n");
    jextest::WriteFile(fs::path(package()) / "resources/des.json", R"({"KEY":"AAEC","IV":"","version":"1"})");
    EXPECT_EQ(Resources::LoadText("lua3rdmeta").value(), "lpeg\n");
    auto des = Resources::LoadData("des");
    ASSERT_TRUE(des);
    EXPECT_EQ(Resources::BytesField(*des, "KEY"), (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_FALSE(Resources::LoadText("nothing"));
    EXPECT_FALSE(Resources::LoadText("../escape"));
}

TEST_F(Storage, PackagePathsResolveIntoAssets) {
    EXPECT_EQ(Application::streamingAssetsPath(), "jar:file://" + package() + "!/assets");
    EXPECT_EQ(ResolvePackagePath(Application::streamingAssetsPath() + "/android/lua.u3d").value(),
              package() + "/assets/android/lua.u3d");
    EXPECT_EQ(ResolvePackagePath(package() + "!assets/android/ui.u3d").value(),
              package() + "/assets/android/ui.u3d");
    EXPECT_FALSE(ResolvePackagePath("/elsewhere/x"));
    EXPECT_FALSE(ResolvePackagePath(package() + "!assets/../resources/des.json"));
}

TEST(Base64, RoundTripAndMalformed) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (auto& [plain, enc] : cases) {
        EXPECT_EQ(Base64Encode(plain), enc);
        auto d = Base64Decode(enc);
        EXPECT_EQ(std::string(d.begin(), d.end()), plain);
    }
    for (const char* bad : {"Zg=", "Z===", "Zm9v!", "=Zm9", "Zg==Zg=="})
        EXPECT_THROW(Base64Decode(bad), std::invalid_argument) << bad;
}
