// Asset bundle files: the table as written, opened from files, package paths and memory, and every
// kind of broken archive refused with an error that says what is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/BundleName.h"
#include "tests/support/TestEngine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// A table with a repeated name, a data asset and a sprite with its own fields.
std::vector<std::uint8_t> SampleBundle() {
    AssetBundleWriter w("ui/common.u3d");
    w.AddText("label", "first");
    w.Add("config", AssetKind::Data, Bytes(R"({"speed": 3})"));
    w.AddText("label", "second");
    w.Add("icon", AssetKind::Sprite, Bytes("PNG"), {{"texture", "atlas"}, {"rect", {0, 0, 8, 4}}});
    return w.Finish();
}

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AssetBundleError& e) {
        return e.what();
    }
    return "(no AssetBundleError)";
}

// Where the first entry's stored data begins, read from its local header.
std::size_t DataOffset(const std::vector<std::uint8_t>& zip, const std::string& entry) {
    auto it = std::search(zip.begin(), zip.end(), entry.begin(), entry.end());
    std::size_t name = static_cast<std::size_t>(it - zip.begin());
    std::size_t header = name - 30;
    std::size_t extra = zip[header + 28] | (zip[header + 29] << 8);
    return name + entry.size() + extra;
}
}  // namespace

class AssetBundleFiles : public jextest::EngineTest {};

TEST_F(AssetBundleFiles, KeepsTableOrderDuplicatesAndFieldsFromFileAndMemory) {
    auto bytes = SampleBundle();
    EXPECT_EQ(bytes, SampleBundle()) << "the same input must make the same archive";
    WriteBytes(root() / "common.u3d", bytes);

    std::vector<std::pair<std::string, std::function<std::unique_ptr<AssetBundle>()>>> sources = {
        {"memory", [&] { return AssetBundle::LoadFromMemory(bytes); }},
        {"file", [&] { return AssetBundle::LoadFromFile((root() / "common.u3d").string()); }},
    };
    for (auto& [what, open] : sources) {
        SCOPED_TRACE(what);
        auto b = open();
        EXPECT_EQ(b->name(), "ui/common.u3d");
        ASSERT_EQ(b->assets().size(), 4u);
        std::vector<std::string> names;
        for (auto& a : b->assets()) names.push_back(a.name);
        EXPECT_EQ(names, (std::vector<std::string>{"label", "config", "label", "icon"}));
        EXPECT_EQ(b->AllOfKind(AssetKind::Text), (std::vector<std::size_t>{0, 2}));
        EXPECT_EQ(b->IndexOf("label"), 0u);
        EXPECT_EQ(b->LoadText("label"), "first");
        EXPECT_EQ(b->LoadText(2), "second");
        EXPECT_EQ(b->LoadData("config")["speed"], 3);
        EXPECT_EQ(b->assets()[3].kind, AssetKind::Sprite);
        EXPECT_EQ(b->assets()[3].extra["texture"], "atlas");
        EXPECT_EQ(b->assets()[3].extra["rect"], nlohmann::json({0, 0, 8, 4}));
        EXPECT_EQ(b->LoadBytes("icon"), Bytes("PNG"));
        EXPECT_FALSE(b->Contains("missing"));
        EXPECT_NE(ErrorOf([&] { b->LoadBytes("missing"); }).find("no asset named missing"),
                  std::string::npos);
        EXPECT_NE(ErrorOf([&] { b->LoadData("label"); }).find("asset label is not JSON"), std::string::npos);
    }
}

