/*
 * Turns files on disk into the tool's outputs: asset bundles, the manifest bundle, the sealed
 * script bundle, key files and protobuf descriptor sets. Each Run function checks its input, has
 * the whole result in memory before it calls Write, and returns a one-line summary. ReadHead reads
 * the same description files for RunBundle and RunManifest, so both hold a bundle's name and links
 * to the same rules. In the helpers, parser errors are rethrown as ToolError with the path added.
 */
#include "tools/jexpack/Commands.h"

#include <openssl/rand.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/BundleName.h"
#include "platform/engine/ObjectTemplate.h"
#include "script/CryptographHelper.h"
#include "script/KeyVData.h"
#include "tools/jexpack/SafeTree.h"

namespace jexpack {

namespace fs = std::filesystem;

namespace {
// Files holding a key pair are readable by their owner only.
constexpr unsigned kSecretMode = 0600;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

nlohmann::json ParseJson(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    // The last argument turns exceptions off, so broken text gives a discarded value instead of a
    // throw, and the error can name the source.
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) throw ToolError(what + ": not JSON");
    return j;
}

// Kinds whose bytes are JSON trees, and audio clips, are checked here, so that a broken one never
// reaches a player.
void CheckAssetBytes(engine::AssetKind kind, const std::vector<std::uint8_t>& bytes,
                     const std::string& what) {
    using engine::AssetKind;
    // The parsers run for their errors alone and their results are dropped. Kinds without a
    // branch, such as Text, pass unchecked.
    if (kind == AssetKind::Manifest) {
        try {
            engine::AssetBundleManifest::FromJson(ParseJson(bytes, what));
        } catch (const engine::AssetBundleError& e) {
            throw ToolError(what + ": " + e.what());
        }
    } else if (kind == AssetKind::Template || kind == AssetKind::Scene) {
        // The shape of the tree; component types and fields are the player's to know.
        nlohmann::json tree = ParseJson(bytes, what);
        try {
            if (kind == AssetKind::Template)
                engine::ObjectTemplate::CheckShape(tree);
            else
                engine::ObjectTemplate::CheckSceneShape(tree);
        } catch (const engine::TemplateError& e) {
            throw ToolError(what + ": " + e.what());
        }
    } else if (kind == AssetKind::Data) {
        ParseJson(bytes, what);
    } else if (kind == AssetKind::Audio) {
        try {
            engine::AudioClip::Decode(bytes);
        } catch (const engine::AudioClipError& e) {
            throw ToolError(what + ": " + e.what());
        }
    }
}

// What a bundle description says of the bundle itself: its name, and, for a bundle that the
// manifest lists, the bundles it needs and its variant.
struct BundleHead {
    std::string name;
    // In the order given, with no repeats and never the bundle itself; ReadHead refuses both.
    std::vector<std::string> dependencies;
    bool linked = false;  // "dependencies" or "variant" given: the name must be a bundle name
};

// Checks only the fields about the bundle itself; assets are left to FromDescription, so
// RunManifest can use a description without opening its asset files.
BundleHead ReadHead(const nlohmann::json& desc, const std::string& descPath) {
    if (!desc.is_object() || !desc.contains("name") || !desc["name"].is_string())
        throw ToolError(descPath + ": no string \"name\"");
    BundleHead h;
    h.name = desc["name"].get<std::string>();
    if (desc.contains("dependencies")) {
        h.linked = true;
        const auto& deps = desc["dependencies"];
        if (!deps.is_array()) throw ToolError(descPath + ": \"dependencies\" is not an array");
        for (auto& d : deps) {
            if (!d.is_string()) throw ToolError(descPath + ": a dependency is not a string");
            std::string dep = d.get<std::string>();
            if (std::string why = engine::BundleNameProblem(dep); !why.empty())
                throw ToolError(descPath + ": dependency " + why);
            if (dep == h.name) throw ToolError(descPath + ": " + h.name + " depends on itself");
            if (std::find(h.dependencies.begin(), h.dependencies.end(), dep) != h.dependencies.end())
                throw ToolError(descPath + ": dependency " + dep + " is listed twice");
            h.dependencies.push_back(std::move(dep));
        }
    }
    if (desc.contains("variant")) {
        h.linked = true;
        if (!desc["variant"].is_string()) throw ToolError(descPath + ": \"variant\" is not a string");
        std::string variant = desc["variant"].get<std::string>();
        // The variant is never taken on its own word: it must equal what the name yields. By the
        // pattern in the message, ui.hd.u3d goes with "hd" and fails with "sd".
        if (variant != engine::BundleVariant(h.name))
            throw ToolError(descPath + ": \"variant\" is \"" + variant + "\" but the name " + h.name +
                            " gives \"" + engine::BundleVariant(h.name) +
                            "\" (a variant bundle is named <base>.<variant>.u3d)");
    }
    // A description with neither field may carry any string as its name here; RunManifest applies
    // the name check to all of its bundles.
    if (h.linked)
        if (std::string why = engine::BundleNameProblem(h.name); !why.empty())
            throw ToolError(descPath + ": bundle name " + why);
    return h;
}

engine::AssetBundleWriter FromDescription(const std::string& descPath) {
    nlohmann::json desc = ParseJson(ReadWholeFile(descPath), descPath);
    BundleHead head = ReadHead(desc, descPath);
    if (!desc.contains("assets") || !desc["assets"].is_array())
        throw ToolError(descPath + ": no array \"assets\"");
    std::string base = fs::path(descPath).parent_path().string();
    // "ui.json" has no parent path, so its assets are looked up in the current folder;
    // "pack/ui.json" gives "pack".
    if (base.empty()) base = ".";

    engine::AssetBundleWriter w(head.name);
    std::size_t i = 0;
    for (auto& row : desc["assets"]) {
        std::string where = descPath + ": asset " + std::to_string(i++);
        if (!row.is_object()) throw ToolError(where + " is not an object");
        for (const char* key : {"name", "kind", "file"})
            if (!row.contains(key) || !row[key].is_string())
                throw ToolError(where + " has no string \"" + key + "\"");
        auto kind = engine::ParseAssetKind(row["kind"].get<std::string>());
        if (!kind) throw ToolError(where + ": unknown kind \"" + row["kind"].get<std::string>() + "\"");
        std::string file = row["file"].get<std::string>();
        auto bytes = ReadBelow(base, file);
        CheckAssetBytes(*kind, bytes, base + "/" + file);
        // Whatever else the row holds travels with the asset: a row with name, kind, file and "x":
        // 1 leaves {"x": 1}.
        nlohmann::json extra = row;
        extra.erase("name");
        extra.erase("kind");
        extra.erase("file");
        try {
            w.Add(row["name"].get<std::string>(), *kind, std::move(bytes), std::move(extra));
        } catch (const std::invalid_argument& e) {
            throw ToolError(where + ": " + e.what());
        }
    }
    return w;
}

engine::AssetBundleWriter FromFolder(const std::string& dir, const std::optional<std::string>& name) {
    std::string bundleName = name ? *name : fs::path(dir).lexically_normal().filename().string();
    // A trailing slash or "." leaves no usable last part. For "." in /work/ui the absolute path
    // normalises to "/work/ui/", whose parent is "/work/ui", which gives "ui". An empty name
    // passed by the caller ends here too.
    if (bundleName.empty() || bundleName == ".")
        bundleName = fs::absolute(dir).lexically_normal().parent_path().filename().string();
    engine::AssetBundleWriter w(bundleName);
    for (auto& f : ReadTree(dir, [](std::string_view) { return true; })) {
        fs::path p(f.path);
        // Only the last extension goes: "img/logo.min.png" becomes "img/logo.min". Files all enter
        // as Text, whatever their extension.
        std::string asset = (p.parent_path() / p.stem()).string();
        try {
            w.Add(asset, engine::AssetKind::Text, std::move(f.bytes));
        } catch (const std::invalid_argument& e) {
            throw ToolError(dir + "/" + f.path + ": " + e.what());
        }
    }
    return w;
}

// UTC, in 14 digits from year to second, so stamps sort as text in time order; two made within one
// second are equal.
std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

jex::KeyVData FreshKeys() {
    jex::KeyVData k;
    k.KEY.resize(32);
    k.IV.resize(16);
    // RAND_bytes fills as many bytes as the vectors already hold, hence the resizes above. Any
    // result but 1 means failure, and the throw keeps such a pair from ever reaching a file.
    if (RAND_bytes(k.KEY.data(), static_cast<int>(k.KEY.size())) != 1 ||
        RAND_bytes(k.IV.data(), static_cast<int>(k.IV.size())) != 1)
        throw ToolError("the random source failed; no key made");
    k.version = Stamp();
    return k;
}

jex::KeyVData ReadKeys(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    // The parser's own message quotes the text around an error, which here is key material.
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) throw ToolError(path + ": not JSON");
    try {
        return jex::KeyVData::FromJson(j);
    } catch (const jex::KeyVDataError& e) {
        throw ToolError(path + ": " + e.what());
    }
}

