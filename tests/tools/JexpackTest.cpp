// jexpack as a process: what it builds opens and decrypts as the player does it, and what it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "script/CryptographHelper.h"
#include "script/KeyVData.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;
using engine::AssetBundle;
using engine::AssetKind;
using jextest::ReadFile;
using jextest::WriteFile;

namespace {
struct Result {
    int code;
    std::string out, err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Jexpack : public jextest::EngineTest {
  protected:
    fs::path P(const std::string& rel) const { return root() / rel; }

    // Runs in the temporary folder, so relative paths stay inside it.
    Result Run(const std::vector<std::string>& args) const {
        std::string cmd = "cd " + Quote(root().string()) + " && " + Quote(JEXPACK_PATH);
        for (auto& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote(P("stdout").string()) + " 2>" + Quote(P("stderr").string());
        int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(P("stdout")), ReadFile(P("stderr"))};
    }

    static std::vector<std::uint8_t> Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }

    static std::vector<std::string> Names(const AssetBundle& b) {
        std::vector<std::string> out;
        for (auto& a : b.assets()) out.push_back(a.name);
        return out;
    }

    void WriteScripts() const {
        WriteFile(P("src/main.lua"), "require('game.LuaGameManager')\n");
        WriteFile(P("src/game/LuaGameManager.lua"), "return {}\n");
        WriteFile(P("src/game/ui/main.lua"), "return 'ui'\n");
        WriteFile(P("src/lib/json.v2.lua"), "return 2\n");
        WriteFile(P("src/notes.txt"), "not a script\n");
    }
};
}  // namespace

TEST_F(Jexpack, ScriptBundleDecryptsWithItsKeyDataAndHoldsEveryModule) {
    WriteScripts();
    auto r = Run({"scripts", "--src", P("src"), "--out", P("pkg/assets/lua.u3d"), "--des-out",
                  fs::path(package()) / "resources/des.json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");  // no warning: the folder has its main.lua
    EXPECT_EQ(Mode(fs::path(package()) / "resources/des.json"), 0600u);

    // As the player reads them: the packaged "des" resource and the bundle's bytes.
    const jex::KeyVData* keys = jex::KeyVData::Instance();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->KEY.size(), 32u);
    EXPECT_EQ(keys->IV.size(), 16u);
    auto plain = jex::CryptographHelper::Decrypt(Bytes(P("pkg/assets/lua.u3d")), keys->KEY, keys->IV);
    auto bundle = AssetBundle::LoadFromMemory(plain);
    EXPECT_EQ(Names(*bundle),
              (std::vector<std::string>{"game_LuaGameManager", "game_ui_main", "lib_json_v2", "main"}));
    EXPECT_EQ(bundle->AllOfKind(AssetKind::Text).size(), 4u);
    EXPECT_EQ(bundle->LoadText("main"), "require('game.LuaGameManager')\n");
    EXPECT_EQ(bundle->LoadText("game_ui_main"), "return 'ui'\n");
    EXPECT_EQ(bundle->LoadText("lib_json_v2"), "return 2\n");
}

TEST_F(Jexpack, KeygenMakesFreshPairsThatScriptsReuse) {
    ASSERT_EQ(Run({"keygen", "--out", P("k1.json")}).code, 0);
    ASSERT_EQ(Run({"keygen", "--out", P("k2.json")}).code, 0);
    EXPECT_EQ(Mode(P("k1.json")), 0600u);
    auto k1 = jex::KeyVData::FromJson(nlohmann::json::parse(ReadFile(P("k1.json"))));
    auto k2 = jex::KeyVData::FromJson(nlohmann::json::parse(ReadFile(P("k2.json"))));
    EXPECT_EQ(k1.KEY.size(), 32u);
    EXPECT_NE(k1.KEY, k2.KEY);
    EXPECT_NE(k1.IV, k2.IV);

    WriteScripts();
    for (const char* n : {"a", "b"}) {
        auto r = Run({"scripts", "--src", P("src"), "--out", P(std::string(n) + ".u3d"), "--des-out",
                      P(std::string(n) + ".des.json"), "--key-file", P("k1.json")});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.find(k1.ToJson()["KEY"].get<std::string>()), std::string::npos) << "key printed";
    }
    auto des = jex::KeyVData::FromJson(nlohmann::json::parse(ReadFile(P("a.des.json"))));
    EXPECT_EQ(des.KEY, k1.KEY);
    EXPECT_EQ(des.IV, k1.IV);
    // One key pair and one source tree make the same bundle byte for byte.
    EXPECT_EQ(Bytes(P("a.u3d")), Bytes(P("b.u3d")));
    EXPECT_NO_THROW(
        AssetBundle::LoadFromMemory(jex::CryptographHelper::Decrypt(Bytes(P("a.u3d")), k1.KEY, k1.IV)));
}