TEST_F(AssetBundleFiles, OpensPackagePathsAndRefusesOnesThatLeaveTheAssets) {
    WriteBytes(fs::path(package()) / "assets/bundles/common.u3d", SampleBundle());
    for (const std::string& p : {package() + "!assets/bundles/common.u3d",
                                 "jar:file://" + package() + "!/assets/bundles/common.u3d"})
        EXPECT_EQ(AssetBundle::LoadFromFile(p)->name(), "ui/common.u3d") << p;

    WriteBytes(fs::path(package()) / "common.u3d", SampleBundle());
    for (const std::string& p :
         {package() + "!assets/../common.u3d", package() + "!assets/bundles/../../common.u3d",
          "jar:file://" + package() + "!/assets/../common.u3d", package() + "!assets/"}) {
        std::string err = ErrorOf([&] { AssetBundle::LoadFromFile(p); });
        EXPECT_NE(err.find("not a file inside the package's assets"), std::string::npos) << p << ": " << err;
    }
}

TEST_F(AssetBundleFiles, RefusesFilesThatAreMissingLinksOrNoArchives) {
    WriteBytes(root() / "real.u3d", SampleBundle());
    fs::create_symlink(root() / "real.u3d", root() / "link.u3d");
    WriteBytes(root() / "junk.u3d", Bytes("this is no zip archive at all"));
    ASSERT_EQ(::mkfifo((root() / "fifo.u3d").c_str(), 0600), 0);
    struct Case {
        std::string file, message;
    } cases[] = {
        {"absent.u3d", "cannot open"},
        {"link.u3d", "cannot open"},
        {"junk.u3d", "not a readable zip archive"},
        {"", "not a regular file"},  // the folder itself
        {"fifo.u3d", "not a regular file"},
        // A name joined to the folder cannot climb out of it, even to a bundle that is there.
        {"sub/../real.u3d", "a path that climbs with \"..\" is refused"},
        {"../" + root().filename().string() + "/real.u3d", "a path that climbs with \"..\" is refused"},
    };
    for (auto& c : cases) {
        std::string path = (root() / c.file).string();
        std::string err = ErrorOf([&] { AssetBundle::LoadFromFile(path); });
        EXPECT_NE(err.find(c.message), std::string::npos) << c.file << ": " << err;
        EXPECT_NE(err.find(path), std::string::npos) << "the message names the file: " << err;
    }
}

TEST_F(AssetBundleFiles, RefusesBrokenArchivesAndTables) {
    auto zipWith = [](std::vector<std::pair<std::string, std::string>> entries) {
        ZipWriter z;
        for (auto& [n, t] : entries) z.Add(n, t);
        return z.Finish();
    };
    auto good = SampleBundle();
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    struct Case {
        std::string what;
        std::vector<std::uint8_t> bytes;
        std::string message;
    } cases[] = {
        {"junk", Bytes("PK\x03\x04 and then nothing sensible"), "not a readable zip archive"},
        {"empty", {}, "no bundle.json"},  // libzip reads no bytes as an archive without entries
        {"truncated", truncated, "not a readable zip archive"},
        {"no table", zipWith({{"assets/0", "x"}}), "no bundle.json"},
        {"table not JSON", zipWith({{"bundle.json", "{\"name\": "}}), "bundle.json is not JSON"},
        {"table not an object", zipWith({{"bundle.json", "[1, 2]"}}), "bundle.json is not an object"},
        {"no name", zipWith({{"bundle.json", R"({"assets": []})"}}), "has no string \"name\""},
        {"no assets", zipWith({{"bundle.json", R"({"name": "b"})"}}), "has no array \"assets\""},
        {"row without kind",
         zipWith({{"bundle.json", R"({"name": "b", "assets": [{"name": "a", "entry": "e"}]})"}, {"e", "x"}}),
         "asset 0 has no string \"kind\""},
        {"unknown kind",
         zipWith(
             {{"bundle.json", R"({"name": "b", "assets": [{"name": "a", "kind": "movie", "entry": "e"}]})"},
              {"e", "x"}}),
         "unknown kind \"movie\""},
        {"missing entry",
         zipWith({{"bundle.json",
                   R"({"name": "b", "assets": [{"name": "a", "kind": "text", "entry": "gone"}]})"}}),
         "entry gone is missing from the archive"},
        {"escaping entry",
         zipWith(
             {{"bundle.json", R"({"name": "b", "assets": [{"name": "a", "kind": "text", "entry": "../e"}]})"},
              {"e", "x"}}),
         "unusable entry name"},
    };
    for (auto& c : cases) {
        std::string err = ErrorOf([&] { AssetBundle::LoadFromMemory(c.bytes); });
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    }
}

