// The manager's records: synchronous loads with their dependencies, reference counts and pins,
// releases, unload-all, variant remapping, and names and files that are refused.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CurrentBundleVersion.h"
#include "tests/startup/BundleFixture.h"

using jextest::BundleTest;
using Manager = jex::AssetBundleManager;
using engine::LogType;

class BundleRecords : public BundleTest {};

TEST_F(BundleRecords, ChainAndDiamondCountEveryRoadWithoutWalkingIt) {
    Bundles({"a.u3d", "b.u3d", "c.u3d", "d.u3d", "top.u3d", "left.u3d", "right.u3d", "base.u3d"});
    UseManifest({{"a.u3d", {"b.u3d"}},
                 {"b.u3d", {"c.u3d"}},
                 {"c.u3d", {"d.u3d"}},
                 {"d.u3d", {}},
                 {"top.u3d", {"left.u3d", "right.u3d"}},
                 {"left.u3d", {"base.u3d"}},
                 {"right.u3d", {"base.u3d"}},
                 {"base.u3d", {}}});

    ASSERT_TRUE(Manager::LoadAssetBundle("a.u3d", true, true));
    EXPECT_EQ((std::vector<int>{Count("a.u3d"), Count("b.u3d"), Count("c.u3d"), Count("d.u3d")}),
              (std::vector<int>{1, 1, 2, 4}));
    // Each bundle's complete list is what is recorded; a second load counts every road again.
    EXPECT_EQ(Manager::dependencies().at("a.u3d"), (std::vector<std::string>{"d.u3d", "c.u3d", "b.u3d"}));
    EXPECT_EQ(Manager::dependencies().at("b.u3d"), (std::vector<std::string>{"d.u3d", "c.u3d"}));
    ASSERT_TRUE(Manager::LoadAssetBundle("a.u3d", true, true));
    EXPECT_EQ((std::vector<int>{Count("a.u3d"), Count("b.u3d"), Count("c.u3d"), Count("d.u3d")}),
              (std::vector<int>{2, 2, 4, 8}));
    // Without a reference nothing is added, above or below.
    ASSERT_TRUE(Manager::LoadAssetBundle("a.u3d", false, true));
    EXPECT_EQ((std::vector<int>{Count("a.u3d"), Count("b.u3d"), Count("c.u3d"), Count("d.u3d")}),
              (std::vector<int>{2, 2, 4, 8}));

    // A diamond: base is reached from top directly and through each side.
    ASSERT_TRUE(Manager::LoadAssetBundle("top.u3d", true, true));
    EXPECT_EQ((std::vector<int>{Count("top.u3d"), Count("left.u3d"), Count("right.u3d"), Count("base.u3d")}),
              (std::vector<int>{1, 1, 1, 3}));
    // New records start at 1 whatever the reference flag says.
    Manager::UnloadAllAssetBundle();
    UseManifest({{"top.u3d", {"left.u3d", "right.u3d"}},
                 {"left.u3d", {"base.u3d"}},
                 {"right.u3d", {"base.u3d"}},
                 {"base.u3d", {}}});
    ASSERT_TRUE(Manager::LoadAssetBundle("top.u3d", false, true));
    EXPECT_EQ((std::vector<int>{Count("top.u3d"), Count("left.u3d"), Count("right.u3d"), Count("base.u3d")}),
              (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(BundleRecords, DeepChainLoadsAtOnceAndCountsStopAtTheLargestInt) {
    std::vector<Row> rows;
    const int depth = 40;
    for (int i = 0; i < depth; ++i) {
        std::string name = "n" + std::to_string(i) + ".u3d";
        Bundle(name);
        rows.push_back({name, i + 1 < depth ? std::vector<std::string>{"n" + std::to_string(i + 1) + ".u3d"}
                                            : std::vector<std::string>{}});
    }
    UseManifest(rows);
    // Walking every road would take 2^39 steps: that this returns at all is the check.
    ASSERT_TRUE(Manager::LoadAssetBundle("n0.u3d", true, true));
    EXPECT_EQ(Count("n1.u3d"), 1);
    EXPECT_EQ(Count("n10.u3d"), 1 << 9);
    EXPECT_EQ(Count("n31.u3d"), 1 << 30);
    EXPECT_EQ(Count("n32.u3d"), 2147483647);
    EXPECT_EQ(Count("n39.u3d"), 2147483647);
    EXPECT_TRUE(Logged(LogType::Error, "the reference count of n32.u3d stops at 2147483647"));
    // Once at the top, a count stays there without a second line.
    const auto lines = Lines(LogType::Error).size();
    ASSERT_TRUE(Manager::LoadAssetBundle("n38.u3d", true, true));
    EXPECT_EQ(Count("n39.u3d"), 2147483647);
    EXPECT_EQ(Lines(LogType::Error).size(), lines);
}

TEST_F(BundleRecords, BundleThatDoesNotOpenAddsNothingBeneathIt) {
    Bundles({"a.u3d", "c.u3d", "d.u3d"});  // b.u3d is missing
    UseManifest({{"a.u3d", {"b.u3d", "d.u3d"}}, {"b.u3d", {"c.u3d"}}, {"c.u3d", {"d.u3d"}}, {"d.u3d", {}}});
    ASSERT_TRUE(Manager::LoadAssetBundle("a.u3d", true, true));
    EXPECT_FALSE(Open("b.u3d"));
    // c only on the road a -> c; d on a -> d and a -> c -> d.
    EXPECT_EQ(Count("c.u3d"), 1);
    EXPECT_EQ(Count("d.u3d"), 2);
    EXPECT_TRUE(Logged(LogType::Error, "b.u3d did not open"));
    // a's recorded list names b, which is not open: a is not usable, and cannot be released.
    EXPECT_EQ(Manager::GetLoadedAssetBundle("a.u3d"), nullptr);
    EXPECT_FALSE(Manager::UnloadAssetBundle("a.u3d", true));
    EXPECT_TRUE(Open("a.u3d"));
}

TEST_F(BundleRecords, ReleasesPinsAndUnloadAll) {
    Bundles({"ui.u3d", "atlas.u3d", "shared.u3d", "bootstrap/bootstrap.u3d", "dep.u3d"});
    UseManifest({{"ui.u3d", {"dep.u3d"}}, {"dep.u3d", {}}});

    // Two references, two releases: open after the first, gone after the second.
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));
    EXPECT_EQ(Count("ui.u3d"), 2);
    EXPECT_TRUE(Manager::UnloadAssetBundle("ui.u3d", true));
    EXPECT_EQ(Count("ui.u3d"), 1);
    engine::AssetBundle* bundle = Manager::loadedAssetBundles().at("ui.u3d")->assetBundle();
    engine::Ref<engine::AssetBundle> held(bundle);
    EXPECT_TRUE(Manager::UnloadAssetBundle("ui.u3d", true, "origin"));
    EXPECT_FALSE(Open("ui.u3d"));
    EXPECT_FALSE(held) << "a released bundle's object reads as null";
    EXPECT_FALSE(Manager::UnloadAssetBundle("ui.u3d", true));
    // Dependencies are never released.
    EXPECT_EQ(Count("dep.u3d"), 2);

    // A pinned bundle stays open with one reference however often it is released.
    Manager::LoadAtlas("atlas.u3d");
    ASSERT_TRUE(Pinned("atlas.u3d"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Manager::UnloadAssetBundle("atlas.u3d", true));
    EXPECT_EQ(Count("atlas.u3d"), 1);

    // LoadAtlas of a bundle opened unpinned takes a reference but does not pin it.
    ASSERT_TRUE(Manager::LoadAssetBundle("shared.u3d", true, true));
    Manager::LoadAtlas("shared.u3d");
    EXPECT_EQ(Count("shared.u3d"), 2);
    EXPECT_FALSE(Pinned("shared.u3d"));

    // Unload-all keeps the start screen's bundle with its count and pin, and the active variants;
    // the manifest goes.
    ASSERT_TRUE(Manager::LoadAssetBundle("bootstrap/bootstrap.u3d", true, false));
    ASSERT_TRUE(Manager::LoadAssetBundle("bootstrap/bootstrap.u3d", true, false));
    auto bootstrap = Manager::loadedAssetBundles().at("bootstrap/bootstrap.u3d");
    Manager::SetActiveVariants({"hd"});
    Manager::UnloadAllAssetBundle();
    EXPECT_FALSE(Open("atlas.u3d"));
    EXPECT_FALSE(Open("shared.u3d"));
    EXPECT_FALSE(Open("dep.u3d"));
    ASSERT_EQ(Manager::loadedAssetBundles().size(), 1u);
    EXPECT_EQ(Manager::loadedAssetBundles().at("bootstrap/bootstrap.u3d"), bootstrap);
    EXPECT_EQ(Count("bootstrap/bootstrap.u3d"), 2);
    EXPECT_TRUE(Pinned("bootstrap/bootstrap.u3d"));
    EXPECT_TRUE(bootstrap->assetBundle() && bootstrap->assetBundle()->isLoaded());
    EXPECT_EQ(Manager::manifest(), nullptr);
    EXPECT_TRUE(Manager::dependencies().empty());
    EXPECT_EQ(Manager::ActiveVariants(), std::vector<std::string>{"hd"});
    // Without a manifest no dependency is loaded.
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));
    EXPECT_FALSE(Open("dep.u3d"));
}