// The one text form of a key pair, used for the file of RunKeygen and for the one RunScripts
// writes with its bundle.
std::string KeysText(const jex::KeyVData& k) {
    return k.ToJson().dump(2) + "\n";
}

void Write(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode = 0644) {
    std::error_code ec;
    // A path that does not exist yet is fine: ec takes the error, is_directory gives false, and
    // the folders are made below.
    if (fs::is_directory(path, ec)) throw ToolError(path + ": is a folder; give the file to write");
    if (std::string file = FileInTheWay(fs::path(path).parent_path().string()); !file.empty())
        throw ToolError(path + ": " + file + " is a file, not a folder");
    try {
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent);
        engine::WriteFileAtomic(path, bytes, mode);
    } catch (const std::system_error& e) {
        // filesystem_error derives from system_error, so failures of create_directories land here
        // too.
        throw ToolError(e.what());
    }
}
}  // namespace

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode) {
    Write(path, bytes, mode);
}

std::string ModuleKey(const std::string& relativePath) {
    std::string key = relativePath;
    // The suffix goes before the dots are replaced, or "main.lua" would end as "main_lua".
    // "ui/menu.top.lua" becomes "ui_menu_top", and ".lua" alone becomes an empty key, which
    // RunScripts refuses.
    if (EndsWith(key, ".lua")) key.resize(key.size() - 4);
    for (char& c : key)
        if (c == '/' || c == '.') c = '_';
    return key;
}