TEST_F(Jexpack, BundleFromDescriptionKeepsOrderDuplicatesAndFields) {
    WriteFile(P("art/desc.json"), R"({"name": "ui/common.u3d", "assets": [
        {"name": "title", "kind": "text", "file": "texts/title.txt"},
        {"name": "icon", "kind": "sprite", "file": "icon.png", "texture": "atlas", "rect": [1, 2, 3, 4]},
        {"name": "title", "kind": "text", "file": "texts/title2.txt"},
        {"name": "AssetBundleManifest", "kind": "manifest", "file": "manifest.json"}]})");
    WriteFile(P("art/texts/title.txt"), "Hello");
    WriteFile(P("art/texts/title2.txt"), "Again");
    WriteFile(P("art/icon.png"), "\x89PNG");
    WriteFile(P("art/manifest.json"), R"({"bundles": [{"name": "ui/common.u3d", "dependencies": []}]})");
    auto r = Run({"bundle", "--out", P("out/common.u3d"), "--desc", P("art/desc.json")});
    ASSERT_EQ(r.code, 0) << r.err;

    auto b = AssetBundle::LoadFromFile(P("out/common.u3d"));
    EXPECT_EQ(b->name(), "ui/common.u3d");
    EXPECT_EQ(Names(*b), (std::vector<std::string>{"title", "icon", "title", "AssetBundleManifest"}));
    EXPECT_EQ(b->LoadText("title"), "Hello");
    EXPECT_EQ(b->LoadText(2), "Again");
    EXPECT_EQ(b->assets()[1].kind, AssetKind::Sprite);
    EXPECT_EQ(b->assets()[1].extra["rect"], nlohmann::json({1, 2, 3, 4}));
    EXPECT_EQ(b->assets()[1].extra.count("file"), 0u);
    EXPECT_EQ(b->LoadData("AssetBundleManifest")["bundles"][0]["name"], "ui/common.u3d");
}

TEST_F(Jexpack, BundleFromFolderNamesTextAssetsByPathSorted) {
    WriteFile(P("lang/zh/ui.txt"), "zh");
    WriteFile(P("lang/en.txt"), "en");
    WriteFile(P("lang/a.b/c.json"), "{}");
    ASSERT_EQ(Run({"bundle", "--out", P("lang.u3d"), "--dir", P("lang")}).code, 0);
    auto b = AssetBundle::LoadFromFile(P("lang.u3d"));
    EXPECT_EQ(b->name(), "lang");
    EXPECT_EQ(Names(*b), (std::vector<std::string>{"a.b/c", "en", "zh/ui"}));
    EXPECT_EQ(b->AllOfKind(AssetKind::Text).size(), 3u);
    EXPECT_EQ(b->LoadText("zh/ui"), "zh");

    ASSERT_EQ(Run({"bundle", "--out", P("named.u3d"), "--dir", P("lang/"), "--name", "language/zh.u3d"}).code,
              0);
    EXPECT_EQ(AssetBundle::LoadFromFile(P("named.u3d"))->name(), "language/zh.u3d");
}