TEST_F(AssetBundleFiles, RefusesJsonNestedTooDeeplyToHandle) {
    // Copying such a value recursed once per level: a small compressed bundle overflowed the stack.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    ZipWriter z;
    z.Add("bundle.json", R"({"name": "b", "assets": [{"name": "a", "kind": "text", "entry": "e", "x": )" +
                             nested(100000) + "}]}");
    z.Add("e", std::string("x"));
    std::string err = ErrorOf([&] { AssetBundle::LoadFromMemory(z.Finish()); });
    EXPECT_NE(err.find("bundle.json nests deeper than 512 levels"), std::string::npos) << err;

    AssetBundleWriter w("b");
    w.Add("deep", AssetKind::Data, Bytes(nested(100000)));
    w.Add("fine", AssetKind::Data, Bytes(R"({"x": )" + nested(500) + "}"));
    auto b = AssetBundle::LoadFromMemory(w.Finish());
    err = ErrorOf([&] { b->LoadData("deep"); });
    EXPECT_NE(err.find("asset deep nests deeper than 512 levels"), std::string::npos) << err;
    EXPECT_TRUE(b->LoadData("fine").contains("x"));
}

TEST_F(AssetBundleFiles, DamagedEntryDataFailsWhenLoadedNotSilently) {
    AssetBundleWriter w("b");
    w.AddText("script", std::string(4000, 'a') + "the rest of a long script");
    auto bytes = w.Finish();
    bytes[DataOffset(bytes, "assets/0") + 3] ^= 0x55;
    auto b = AssetBundle::LoadFromMemory(bytes);
    std::string err = ErrorOf([&] { b->LoadBytes("script"); });
    EXPECT_NE(err.find("asset script: damaged entry"), std::string::npos) << err;
}

TEST_F(AssetBundleFiles, UnloadReleasesTheArchiveButKeepsTheTable) {
    auto b = AssetBundle::LoadFromMemory(SampleBundle());
    auto kept = b->LoadBytes("label");
    b->Unload(true);
    EXPECT_FALSE(b->isLoaded());
    EXPECT_EQ(kept, Bytes("first"));
    EXPECT_EQ(b->assets().size(), 4u);
    EXPECT_NE(ErrorOf([&] { b->LoadBytes(0); }).find("already unloaded"), std::string::npos);
}