std::string RunBundle(const BundleOptions& o) {
    // A description wins over a folder when both are given; without one, dir must be set, since it
    // is dereferenced here.
    engine::AssetBundleWriter w = o.desc ? FromDescription(*o.desc) : FromFolder(*o.dir, o.name);
    auto bytes = w.Finish();
    Write(o.out, bytes);
    return "wrote " + o.out + ": " + std::to_string(w.size()) + " assets, " + std::to_string(bytes.size()) +
           " bytes";
}

std::string RunManifest(const ManifestOptions& o) {
    if (o.descs.empty()) throw ToolError("no bundle descriptions given");
    std::vector<std::pair<BundleHead, std::string>> heads;  // with the file that says it
    std::map<std::string, std::string> byName;
    for (auto& path : o.descs) {
        BundleHead h = ReadHead(ParseJson(ReadWholeFile(path), path), path);
        if (std::string why = engine::BundleNameProblem(h.name); !why.empty())
            throw ToolError(path + ": bundle name " + why);
        // emplace leaves an existing entry alone, so on a repeat it->second is the path seen
        // first.
        auto [it, fresh] = byName.emplace(h.name, path);
        if (!fresh) throw ToolError(path + " and " + it->second + " both describe " + h.name);
        heads.emplace_back(std::move(h), path);
    }
    nlohmann::json bundles = nlohmann::json::array();
    // Dependencies wait for this second pass because a bundle may name one whose description comes
    // later in the list.
    for (auto& [h, path] : heads) {
        for (auto& d : h.dependencies)
            if (!byName.count(d))
                throw ToolError(path + ": " + h.name + " depends on " + d + ", which no description names");
        nlohmann::json row = {{"name", h.name}, {"dependencies", h.dependencies}};
        // Derived from the name, so a description without "variant" gets one as well; ReadHead has
        // made sure that a stated one agrees.
        if (std::string v = engine::BundleVariant(h.name); !v.empty()) row["variant"] = v;
        bundles.push_back(std::move(row));
    }
    nlohmann::json manifest = {{"bundles", std::move(bundles)}};
    try {
        engine::AssetBundleManifest::FromJson(manifest);  // the cycles, as the player would refuse them
    } catch (const engine::AssetBundleError& e) {
        throw ToolError(e.what());
    }
    if (fs::path(o.out).filename() != engine::kManifestBundleName && o.warn)
        o.warn(o.out + ": the player opens the manifest bundle as \"" +
               std::string(engine::kManifestBundleName) + "\" in the platform folder");
    engine::AssetBundleWriter w(engine::kManifestBundleName);
    std::string text = manifest.dump(2);
    w.Add(engine::kManifestAssetName, engine::AssetKind::Manifest,
          std::vector<std::uint8_t>(text.begin(), text.end()));
    auto bytes = w.Finish();
    Write(o.out, bytes);
    return "wrote " + o.out + ": the manifest of " + std::to_string(heads.size()) + " bundles, " +
           std::to_string(bytes.size()) + " bytes";
}