TEST_F(Jexpack, BadArgumentsGetTheUsageAndCode2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"pack"},
        {"bundle", "--dir", "x"},
        {"bundle", "--out", "o.u3d"},
        {"bundle", "--out", "o.u3d", "--dir", "x", "--desc", "d.json"},
        {"bundle", "--out", "o.u3d", "--desc", "d.json", "--name", "n"},
        {"bundle", "--out"},
        {"bundle", "--out", "", "--dir", "x"},
        {"bundle", "--out", "a", "--out", "b", "--dir", "x"},
        {"bundle", "--out", "o.u3d", "--dir", "x", "--bogus", "1"},
        {"scripts", "--src", "s", "--out", "lua.u3d"},
        {"keygen"},
        {"keygen", "--out", "k.json", "--src", "s"},
    };
    for (auto& args : cases) {
        auto r = Run(args);
        std::string shown;
        for (auto& a : args) shown += a + " ";
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_NE(r.err.find("usage: jexpack bundle"), std::string::npos) << shown << r.err;
    }
}

TEST_F(Jexpack, RefusesLinksEscapingPathsAndBrokenInputWithCode1) {
    WriteFile(P("outside.txt"), "secret");
    WriteFile(P("art/inside.txt"), "fine");
    WriteFile(P("art/nameless.json"), R"({"layer": 5})");
    WriteFile(P("art/badref.json"),
              R"({"name": "a", "components": [{"type": "X", "fields": {"f": {"path": "", "asset": "b"}}}]})");
    fs::create_symlink(P("outside.txt"), P("art/link.txt"));
    fs::create_directories(P("elsewhere"));
    WriteFile(P("elsewhere/x.txt"), "x");
    fs::create_symlink(P("elsewhere"), P("art/linkdir"));
    WriteFile(P("tree/ok.txt"), "ok");
    fs::create_symlink(P("outside.txt"), P("tree/sneaky.txt"));
    WriteFile(P("pipes/ok.txt"), "ok");
    ASSERT_EQ(::mkfifo(P("pipes/pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(P("art/fifo.txt").c_str(), 0600), 0);
    WriteFile(P("lua/main.lua"), "return 1");
    fs::create_symlink(P("outside.txt"), P("lua/evil.lua"));
    WriteFile(P("clash/a/b.lua"), "1");
    WriteFile(P("clash/a_b.lua"), "2");
    WriteFile(P("good/main.lua"), "return 1");
    WriteFile(P("short.json"), R"({"KEY": "AAAA", "IV": "AAAAAAAAAAAAAAAAAAAAAA=="})");

    // One description per case, each beside the files it names.
    int descs = 0;
    auto desc = [&](const std::string& kind, const std::string& file) {
        fs::path d = P("art/desc" + std::to_string(descs++) + ".json");
        WriteFile(d, R"({"name": "b", "assets": [{"name": "a", "kind": ")" + kind + R"(", "file": ")" + file +
                         R"("}]})");
        return std::vector<std::string>{"bundle", "--out", P("out.u3d"), "--desc", d};
    };
    const std::string scriptsOut = P("out.u3d");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {desc("text", "../outside.txt"), "not a plain relative path"},
        {desc("text", P("outside.txt")), "not a plain relative path"},
        {desc("text", "sub\\\\inside.txt"), "not a plain relative path"},
        {desc("text", "link.txt"), "symbolic link refused"},
        {desc("text", "linkdir/x.txt"), "symbolic link refused"},
        {desc("text", "absent.txt"), "cannot open"},
        {desc("movie", "inside.txt"), "unknown kind \"movie\""},
        {desc("data", "inside.txt"), "not JSON"},
        {desc("template", "inside.txt"), "not JSON"},
        {desc("template", "nameless.json"), "nameless.json: template: an object has no string \"name\""},
        {desc("scene", "nameless.json"), "nameless.json: scene: no array \"roots\""},
        {desc("template", "badref.json"),
         "badref.json: a: component 0: field f: a reference names a \"path\" or an \"asset\""},
        {{"bundle", "--out", P("out.u3d"), "--dir", P("tree")}, "sneaky.txt: symbolic link refused"},
        {{"bundle", "--out", P("out.u3d"), "--dir", P("nowhere")}, "cannot open folder"},
        {{"bundle", "--out", P("out.u3d"), "--dir", P("pipes")}, "pipe.txt: not a regular file or folder"},
        {desc("text", "fifo.txt"), "fifo.txt: not a regular file"},
        {{"scripts", "--src", P("lua"), "--out", scriptsOut, "--des-out", P("des.json")},
         "symbolic link refused"},
        {{"scripts", "--src", P("clash"), "--out", scriptsOut, "--des-out", P("des.json")},
         "a/b.lua and a_b.lua both make the module key a_b"},
        {{"scripts", "--src", P("good"), "--out", scriptsOut, "--des-out", P("des.json"), "--key-file",
          P("short.json")},
         "KEY has 3 bytes"},
        {{"scripts", "--src", P("good"), "--out", scriptsOut, "--des-out", P("des.json"), "--key-file",
          P("art/inside.txt")},
         "not JSON"},
    };
    for (auto& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(P("out.u3d"))) << c.message;
        EXPECT_FALSE(fs::exists(P("des.json"))) << c.message;
    }

    WriteFile(P("art/desc.json"),
              R"({"name": "m", "assets": [{"name": "m", "kind": "manifest", "file": "m.json"}]})");
    WriteFile(P("art/m.json"), R"({"bundles": [{"name": "a.u3d", "dependencies": ["b.u3d"]},
                                              {"name": "b.u3d", "dependencies": ["a.u3d"]}]})");
    auto cycle = Run({"bundle", "--out", P("out.u3d"), "--desc", P("art/desc.json")});
    EXPECT_EQ(cycle.code, 1);
    EXPECT_NE(cycle.err.find("dependency cycle a.u3d -> b.u3d -> a.u3d"), std::string::npos) << cycle.err;
}