TEST_F(AssetBundleFiles, ManifestListsDependenciesInLoadOrder) {
    nlohmann::json m = {
        {"bundles",
         {{{"name", "scene.u3d"}, {"dependencies", {"ui.hd.u3d", "common.u3d"}}},
          {{"name", "ui.hd.u3d"}, {"dependencies", {"ui/fonts.u3d", "common.u3d"}}, {"variant", "hd"}},
          {{"name", "ui.sd.u3d"}, {"dependencies", {"ui/fonts.u3d"}}},
          {{"name", "ui/fonts.u3d"}, {"dependencies", {"common.u3d"}}},
          {{"name", "common.u3d"}}}}};
    AssetBundleWriter w(kManifestBundleName);
    w.AddText("readme", "not the manifest");
    w.Add("other", AssetKind::Manifest, Bytes(R"({"bundles": []})"));
    w.Add(kManifestAssetName, AssetKind::Manifest, Bytes(m.dump()));
    auto manifest = AssetBundleManifest::FromBundle(*AssetBundle::LoadFromMemory(w.Finish()));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->name(), "AssetBundleManifest");
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"scene.u3d", "ui.hd.u3d", "ui.sd.u3d",
                                                                        "ui/fonts.u3d", "common.u3d"}));
    // The variant comes from the name when the row leaves it out.
    EXPECT_EQ(manifest->GetAllAssetBundlesWithVariant(),
              (std::vector<std::string>{"ui.hd.u3d", "ui.sd.u3d"}));
    EXPECT_EQ(manifest->GetDirectDependencies("scene.u3d"),
              (std::vector<std::string>{"ui.hd.u3d", "common.u3d"}));
    // Every bundle comes after the ones it needs, and the shared one only once.
    EXPECT_EQ(manifest->GetAllDependencies("scene.u3d"),
              (std::vector<std::string>{"common.u3d", "ui/fonts.u3d", "ui.hd.u3d"}));
    EXPECT_TRUE(manifest->GetAllDependencies("common.u3d").empty());
    EXPECT_TRUE(manifest->GetAllDependencies("unlisted.u3d").empty());
    EXPECT_EQ(manifest->Find("ui.sd.u3d")->variant, "sd");

    AssetBundleWriter plain("plain");
    plain.AddText("a", "b");
    plain.Add("manifest", AssetKind::Manifest, Bytes(m.dump()));  // not under the manifest's name
    EXPECT_FALSE(AssetBundleManifest::FromBundle(*AssetBundle::LoadFromMemory(plain.Finish())));
}

TEST_F(AssetBundleFiles, ManifestRefusesCyclesUnknownRepeatedAndUnsafeBundles) {
    struct Case {
        std::string manifest, message;
    } cases[] = {
        {R"({"bundles": [{"name": "a.u3d", "dependencies": ["a.u3d"]}]})", "dependency cycle a.u3d -> a.u3d"},
        {R"({"bundles": [{"name": "a.u3d", "dependencies": ["b.u3d"]}, {"name": "b.u3d", "dependencies": ["a.u3d"]}]})",
         "dependency cycle a.u3d -> b.u3d -> a.u3d"},
        {R"({"bundles": [{"name": "top.u3d", "dependencies": ["x.u3d"]}, {"name": "x.u3d", "dependencies": ["y.u3d"]},
                         {"name": "y.u3d", "dependencies": ["z.u3d"]}, {"name": "z.u3d", "dependencies": ["x.u3d"]}]})",
         "dependency cycle x.u3d -> y.u3d -> z.u3d -> x.u3d"},
        {R"({"bundles": [{"name": "a.u3d", "dependencies": ["ghost.u3d"]}]})",
         "depends on ghost.u3d, which is not listed"},
        {R"({"bundles": [{"name": "a.u3d"}, {"name": "a.u3d"}]})", "bundle a.u3d is listed twice"},
        {R"({"bundles": {"name": "a.u3d"}})", "no array \"bundles\""},
        {R"({"bundles": [{"dependencies": []}]})", "bundle 0 has no name"},
        {R"({"bundles": [{"name": "a.u3d", "dependencies": "b.u3d"}]})", "\"dependencies\" is not an array"},
        // Names that would leave the platform folder, or that the variant rule cannot read.
        {R"({"bundles": [{"name": "/etc/a.u3d"}]})", "\"/etc/a.u3d\" is not a safe relative bundle name"},
        {R"({"bundles": [{"name": "../a.u3d"}]})", "\"../a.u3d\" is not a safe relative bundle name"},
        {R"({"bundles": [{"name": "ui/../../a.u3d"}]})", "is not a safe relative bundle name"},
        {R"({"bundles": [{"name": "ui\\a.u3d"}]})", "is not a safe relative bundle name"},
        {R"({"bundles": [{"name": "./a.u3d"}]})", "is not a safe relative bundle name"},
        {R"({"bundles": [{"name": "a\n.u3d"}]})", "holds a control character"},
        {R"({"bundles": [{"name": "a"}]})", "\"a\" does not end in \".u3d\""},
        {R"({"bundles": [{"name": "ui.v2/a.u3d"}]})", "has a \".\" in a folder name"},
        {R"({"bundles": [{"name": "a.hd.x.u3d"}]})", "has more than one \".\" before \".u3d\""},
        {R"({"bundles": [{"name": "a..u3d"}]})", "has an empty base or variant"},
        {R"({"bundles": [{"name": ".u3d"}]})", "does not end in \".u3d\""},
        {R"({"bundles": [{"name": "ui.hd.u3d", "variant": "sd"}]})",
         "\"variant\" is \"sd\" but the name's is \"hd\""},
        {R"({"bundles": [{"name": "ui.u3d", "variant": "hd"}]})",
         "\"variant\" is \"hd\" but the name's is \"\""},
    };
    for (auto& c : cases) {
        std::string err = ErrorOf([&] { AssetBundleManifest::FromJson(nlohmann::json::parse(c.manifest)); });
        EXPECT_NE(err.find(c.message), std::string::npos) << c.manifest << ": " << err;
    }
    // A long chain is walked without recursion.
    nlohmann::json chain = {{"bundles", nlohmann::json::array()}};
    auto name = [](int i) { return "b" + std::to_string(i) + ".u3d"; };
    for (int i = 0; i < 100000; ++i)
        chain["bundles"].push_back({{"name", name(i)}, {"dependencies", {name(i + 1)}}});
    chain["bundles"].push_back({{"name", name(100000)}});
    EXPECT_EQ(AssetBundleManifest::FromJson(chain)->GetAllDependencies(name(99990)).size(), 10u);
}