TEST_F(BundleRecords, ReleaseOfABundleWhoseDependencyWentIsRefused) {
    Bundles({"ui.u3d", "dep.u3d"});
    UseManifest({{"ui.u3d", {"dep.u3d"}}, {"dep.u3d", {}}});
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));
    ASSERT_TRUE(Manager::GetLoadedAssetBundle("ui.u3d"));
    ASSERT_TRUE(Manager::UnloadAssetBundle("dep.u3d", true));
    EXPECT_EQ(Manager::GetLoadedAssetBundle("ui.u3d"), nullptr);
    EXPECT_FALSE(Manager::UnloadAssetBundle("ui.u3d", true));
    EXPECT_EQ(Count("ui.u3d"), 1);
    // Loading it again opens the dependency again and makes it usable.
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));
    EXPECT_TRUE(Manager::GetLoadedAssetBundle("ui.u3d"));
}

TEST_F(BundleRecords, CountsWrittenByScriptsStillRelease) {
    Bundle("ui.u3d");
    auto record = Manager::LoadAssetBundle("ui.u3d", true, true);
    ASSERT_TRUE(record);
    record->m_ReferencedCount = 0;
    EXPECT_TRUE(Manager::UnloadAssetBundle("ui.u3d", false));
    EXPECT_FALSE(Open("ui.u3d"));
    EXPECT_EQ(record->assetBundle(), nullptr);
}