TEST_F(Jexpack, OneFileGivenForTwoOutputsIsRefusedHoweverItIsSpelt) {
    WriteScripts();
    WriteFile(P("real/keep.txt"), "");
    fs::create_symlink(P("real"), P("linkdir"));
    WriteFile(P("a.json"), "old");
    fs::create_hard_link(P("a.json"), P("hard.json"));
    fs::create_symlink(P("a.json"), P("soft.json"));
    const std::pair<std::string, std::string> cases[] = {
        {"out.u3d", "out.u3d"},
        {"out.u3d", P("out.u3d")},                    // relative and absolute
        {"./out.u3d", "real/../out.u3d"},             // "." and ".."
        {"linkdir/out.u3d", P("real/out.u3d")},       // through a linked folder
        {"linkdir/../real/out.u3d", "real/out.u3d"},  // ".." after a linked folder
        {"a.json", "hard.json"},                      // two hard links of one file
        {"soft.json", P("a.json")},                   // a link to the file
    };
    for (const auto& [out, des] : cases) {
        for (bool swapped : {false, true}) {
            const std::string& o = swapped ? des : out;
            const std::string& d = swapped ? out : des;
            auto r = Run({"scripts", "--src", "src", "--out", o, "--des-out", d});
            EXPECT_EQ(r.code, 2) << o << " / " << d << ": " << r.err;
            EXPECT_NE(r.err.find("--out " + o + " and --des-out " + d + " are one file"), std::string::npos)
                << r.err;
            EXPECT_FALSE(fs::exists(P("out.u3d")));
            EXPECT_FALSE(fs::exists(P("real/out.u3d")));
            EXPECT_EQ(ReadFile(P("a.json")), "old");
            EXPECT_EQ(ReadFile(P("hard.json")), "old");
        }
    }
    // Two files of one folder, spelt through the link, are two files.
    auto r = Run({"scripts", "--src", "src", "--out", "linkdir/lua.u3d", "--des-out", "real/des.json"});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(Jexpack, HelpAndTheEqualsFormOfOptions) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"-h"},
                                                 {"scripts", "--help"},
                                                 {"bundle", "--out", "x.u3d", "-h"}}) {
        auto r = Run(args);
        EXPECT_EQ(r.code, 0) << args.back();
        EXPECT_NE(r.out.find("usage: jexpack bundle"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(P("x.u3d")));
    }
    ASSERT_EQ(Run({"keygen", "--out=k.json"}).code, 0);
    EXPECT_EQ(Mode(P("k.json")), 0600u);
    WriteScripts();
    auto r = Run({"scripts", "--src=src", "--out=lua.u3d", "--des-out=des.json", "--key-file=k.json"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto keys = jex::KeyVData::FromJson(nlohmann::json::parse(ReadFile(P("k.json"))));
    EXPECT_NO_THROW(
        AssetBundle::LoadFromMemory(jex::CryptographHelper::Decrypt(Bytes(P("lua.u3d")), keys.KEY, keys.IV)));
    auto empty = Run({"keygen", "--out="});
    EXPECT_EQ(empty.code, 2);
    EXPECT_NE(empty.err.find("--out needs a value"), std::string::npos) << empty.err;
}

TEST_F(Jexpack, ScriptsWithoutMainLuaAreWarnedAbout) {
    WriteFile(P("src/game/LuaGameManager.lua"), "return {}\n");
    WriteFile(P("src/game/main.lua"), "return {}\n");  // game_main, not main
    auto r = Run({"scripts", "--src", P("src"), "--out", P("lua.u3d"), "--des-out", P("des.json")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(P("lua.u3d")));
    EXPECT_NE(r.err.find("jexpack: warning: " + P("src").string() + " has no main.lua"), std::string::npos)
        << r.err;
}

TEST_F(Jexpack, AFileWhereAFolderBelongsAndAFolderWhereAFileBelongsAreNamed) {
    WriteFile(P("file.txt"), "a file");
    WriteFile(P("folder/x.txt"), "x");
    WriteScripts();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"scripts", "--src", "file.txt", "--out", "o.u3d", "--des-out", "d.json"},
         "file.txt: is a file, not a folder"},
        {{"bundle", "--out", "o.u3d", "--dir", "file.txt"}, "file.txt: is a file, not a folder"},
        {{"bundle", "--out", "file.txt/o.u3d", "--dir", "folder"},
         "file.txt/o.u3d: file.txt is a file, not a folder"},
        {{"keygen", "--out", "file.txt/deeper/k.json"}, "file.txt is a file, not a folder"},
        {{"bundle", "--out", "folder", "--dir", "folder"}, "folder: is a folder; give the file to write"},
        {{"bundle", "--out", "o.u3d", "--desc", "folder"}, "folder: is a folder, not a file"},
        {{"scripts", "--src", "src", "--out", "o.u3d", "--des-out", "d.json", "--key-file", "folder"},
         "folder: is a folder, not a file"},
    };
    for (const auto& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(P("o.u3d")));
        EXPECT_FALSE(fs::exists(P("d.json")));
        EXPECT_EQ(ReadFile(P("file.txt")), "a file");
    }
}