TEST(BundleNames, SafePathsVariantsAndTheManifestBundle) {
    for (const char* ok : {"a.u3d", "ui/main.u3d", "ui/main.hd.u3d", "android", "bootstrap/bootstrap.u3d"})
        EXPECT_TRUE(IsSafeBundlePath(ok)) << ok;
    for (const char* bad :
         {"", "/a.u3d", "../a.u3d", "a/../../b.u3d", "a//b.u3d", "a\\b.u3d", "./a.u3d", "a/."})
        EXPECT_FALSE(IsSafeBundlePath(bad)) << bad;
    EXPECT_FALSE(IsSafeBundlePath(std::string_view("a\0b.u3d", 7)));
    // The manifest bundle is a safe path but no name a manifest lists.
    EXPECT_NE(BundleNameProblem(kManifestBundleName), "");
    EXPECT_EQ(BundleNameProblem("ui/main.hd.u3d"), "");
    EXPECT_EQ(BundleVariant("ui/main.hd.u3d"), "hd");
    EXPECT_EQ(BundleVariant("ui/main.u3d"), "");
    EXPECT_EQ(BundleVariant("android"), "");
}

TEST(AssetBundleWriting, RefusesWhatWouldMakeABrokenBundle) {
    AssetBundleWriter w("b");
    EXPECT_THROW(w.AddText("", "x"), std::invalid_argument);
    EXPECT_THROW(w.AddText("caf\xe9", "x"), std::invalid_argument);  // Latin-1, not UTF-8
    EXPECT_THROW(AssetBundleWriter("\xff"), std::invalid_argument);
    EXPECT_THROW(w.Add("a", AssetKind::Text, {}, {{"entry", "elsewhere"}}), std::invalid_argument);
    EXPECT_THROW(w.Add("a", AssetKind::Text, {}, nlohmann::json::array()), std::invalid_argument);
    ZipWriter z;
    for (const char* bad : {"/abs", "a/../b", "a\\b", "", "a//b", "./a"})
        EXPECT_THROW(z.Add(bad, std::string("x")), std::invalid_argument) << bad;
    z.Add("a", std::string("x"));
    EXPECT_THROW(z.Add("a", std::string("y")), std::invalid_argument);
}