TEST_F(BundleRecords, VariantsRemapByActiveOrderAndWarnWhenNoneIsActive) {
    UseManifest(
        {{"ui.hd.u3d", {}, "hd"}, {"ui.sd.u3d", {}, "sd"}, {"fx.hd.u3d", {}, "hd"}, {"plain.u3d", {}}});
    const std::string warning =
        "Ambigious asset bundle variant chosen because there was no matching active variant: ";
    struct Case {
        std::vector<std::string> active;
        std::string name, want;
        bool warns;
    } cases[] = {
        {{"sd", "hd"}, "ui.x.u3d", "ui.sd.u3d", false},
        {{"hd", "sd"}, "ui.x.u3d", "ui.hd.u3d", false},
        {{"ld", "hd"}, "ui.sd.u3d", "ui.hd.u3d", false},
        {{}, "ui.x.u3d", "ui.hd.u3d", true},  // the first listed of the two
        {{"ld"}, "ui.u3d", "ui.hd.u3d", true},
        {{"hd"}, "fx.sd.u3d", "fx.hd.u3d", false},
        {{"hd"}, "plain.u3d", "plain.u3d", false},  // a base that matches no bundle with a variant
        {{"hd"}, "menu.u3d", "menu.u3d", false},
        {{"hd"}, "", "", false},
    };
    for (auto& c : cases) {
        engine::Log::Clear();
        Manager::SetActiveVariants(c.active);
        EXPECT_EQ(Manager::RemapVariantName(c.name), c.want) << c.name;
        EXPECT_EQ(Logged(LogType::Warning, warning + c.want), c.warns) << c.name;
    }
    Manager::SetAssetBundleManifestObject(nullptr);
    EXPECT_EQ(Manager::RemapVariantName("ui.x.u3d"), "ui.x.u3d");
}

