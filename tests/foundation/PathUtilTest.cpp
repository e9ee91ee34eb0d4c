// File naming rules and the debug switch that redirects them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/GameUtil.h"
#include "foundation/PathUtil.h"
#include "platform/engine/Prefs.h"
#include "tests/support/TestEngine.h"

using jex::GameUtil;
using jex::PathUtil;

namespace {

// Pins down how PathUtil turns names into paths and how GameUtil's debug flag changes them. The
// PathNames tests are pure text rules held in tables. The PathRules tests place real files below
// the persistent folder, since a local file there is chosen before the one in the package. The
// DebugSwitch tests follow the flag between its stored preference and m_debug, the value kept for
// the run, where -1 means not read yet.
struct NameCase {
    const char* in;
    const char* want;
};

class PathRules : public jextest::EngineTest {
  protected:
    // Folder of the local copies while debug is off; the debug folder lies inside it.
    std::string local() const { return persistent() + "/1705"; }
};

TEST(PathNames, AddVersion2FileName) {
    // The version goes before the last dot of the last path part, so "a.b.c" becomes "a.b_3.c". A
    // dot in a folder name does not count, and without an extension the version is put at the end.
    const struct {
        const char* fn;
        const char* version;
        const char* want;
    } cases[] = {
        {"ui/main.u3d", "12", "ui/main_12.u3d"},
        {"ui/main", "12", "ui/main_12"},
        {"dir.old/readme", "12", "dir.old/readme_12"},
        {"a.b.c", "3", "a.b_3.c"},
        {"trailing.", "3", "trailing._3"},  // a bare dot is no extension
        {"", "3", "_3"},
    };
    for (auto& c : cases) EXPECT_EQ(PathUtil::AddVersion2FileName(c.fn, c.version), c.want) << c.fn;
}

TEST(PathNames, GetKeyURLFileName) {
    // The name is what follows the last slash of either kind, cut at its last dot, with the
    // remaining dots turned into underscores: "icon.big.png" becomes "icon.big" and then
    // "icon_big". If nothing precedes the only dot, or nothing follows the slash, the result is
    // empty.
    const NameCase cases[] = {
        {"", ""},          {"res/icon.big.png", "icon_big"},
        {"a\\b.txt", "b"}, {"name", "name"},
        {"x/.hidden", ""}, {"http://cdn.example.com/android1705/data.v2.zip", "data_v2"},
        {"dir/", ""},
    };
    for (auto& c : cases) EXPECT_EQ(PathUtil::GetKeyURLFileName(c.in), c.want) << c.in;
}

TEST(PathNames, GetURLFileSuffix) {
    // Without a "?" the suffix is what follows the last dot. With one, it is the text between the
    // first dot and the "?", with further dots taken out: "img/a.b.png?v=2" gives "b.png" and so
    // "bpng".
    const NameCase cases[] = {
        {"", ""},
        {"pic.png", "png"},
        {"img/pic.png?v=2", "png"},
        {"a.b.png", "png"},
        {"img/a.b.png?v=2", "bpng"},        // from the first dot before the "?"
        {"srv.x/pic.png?v=2", "x/picpng"},  // even a dot of the host name
    };
    for (auto& c : cases) EXPECT_EQ(PathUtil::GetURLFileSuffix(c.in), c.want) << c.in;
}

TEST(PathNames, GetURLFileSuffixWithoutDotFails) {
    // A dot after the "?" does not help, as only the part before it is searched. The empty text is
    // the exception in this rule: it gives an empty suffix and does not throw.
    for (const char* url : {"noext", "img/pic?v=1.2", "?x"})
        EXPECT_THROW(PathUtil::GetURLFileSuffix(url), std::out_of_range) << url;
}

TEST_F(PathRules, RemoteAndAssetPaths) {
    EXPECT_EQ(PathUtil::GetAssetPath("ui.u3d"), "android/ui.u3d");
    EXPECT_EQ(PathUtil::GetRemoteAssetPath("res_2.zip"), "android1705/res_2.zip");
    // Neither form depends on the debug flag; only the remote folder carries the number 1705.
    GameUtil::SetIsDebug(true);
    EXPECT_EQ(PathUtil::GetRemoteAssetPath("res_2.zip"), "android1705/res_2.zip");
    EXPECT_EQ(PathUtil::GetAssetPath("ui.u3d"), "android/ui.u3d");
}

TEST_F(PathRules, AssetFullPathPrefersTheLocalFile) {
    // The URL form has "!/assets" after the package, whereas the plain file path in the bundle
    // test has "!assets". The two are not interchangeable.
    const std::string packaged = "jar:file://" + package() + "!/assets/android/lua.u3d";
    EXPECT_EQ(PathUtil::GetAssetFullPath("lua.u3d"), packaged);

    // A folder of that name is no local copy.
    std::filesystem::create_directories(local() + "/android/lua.u3d");
    EXPECT_EQ(PathUtil::GetAssetFullPath("lua.u3d"), packaged);
    // The empty folder must go, or no file could be written under the same name.
    std::filesystem::remove(local() + "/android/lua.u3d");

    jextest::WriteFile(local() + "/android/lua.u3d", "x");
    EXPECT_EQ(PathUtil::GetAssetFullPath("lua.u3d"), "file://" + local() + "/android/lua.u3d");
    EXPECT_EQ(PathUtil::GetStreamingAssetsPath(), "jar:file://" + package() + "!/assets");
}

TEST_F(PathRules, AssetBundleFilePath) {
    // Starts false so that the check below proves the call set it. The second call finds it true
    // and has to set it back to false.
    bool streaming = false;
    EXPECT_EQ(PathUtil::GetAssetBundleFilePathEx("ui.u3d", streaming), package() + "!assets/android/ui.u3d");
    EXPECT_TRUE(streaming);
    EXPECT_EQ(PathUtil::GetAssetBundleFilePath("ui.u3d"), package() + "!assets/android/ui.u3d");

    jextest::WriteFile(local() + "/android/ui.u3d", "x");
    EXPECT_EQ(PathUtil::GetAssetBundleFilePathEx("ui.u3d", streaming), local() + "/android/ui.u3d");
    EXPECT_FALSE(streaming);
    EXPECT_EQ(PathUtil::GetAssetBundleFilePath("ui.u3d"), local() + "/android/ui.u3d");
}

TEST_F(PathRules, DebugModeFolders) {
    EXPECT_EQ(PathUtil::AssetLocalPath(), local());
    EXPECT_EQ(PathUtil::GetPlatformFolderForAssetBundles(), "android");
    // Put in place before the switch, so the debug lookup below has a release file it could
    // wrongly pick up.
    jextest::WriteFile(local() + "/android/ui.u3d", "release copy");

    GameUtil::SetIsDebug(true);
    EXPECT_EQ(PathUtil::AssetLocalPath(), local() + "/debug");
    EXPECT_EQ(PathUtil::GetPlatformFolderForAssetBundles(), "debug/android");
    // The release copy is not the debug build's copy; the debug one keeps the folder "android/".
    EXPECT_EQ(PathUtil::GetAssetBundleFilePath("ui.u3d"), package() + "!assets/android/ui.u3d");
    jextest::WriteFile(local() + "/debug/android/ui.u3d", "debug copy");
    // The path with "debug" once shows that the debug part comes from the local folder alone;
    // joining it with "debug/android" as well would double it.
    EXPECT_EQ(PathUtil::GetAssetBundleFilePath("ui.u3d"), local() + "/debug/android/ui.u3d");
    EXPECT_EQ(PathUtil::GetAssetFullPath("ui.u3d"), "file://" + local() + "/debug/android/ui.u3d");
}

class DebugSwitch : public jextest::EngineTest {};

TEST_F(DebugSwitch, StoredValueReadsTrueOnlyWhenOne) {
    const struct {
        int stored;
        bool want;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-5, false}};
    for (auto& c : cases) {
        // Forgets the value kept in memory, so the next isDebug() reads the preference again.
        GameUtil::m_debug = -1;  // a new run
        engine::Prefs::SetInt(GameUtil::localDebugKey, c.stored);
        EXPECT_EQ(GameUtil::isDebug(), c.want) << c.stored;
    }
    GameUtil::m_debug = -1;
    // A key that was never stored counts as off.
    engine::Prefs::DeleteKey(GameUtil::localDebugKey);
    EXPECT_FALSE(GameUtil::isDebug());
}