std::string RunScripts(const ScriptsOptions& o) {
    auto files = ReadTree(o.src, [](std::string_view p) { return EndsWith(p, ".lua"); });
    // Two files under one key would silently shadow each other at run time.
    std::map<std::string, std::string> byKey;
    // Stored, not deflated: the bundle is read whole at every start, and cipher text compresses no
    // further anyway.
    engine::AssetBundleWriter w("lua", engine::ZipWriter::Compression::Store);
    for (auto& f : files) {
        // "ui/menu.lua" and "ui_menu.lua" both give "ui_menu", and the second one stops the run.
        std::string key = ModuleKey(f.path);
        if (key.empty()) throw ToolError(o.src + "/" + f.path + ": no module name");
        auto [it, fresh] = byKey.emplace(key, f.path);
        if (!fresh)
            throw ToolError(o.src + ": " + it->second + " and " + f.path + " both make the module key " +
                            key);
        try {
            w.Add(key, engine::AssetKind::Text, std::move(f.bytes));
        } catch (const std::invalid_argument& e) {
            throw ToolError(o.src + "/" + f.path + ": " + e.what());
        }
    }
    if (!byKey.count("main") && o.warn)
        o.warn(o.src +
               " has no main.lua: the player runs the module \"main\" at start, so a bundle "
               "without it starts no game");
    // Reusing a key file keeps its key and IV; without one each run gets a new pair. Either way
    // the pair is written to desOut.
    jex::KeyVData keys = o.keyFile ? ReadKeys(*o.keyFile) : FreshKeys();
    auto plain = w.Finish();
    auto sealed = jex::CryptographHelper::Encrypt(plain, keys.KEY, keys.IV);
    std::string des = KeysText(keys);
    // The key file goes first, so a failure here leaves no new bundle without its key. des is a
    // named variable because the span only points into it.
    Write(o.desOut, std::span(reinterpret_cast<const std::uint8_t*>(des.data()), des.size()), kSecretMode);
    Write(o.out, sealed);
    return "wrote " + o.out + ": " + std::to_string(files.size()) + " scripts, " +
           std::to_string(sealed.size()) + " bytes; key data in " + o.desOut;
}

std::string RunKeygen(const std::string& out) {
    std::string text = KeysText(FreshKeys());
    Write(out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), kSecretMode);
    return "wrote " + out;
}

namespace {

// Debian's compiler, by its full path: nothing in the environment picks another program.
constexpr const char* kProtoc = "/usr/bin/protoc";

// Runs args[0] with args and no shell; its exit status.
int Spawn(std::vector<std::string> args) {
    // argv holds pointers into args, which is taken by value and so outlives the call below;
    // posix_spawn needs the closing null to find the end.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself rather than setting errno; the child inherits
    // the environment and the standard streams, so protoc's own messages reach the user.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw ToolError(std::string("cannot run ") + argv[0] + " (is protobuf-compiler installed?)");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw ToolError("lost the protoc process");
    // A child ended by a signal has no exit status and counts as 128, which the caller treats as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

std::string RunProto(const std::string& src, const std::string& out) {
    std::error_code ec;
    if (!fs::is_directory(src, ec)) throw ToolError(src + ": no such folder");
    const fs::path root = fs::canonical(src);
    // Every .proto below the folder that is a file of its own (links are not followed), in a fixed
    // order; given as absolute paths, which protoc maps into the folder and never reads as options.
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // is_symlink is asked first because is_regular_file follows links and would accept a link
        // to a file.
        if (it->is_symlink() || !it->is_regular_file() || it->path().extension() != ".proto") continue;
        files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting gives protoc the same list for the same tree.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw ToolError(src + ": no .proto files");

    std::string tmpl = (fs::temp_directory_path() / "jexpack-proto-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw ToolError("cannot make a temporary folder");
    // Removes the folder on every way out, thrown errors included; the error_code overload keeps a
    // file system error from being thrown inside a destructor.
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            std::error_code e;
            fs::remove_all(p, e);
        }
    } cleanup{tmpl};
    const fs::path set = cleanup.p / "set.pb";
    std::vector<std::string> args = {kProtoc, "--include_imports", "--descriptor_set_out=" + set.string(),
                                     "--proto_path=" + root.string()};
    args.insert(args.end(), files.begin(), files.end());
    if (int rc = Spawn(args); rc != 0)
        throw ToolError(src + ": protoc failed (exit " + std::to_string(rc) + ")");
    // protoc writes to the temporary folder, and only a successful result is passed through Write,
    // so a failed run leaves out untouched.
    std::ifstream in(set, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Write(out, bytes);
    return "wrote " + out + " (" + std::to_string(files.size()) + " .proto files)";
}

}  // namespace jexpack