TEST_F(BundleRecords, RemappingBackOntoTheRoadIsSkippedNotFollowedForEver) {
    Bundles({"ui.hd.u3d", "ui.sd.u3d", "common.u3d"});
    UseManifest({{"ui.hd.u3d", {"common.u3d"}}, {"ui.sd.u3d", {}}, {"common.u3d", {"ui.sd.u3d"}}});
    Manager::SetActiveVariants({"hd"});
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.hd.u3d", true, true));
    EXPECT_EQ(Count("ui.hd.u3d"), 1);
    EXPECT_EQ(Count("common.u3d"), 1);
    EXPECT_FALSE(Open("ui.sd.u3d"));
    EXPECT_TRUE(Logged(LogType::Warning,
                       "the dependency ui.hd.u3d of common.u3d leads back onto the bundles being loaded"));
    EXPECT_TRUE(Manager::GetLoadedAssetBundle("ui.hd.u3d"));
}

TEST_F(BundleRecords, NamesThatLeaveThePlatformFolderAreRefused) {
    // A real bundle where the refused names would lead.
    Bundle("ok.u3d");
    WriteBytes(std::filesystem::path(package()) / "assets/outside.u3d",
               engine::AssetBundleWriter("outside.u3d").Finish());
    for (std::string name : {"../outside.u3d", "/abs.u3d", "a/../../outside.u3d", "..", "a\\b.u3d", ""}) {
        engine::Log::Clear();
        EXPECT_EQ(Manager::LoadAssetBundle(name, true, true), nullptr) << name;
        EXPECT_TRUE(Logged(LogType::Error, "is refused")) << name;
        EXPECT_TRUE(Manager::loadedAssetBundles().empty()) << name;
    }
    EXPECT_TRUE(Logged(LogType::Error, "the bundle name '' is refused: it has no name"));
    EXPECT_TRUE(Manager::LoadAssetBundle("ok.u3d", true, true));
}

TEST_F(BundleRecords, DamagedAndTruncatedFilesOpenAsNull) {
    engine::AssetBundleWriter w("ui.u3d");
    w.AddText("label", std::string(4000, 'x'));
    auto bytes = w.Finish();
    WriteBytes(PlatformFolder() / "cut.u3d", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 200));
    jextest::WriteFile(PlatformFolder() / "junk.u3d", "not a zip archive");
    jextest::WriteFile(PlatformFolder() / "empty.u3d", "");
    for (const char* name : {"cut.u3d", "junk.u3d", "empty.u3d", "missing.u3d"}) {
        engine::Log::Clear();
        EXPECT_EQ(Manager::LoadAssetBundle(name, true, true), nullptr) << name;
        EXPECT_TRUE(Logged(LogType::Error, std::string(name) + " did not open")) << name;
        EXPECT_FALSE(Open(name));
    }
}

TEST_F(BundleRecords, LocalCopyIsOpenedBeforeThePackagedOne) {
    Bundle("ui.u3d", {{"where", "package"}});
    engine::AssetBundleWriter w("ui.u3d");
    w.AddText("where", "local");
    WriteBytes(std::filesystem::path(persistent()) / std::to_string(jex::CurrentBundleVersion::versionCode) /
                   "android/ui.u3d",
               w.Finish());
    auto record = Manager::LoadAssetBundle("ui.u3d", true, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->assetBundle()->LoadText("where"), "local");
}