TEST_F(DebugSwitch, ReadOncePerRunUnlessStoredMinusOne) {
    engine::Prefs::SetInt(GameUtil::localDebugKey, 0);
    EXPECT_FALSE(GameUtil::isDebug());
    engine::Prefs::SetInt(GameUtil::localDebugKey, 1);
    EXPECT_FALSE(GameUtil::isDebug());  // the first read holds for the run

    GameUtil::m_debug = -1;
    engine::Prefs::SetInt(GameUtil::localDebugKey, -1);
    // The stored -1 is the same as the mark for "not read yet", so it counts as off for this call
    // but is not kept.
    EXPECT_FALSE(GameUtil::isDebug());
    engine::Prefs::SetInt(GameUtil::localDebugKey, 1);
    EXPECT_TRUE(GameUtil::isDebug());  // -1 was no answer, so it was read again
}

TEST_F(DebugSwitch, SettingStoresAndSwitchesAtOnce) {
    engine::Prefs::SetInt(GameUtil::localDebugKey, 2);
    EXPECT_FALSE(GameUtil::isDebug());
    // The earlier read has already fixed the flag as off for this run, so the setter must replace
    // both the stored number and the kept value for the paths to change at once.
    GameUtil::SetIsDebug(true);
    EXPECT_EQ(engine::Prefs::GetInt(GameUtil::localDebugKey), 1);
    EXPECT_TRUE(GameUtil::isDebug());
    EXPECT_EQ(PathUtil::GetPlatformFolderForAssetBundles(), "debug/android");
    EXPECT_EQ(PathUtil::AssetLocalPath(), persistent() + "/1705/debug");

    GameUtil::SetIsDebug(false);
    EXPECT_EQ(engine::Prefs::GetInt(GameUtil::localDebugKey), 0);
    EXPECT_EQ(PathUtil::AssetLocalPath(), persistent() + "/1705");

    // Stored for the next run without an explicit save: the end of the frame writes it.
    GameUtil::SetIsDebug(true);
    Step();
    // Drops the preferences held in memory and, with m_debug cleared too, leaves the written copy
    // as the only source of the answer. The Step() has to come first, or there would be nothing
    // written to read.
    engine::Prefs::Unload();
    GameUtil::m_debug = -1;
    EXPECT_TRUE(GameUtil::isDebug());
}

}  // namespace