namespace {
// A description of a bundle with one text asset, and the given head fields ("dependencies", ...).
std::string Description(const std::string& name, const std::string& head = "") {
    return R"({"name": ")" + name + "\"" + (head.empty() ? "" : ", " + head) +
           R"(, "assets": [{"name": "t", "kind": "text", "file": "t.txt"}]})";
}
}  // namespace

TEST_F(Jexpack, ManifestFromDescriptionsOpensAsThePlayerReadsIt) {
    WriteFile(P("art/t.txt"), "text");
    WriteFile(P("art/common.json"), Description("common.u3d"));
    WriteFile(P("art/fonts.json"), Description("ui/fonts.u3d", R"("dependencies": ["common.u3d"])"));
    WriteFile(
        P("art/hd.json"),
        Description("ui/main.hd.u3d", R"("dependencies": ["ui/fonts.u3d", "common.u3d"], "variant": "hd")"));
    WriteFile(P("art/sd.json"), Description("ui/main.sd.u3d", R"("dependencies": ["ui/fonts.u3d"])"));
    // Each description still makes its own bundle.
    for (const char* d : {"common", "fonts", "hd", "sd"}) {
        auto r = Run({"bundle", "--out", P(std::string("out/") + d + ".u3d"), "--desc",
                      P("art/" + std::string(d) + ".json")});
        EXPECT_EQ(r.code, 0) << d << ": " << r.err;
    }
    auto r =
        Run({"manifest", "--out", P("pkg/android"), "--desc", P("art/hd.json"), "--desc",
             P("art/common.json"), "--desc=" + P("art/fonts.json").string(), "--desc", P("art/sd.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("the manifest of 4 bundles"), std::string::npos) << r.out;

    auto bundle = AssetBundle::LoadFromFile(P("pkg/android"));
    EXPECT_EQ(bundle->name(), "android");
    ASSERT_EQ(Names(*bundle), (std::vector<std::string>{"AssetBundleManifest"}));
    EXPECT_EQ(bundle->assets()[0].kind, AssetKind::Manifest);
    auto m = engine::AssetBundleManifest::FromBundle(*bundle);
    ASSERT_TRUE(m);
    // In the order the descriptions were given; variants from the names.
    EXPECT_EQ(m->GetAllAssetBundles(),
              (std::vector<std::string>{"ui/main.hd.u3d", "common.u3d", "ui/fonts.u3d", "ui/main.sd.u3d"}));
    EXPECT_EQ(m->GetAllAssetBundlesWithVariant(),
              (std::vector<std::string>{"ui/main.hd.u3d", "ui/main.sd.u3d"}));
    EXPECT_EQ(m->Find("ui/main.sd.u3d")->variant, "sd");
    EXPECT_EQ(m->GetDirectDependencies("ui/main.hd.u3d"),
              (std::vector<std::string>{"ui/fonts.u3d", "common.u3d"}));
    EXPECT_EQ(m->GetAllDependencies("ui/main.sd.u3d"),
              (std::vector<std::string>{"common.u3d", "ui/fonts.u3d"}));
    // As an asset of its bundle, decoded once.
    auto* asset = bundle->LoadAsset<engine::AssetBundleManifest>(engine::kManifestAssetName);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(bundle->LoadAsset<engine::AssetBundleManifest>(engine::kManifestAssetName), asset);
    EXPECT_EQ(asset->GetAllAssetBundles(), m->GetAllAssetBundles());

    // Written elsewhere than "android" it is still written, with a word on where the player looks.
    auto elsewhere = Run({"manifest", "--out", P("manifest.u3d"), "--desc", P("art/common.json")});
    EXPECT_EQ(elsewhere.code, 0) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("jexpack: warning: " + P("manifest.u3d").string() +
                                 ": the player opens the manifest bundle as \"android\""),
              std::string::npos)
        << elsewhere.err;
}

TEST_F(Jexpack, ManifestAndBundleRefuseCyclesMissingBundlesUnsafeNamesAndWrongVariants) {
    WriteFile(P("d/t.txt"), "text");
    int n = 0;
    auto desc = [&](const std::string& name, const std::string& head = "") {
        std::string file = P("d/" + std::to_string(n++) + ".json");
        WriteFile(file, Description(name, head));
        return file;
    };
    auto manifest = [&](std::vector<std::string> descs) {
        std::vector<std::string> args = {"manifest", "--out", P("out/android")};
        for (auto& d : descs) args.insert(args.end(), {"--desc", d});
        return args;
    };
    auto bundle = [&](const std::string& d) {
        return std::vector<std::string>{"bundle", "--out", P("out/android"), "--desc", d};
    };
    const std::string a = desc("a.u3d", R"("dependencies": ["b.u3d"])");
    const std::string b = desc("b.u3d", R"("dependencies": ["c.u3d"])");
    const std::string c = desc("c.u3d", R"("dependencies": ["a.u3d"])");
    const std::string plainC = desc("c.u3d");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {manifest({a, b, c}), "dependency cycle a.u3d -> b.u3d -> c.u3d -> a.u3d"},
        {manifest({a, b}), ": b.u3d depends on c.u3d, which no description names"},
        {manifest({a, b, plainC, plainC}), "both describe c.u3d"},
        {manifest({desc("/abs/x.u3d")}), "bundle name \"/abs/x.u3d\" is not a safe relative bundle name"},
        {manifest({desc("../up.u3d")}), "bundle name \"../up.u3d\" is not a safe relative bundle name"},
        {manifest({desc("plain")}), "bundle name \"plain\" does not end in \".u3d\""},
        {manifest({desc("x.u3d", R"("dependencies": ["../y.u3d"])")}),
         "dependency \"../y.u3d\" is not a safe relative bundle name"},
        {manifest({desc("x.u3d", R"("dependencies": ["x.u3d"])")}), "x.u3d depends on itself"},
        {manifest({desc("x.u3d", R"("dependencies": ["c.u3d", "c.u3d"])"), plainC}),
         "dependency c.u3d is listed twice"},
        {manifest({desc("ui.hd.u3d", R"("variant": "sd")")}),
         "\"variant\" is \"sd\" but the name ui.hd.u3d gives \"hd\""},
        {bundle(desc("ui.hd.u3d", R"("variant": "sd")")),
         "\"variant\" is \"sd\" but the name ui.hd.u3d gives \"hd\""},
        {bundle(desc("ui.u3d", R"("variant": "hd")")),
         "\"variant\" is \"hd\" but the name ui.u3d gives \"\""},
        {bundle(desc("x.u3d", R"("dependencies": "c.u3d")")), "\"dependencies\" is not an array"},
        {bundle(desc("../x.u3d", R"("dependencies": [])")),
         "bundle name \"../x.u3d\" is not a safe relative bundle name"},
        {bundle(desc("x.u3d", R"("dependencies": ["/etc/passwd"])")),
         "dependency \"/etc/passwd\" is not a safe"},
    };
    for (auto& cs : cases) {
        auto r = Run(cs.args);
        EXPECT_EQ(r.code, 1) << cs.message << ": " << r.err;
        EXPECT_NE(r.err.find(cs.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(P("out/android"))) << cs.message;
    }
    auto none = Run({"manifest", "--out", P("out/android")});
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("--desc is required"), std::string::npos) << none.err;
}

TEST_F(Jexpack, TemplatesAndScenesFromADescriptionLoadAsThePlayerReadsThem) {
    WriteFile(P("art/desc.json"), R"({"name": "ui/main.u3d", "dependencies": [], "assets": [
        {"name": "Canvas", "kind": "template", "file": "canvas.json"},
        {"name": "lobby", "kind": "scene", "file": "lobby.json"}]})");
    WriteFile(P("art/canvas.json"),
              R"({"name": "Canvas", "layer": 5, "transform": {"type": "Engine.RectTransform"},
        "components": [{"type": "Engine.Camera", "fields": {"cullingMask": 32}}], "children": [{"name": "Panel"}]})");
    WriteFile(P("art/lobby.json"),
              R"({"roots": [{"name": "Sky"}, {"name": "Ground", "children": [{"name": "Grass"}]}]})");
    auto r = Run({"bundle", "--out", P("out/main.u3d"), "--desc", P("art/desc.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    auto b = AssetBundle::LoadFromFile(P("out/main.u3d"));
    auto* canvas = b->LoadAsset<engine::SceneObject>("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->layer, 5);
    EXPECT_EQ(canvas->GetComponent<engine::Camera>()->cullingMask, 32);
    EXPECT_EQ(b->GetAllScenePaths(), (std::vector<std::string>{"lobby"}));
    engine::SceneManager::LoadScene("lobby");
    Step();
    EXPECT_NE(engine::SceneObject::Find("/Ground/Grass"), nullptr);
}
