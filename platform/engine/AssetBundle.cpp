#include "platform/engine/AssetBundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <algorithm>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AssetBundleRequest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ZipSupport.h"

namespace engine {

namespace {

constexpr std::array<std::pair<AssetKind, const char*>, 9> kKinds{{
    {AssetKind::Text, "text"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::Audio, "audio"},
    {AssetKind::Shader, "shader"},
    {AssetKind::Data, "data"},
    {AssetKind::Template, "template"},
    {AssetKind::Scene, "scene"},
    {AssetKind::Manifest, "manifest"},
}};

// The table is small; a huge one is a hostile archive, not a bundle.
constexpr std::uint64_t kMaxTableBytes = 16u << 20;
// The central directory's sizes are untrusted: an entry claiming more than this is refused before
// anything is allocated for it. Far above any one texture, clip or script bundle of a phone game.
constexpr std::uint64_t kMaxEntryBytes = 256ull << 20;

// Copying or printing a JSON value recurses once per level of nesting, so a deeply nested table or
// data asset would exhaust the stack of whoever handles it; no bundle of ours comes near this.
constexpr int kMaxJsonDepth = 512;

// The bytes as JSON; discarded when they are no JSON, and then tooDeep tells whether it was the
// nesting. Values past the limit are never built.
nlohmann::json ParseJson(std::span<const std::uint8_t> raw, bool& tooDeep) {
    tooDeep = false;
    nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                         nlohmann::json&) {
        if (depth > kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json j = nlohmann::json::parse(raw.begin(), raw.end(), limit, false);
    if (tooDeep) j = nlohmann::json(nlohmann::json::value_t::discarded);
    return j;
}

std::string ZipErrorText(zip_error_t* e) {
    return zip_error_strerror(e);
}

bool PathHasDotDot(std::string_view rest) {
    for (auto& part : std::filesystem::path(std::string(rest)))
        if (part == "..") return true;
    return false;
}

// Every bundle that is open (made and not unloaded), in the order they were opened. Never freed:
// bundles that statics own may close while the process exits.
std::vector<AssetBundle*>& OpenBundles() {
    static auto* open = new std::vector<AssetBundle*>();
    return *open;
}

}  // namespace

nlohmann::json ParseAssetJson(std::span<const std::uint8_t> bytes, const std::string& what) {
    bool tooDeep = false;
    nlohmann::json j = ParseJson(bytes, tooDeep);
    if (tooDeep)
        throw AssetBundleError(what + " nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (j.is_discarded()) throw AssetBundleError(what + " is not JSON");
    return j;
}

const char* AssetKindName(AssetKind kind) {
    for (auto& [k, n] : kKinds)
        if (k == kind) return n;
    return "?";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (auto& [k, n] : kKinds)
        if (name == n) return k;
    return std::nullopt;
}

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

AssetBundle::AssetBundle(std::string source, zip* archive, std::vector<std::uint8_t> memory)
    : source_(std::move(source)), archive_(archive), memory_(std::move(memory)) {}

AssetBundle::~AssetBundle() {
    Release(true);
    if (archive_) zip_discard(archive_);
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string file = path;
    auto inPackage = ResolvePackagePath(path);
    // The part after "!assets" is a bundle name from outside; it must stay inside assets/.
    // ResolvePackagePath refuses names that climb out; a package path it refused must not then be
    // tried as a plain file name.
    bool packageForm = path.find("!assets") != std::string::npos || path.compare(0, 4, "jar:") == 0;
    if (inPackage) {
        std::string rest = inPackage->substr(Application::dataPath().size() + std::strlen("/assets/"));
        if (rest.empty() || PathHasDotDot(rest) || rest.find('\\') != std::string::npos) inPackage.reset();
    }
    if (packageForm && !inPackage)
        throw AssetBundleError("asset bundle " + path + ": not a file inside the package's assets");
    if (inPackage) file = *inPackage;
    // A local path is a folder joined with a bundle name from outside: the same rule as the
    // package form, so that a name cannot climb out of the folder it was joined to.
    if (!inPackage && (file.empty() || PathHasDotDot(file) || file.find('\\') != std::string::npos))
        throw AssetBundleError("asset bundle " + path + ": a path that climbs with \"..\" is refused");
    // A symlink in place of a bundle is refused rather than followed; non-blocking, so that a FIFO
    // there fails the regular-file check instead of hanging the main loop.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        throw AssetBundleError("asset bundle " + path + ": cannot open: " + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw AssetBundleError("asset bundle " + path + ": not a regular file");
    }
    int code = 0;
    zip* za = zip_fdopen(fd, ZIP_CHECKCONS, &code);
    if (!za) {
        ::close(fd);
        throw AssetBundleError("asset bundle " + path +
                               ": not a readable zip archive: " + ZipErrorText(code));
    }
    std::unique_ptr<AssetBundle> b(new AssetBundle(path, za, {}));
    b->ReadTable();
    OpenBundles().push_back(b.get());
    return b;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    return LoadFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
    std::unique_ptr<AssetBundle> b(new AssetBundle("<memory>", nullptr, std::move(bytes)));
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(b->memory_.data(), b->memory_.size(), 0, &err);
    if (!src) {
        std::string why = ZipErrorText(&err);
        zip_error_fini(&err);
        throw AssetBundleError("asset bundle <memory>: " + why);
    }
    b->archive_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!b->archive_) {
        zip_source_free(src);
        std::string why = ZipErrorText(&err);
        zip_error_fini(&err);
        throw AssetBundleError("asset bundle <memory>: not a readable zip archive: " + why);
    }
    zip_error_fini(&err);
    b->ReadTable();
    OpenBundles().push_back(b.get());
    return b;
}

void AssetBundle::Fail(const std::string& why) const {
    throw AssetBundleError("asset bundle " + source_ + ": " + why);
}

std::vector<std::uint8_t> AssetBundle::ReadEntry(std::uint64_t zipIndex, const std::string& what,
                                                 std::uint64_t limit) const {
    if (!archive_) Fail("already unloaded");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, zipIndex, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        Fail(what + ": " + zip_strerror(archive_));
    if (st.size > limit) Fail(what + ": entry of " + std::to_string(st.size) + " bytes is too large");

    zip_file_t* f = zip_fopen_index(archive_, zipIndex, 0);
    if (!f) Fail(what + ": " + zip_strerror(archive_));
    // The recorded size is the archive's word only: the buffer grows as the data arrives, so a tiny
    // archive that claims a huge entry costs nothing.
    const auto size = static_cast<std::size_t>(st.size);
    std::vector<std::uint8_t> out(std::min<std::size_t>(size, 1u << 20));
    std::size_t got = 0;
    // Reading on to the end of the stream is what makes libzip check the size and CRC.
    for (;;) {
        if (got == out.size() && out.size() < size) out.resize(std::min(size, out.size() * 2));
        std::uint8_t probe;
        std::uint8_t* dst = got < out.size() ? out.data() + got : &probe;
        std::size_t room = got < out.size() ? out.size() - got : 1;
        zip_int64_t n = zip_fread(f, dst, room);
        if (n < 0) {
            std::string why = zip_file_strerror(f);
            zip_fclose(f);
            Fail(what + ": damaged entry: " + why);
        }
        if (n == 0) break;
        if (got >= out.size()) {
            zip_fclose(f);
            Fail(what + ": damaged entry: longer than its recorded size");
        }
        got += static_cast<std::size_t>(n);
    }
    zip_fclose(f);
    if (got != size) Fail(what + ": damaged entry: shorter than its recorded size");
    return out;
}

void AssetBundle::ReadTable() {
    zip_int64_t tableIndex = zip_name_locate(archive_, kTableEntry, 0);
    if (tableIndex < 0) Fail(std::string("no ") + kTableEntry);
    auto raw = ReadEntry(static_cast<std::uint64_t>(tableIndex), kTableEntry, kMaxTableBytes);
    bool tooDeep = false;
    nlohmann::json table = ParseJson(raw, tooDeep);
    if (tooDeep)
        Fail(std::string(kTableEntry) + " nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (table.is_discarded()) Fail(std::string(kTableEntry) + " is not JSON");
    const std::string t = kTableEntry;
    if (!table.is_object()) Fail(t + " is not an object");
    if (!table.contains("name") || !table["name"].is_string()) Fail(t + " has no string \"name\"");
    if (!table.contains("assets") || !table["assets"].is_array()) Fail(t + " has no array \"assets\"");
    setName(table["name"].get<std::string>());

    std::size_t i = 0;
    for (auto& row : table["assets"]) {
        std::string where = t + " asset " + std::to_string(i++);
        if (!row.is_object()) Fail(where + " is not an object");
        for (const char* key : {"name", "kind", "entry"})
            if (!row.contains(key) || !row[key].is_string()) Fail(where + " has no string \"" + key + "\"");
        AssetInfo info;
        info.name = row["name"].get<std::string>();
        if (info.name.empty()) Fail(where + " has an empty name");
        where += " (" + info.name + ")";
        auto kind = ParseAssetKind(row["kind"].get<std::string>());
        if (!kind) Fail(where + " has unknown kind \"" + row["kind"].get<std::string>() + "\"");
        info.kind = *kind;
        info.entry = row["entry"].get<std::string>();
        if (!IsSafeEntryName(info.entry) || info.entry == kTableEntry)
            Fail(where + " has an unusable entry name");
        zip_int64_t zi = zip_name_locate(archive_, info.entry.c_str(), 0);
        if (zi < 0) Fail(where + ": entry " + info.entry + " is missing from the archive");
        info.extra = nlohmann::json::object();
        for (auto& [k, v] : row.items())
            if (k != "name" && k != "kind" && k != "entry") info.extra[k] = v;
        assets_.push_back(std::move(info));
        zipIndex_.push_back(static_cast<std::uint64_t>(zi));
    }
    decoded_.resize(assets_.size());
}

std::optional<std::size_t> AssetBundle::IndexOf(std::string_view assetName) const {
    for (std::size_t i = 0; i < assets_.size(); ++i)
        if (assets_[i].name == assetName) return i;
    return std::nullopt;
}

std::vector<std::size_t> AssetBundle::AllOfKind(AssetKind kind) const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < assets_.size(); ++i)
        if (assets_[i].kind == kind) out.push_back(i);
    return out;
}

const AssetInfo& AssetBundle::At(std::size_t index) const {
    if (index >= assets_.size())
        Fail("no asset " + std::to_string(index) + " (it has " + std::to_string(assets_.size()) + ")");
    return assets_[index];
}

std::size_t AssetBundle::Require(std::string_view assetName) const {
    auto i = IndexOf(assetName);
    if (!i) Fail("no asset named " + std::string(assetName));
    return *i;
}

std::vector<std::uint8_t> AssetBundle::LoadBytes(std::size_t index) const {
    const AssetInfo& a = At(index);
    return ReadEntry(zipIndex_[index], "asset " + a.name, kMaxEntryBytes);
}

std::vector<std::uint8_t> AssetBundle::LoadBytes(std::string_view assetName) const {
    return LoadBytes(Require(assetName));
}

std::string AssetBundle::LoadText(std::size_t index) const {
    auto b = LoadBytes(index);
    return std::string(b.begin(), b.end());
}

std::string AssetBundle::LoadText(std::string_view assetName) const {
    return LoadText(Require(assetName));
}

nlohmann::json AssetBundle::LoadData(std::size_t index) const {
    auto b = LoadBytes(index);
    try {
        return ParseAssetJson(b, "asset " + assets_[index].name);
    } catch (const AssetBundleError& e) {
        Fail(e.what());
    }
}

nlohmann::json AssetBundle::LoadData(std::string_view assetName) const {
    return LoadData(Require(assetName));
}

// ---- decoded assets ------------------------------------------------------------------------------

namespace {
Rect RectField(const AssetInfo& a, const Texture2D& tex) {
    Rect r{0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())};
    if (a.extra.contains("rect")) a.extra["rect"].get_to(r);
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > tex.width() ||
        r.y + r.height > tex.height())
        throw AssetBundleError("the sprite's rect lies outside its texture of " +
                               std::to_string(tex.width()) + "x" + std::to_string(tex.height()));
    return r;
}
}  // namespace

void AssetBundle::DecodeOrThrow(std::size_t index, Decoded& d) {
    const AssetInfo& a = assets_[index];
    // A template's asset references: this bundle's assets, or those of another open bundle.
    auto lookup = [this](std::string_view bundle, std::string_view asset, const AssetType& t) -> Object* {
        AssetBundle* b = bundle.empty() ? this : FindOpen(bundle);
        return b ? b->LoadAsset(asset, t) : nullptr;
    };
    switch (a.kind) {
        case AssetKind::Text:
            d.object = AdoptAsset(std::make_unique<TextAsset>(LoadBytes(index)));
            break;
        case AssetKind::Texture:
            d.object = AdoptAsset(Texture2D::FromPng(LoadBytes(index)));
            break;
        case AssetKind::Sprite: {
            Texture2D* tex = nullptr;
            if (a.extra.contains("texture")) {
                if (!a.extra["texture"].is_string()) throw AssetBundleError("\"texture\" is not a string");
                std::string texName = a.extra["texture"].get<std::string>();
                tex = LoadAsset<Texture2D>(texName);
                if (!tex) throw AssetBundleError("no texture " + texName + " in the bundle");
            } else {
                tex = AdoptAsset(Texture2D::FromPng(LoadBytes(index)));
                tex->setName(a.name);
                d.owned.push_back(Ref<Object>(tex));
            }
            Vector2 pivot{0.5f, 0.5f};
            if (a.extra.contains("pivot")) a.extra["pivot"].get_to(pivot);
            d.object = AdoptAsset(std::make_unique<Sprite>(tex, RectField(a, *tex), pivot));
            break;
        }
        case AssetKind::Shader:
            d.object = AdoptAsset(std::make_unique<Shader>());
            break;
        case AssetKind::Manifest:
            d.object = AdoptAsset(AssetBundleManifest::FromJson(LoadData(index)));
            break;
        case AssetKind::Template:
            d.object = ObjectTemplate::Read(LoadData(index), lookup, name() + "/" + a.name);
            return;  // a template's root keeps the name its tree gives it
        case AssetKind::Scene:
            for (auto* root : ObjectTemplate::ReadScene(LoadData(index), lookup, name() + "/" + a.name))
                d.owned.push_back(Ref<Object>(root));
            return;
        case AssetKind::Audio: {
            // "preloadAudioData": false keeps the file and decodes its samples when they are asked for.
            bool preload = true;
            if (a.extra.contains("preloadAudioData")) {
                if (!a.extra["preloadAudioData"].is_boolean())
                    throw AssetBundleError("\"preloadAudioData\" is not a boolean");
                preload = a.extra["preloadAudioData"].get<bool>();
            }
            try {
                d.object = AdoptAsset(AudioClip::Decode(LoadBytes(index), preload));
            } catch (const AudioClipError& e) {
                throw AssetBundleError(e.what());
            }
            break;
        }
        case AssetKind::Data:
            throw AssetBundleError(std::string("assets of kind ") + AssetKindName(a.kind) +
                                   " are not loaded as objects");
    }
    if (d.object) d.object->setName(a.name);
}

Object* AssetBundle::Decode(std::size_t index) {
    Decoded& d = decoded_[index];
    const AssetInfo& a = assets_[index];
    if (d.busy) {
        Log::Error("Asset " + a.name + " of bundle " + name() +
                   " refers back to itself; the reference is null");
        return nullptr;
    }
    if (!d.tried) {
        d.tried = true;
        d.busy = true;
        try {
            DecodeOrThrow(index, d);
        } catch (const std::exception& e) {
            d.object.reset();
            d.owned.clear();
            d.busy = false;
            d.tried = false;  // tried again at the next load, which logs again
            Log::Error("Asset " + a.name + " of bundle " + name() + " does not load: " + e.what());
            return nullptr;
        }
        d.busy = false;
    }
    return d.object.get();
}

Object* AssetBundle::LoadAsset(std::string_view assetName, const AssetType& type) {
    if (!archive_) {
        Log::Error("Asset " + std::string(assetName) + " of bundle " + name() + ": the bundle is unloaded");
        return nullptr;
    }
    for (std::size_t i = 0; i < assets_.size(); ++i)
        if (assets_[i].name == assetName && type.Takes(assets_[i].kind))
            if (Object* o = type.Pick(Decode(i))) return o;
    return nullptr;
}

std::vector<Object*> AssetBundle::LoadAllAssets(const AssetType& type) {
    std::vector<Object*> out;
    if (!archive_) {
        Log::Error("Assets of bundle " + name() + ": the bundle is unloaded");
        return out;
    }
    for (std::size_t i = 0; i < assets_.size(); ++i)
        if (type.Takes(assets_[i].kind))
            if (Object* o = type.Pick(Decode(i))) out.push_back(o);
    return out;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& a : assets_)
        if (a.kind != AssetKind::Scene) out.push_back(a.name);
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    for (auto& a : assets_)
        if (a.kind == AssetKind::Scene) out.push_back(a.name);
    return out;
}

std::vector<SceneObject*> AssetBundle::SceneRoots(std::size_t index) {
    Decoded& d = decoded_[index];
    if (!d.tried) {
        d.tried = true;
        try {
            DecodeOrThrow(index, d);
        } catch (...) {
            d.tried = false;
            d.owned.clear();
            throw;
        }
    }
    std::vector<SceneObject*> roots;
    for (auto& r : d.owned)
        if (auto* o = dynamic_cast<SceneObject*>(r.get())) roots.push_back(o);
    return roots;
}

AssetBundle* AssetBundle::FindOpen(std::string_view bundleName) {
    for (AssetBundle* b : OpenBundles())
        if (b->name() == bundleName) return b;
    return nullptr;
}

bool AssetBundle::HasScene(std::string_view sceneName) {
    for (AssetBundle* b : OpenBundles())
        for (auto& a : b->assets_)
            if (a.kind == AssetKind::Scene && a.name == sceneName) return true;
    return false;
}

std::function<void()> AssetBundle::SceneBuilder(std::string_view sceneName) {
    for (AssetBundle* b : OpenBundles())
        for (std::size_t i = 0; i < b->assets_.size(); ++i)
            if (b->assets_[i].kind == AssetKind::Scene && b->assets_[i].name == sceneName) {
                try {
                    b->SceneRoots(i);
                } catch (const std::exception& e) {
                    throw AssetBundleError("scene " + std::string(sceneName) + " of bundle " + b->name() +
                                           " does not load: " + e.what());
                }
                // The builder copies the prototypes as they are when the load happens; a bundle
                // unloaded meanwhile leaves the scene empty.
                Ref<AssetBundle> bundle(b);
                return [bundle, i] {
                    if (!bundle || !bundle->isLoaded()) {
                        Log::Error("The bundle of the scene being loaded was unloaded first");
                        return;
                    }
                    std::vector<const SceneObject*> roots;
                    for (auto* r : bundle->SceneRoots(i)) roots.push_back(r);
                    SceneObject::InstantiateAll(roots);
                };
            }
    return {};
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    request->path_ = path;
    std::weak_ptr<AssetBundleCreateRequest> weak = request;
    Engine::Post([weak] {
        if (auto r = weak.lock()) r->CompleteNow();  // else nobody waits for it any more
    });
    return request;
}

void AssetBundleCreateRequest::CompleteNow() {
    if (isDone()) return;
    try {
        bundle_ = AssetBundle::LoadFromFile(path_);
    } catch (const std::exception& e) {
        error_ = e.what();
        Log::Error(std::string("The asset bundle could not be opened: ") + e.what());
    }
    MarkDone();
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName,
                                                                const AssetType& type) {
    auto request = std::make_shared<AssetBundleRequest>();
    std::weak_ptr<AssetBundleRequest> weak = request;
    Engine::Post([weak, bundle = Ref<AssetBundle>(this), name = std::string(assetName), type] {
        auto r = weak.lock();
        if (!r) return;
        if (bundle && bundle->isLoaded()) {
            r->asset_ = Ref<Object>(bundle->LoadAsset(name, type));
            if (r->asset_) r->all_.push_back(r->asset_);
        }
        r->MarkDone();
    });
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(const AssetType& type) {
    auto request = std::make_shared<AssetBundleRequest>();
    std::weak_ptr<AssetBundleRequest> weak = request;
    Engine::Post([weak, bundle = Ref<AssetBundle>(this), type] {
        auto r = weak.lock();
        if (!r) return;
        if (bundle && bundle->isLoaded())
            for (Object* o : bundle->LoadAllAssets(type)) r->all_.emplace_back(o);
        if (!r->all_.empty()) r->asset_ = r->all_.front();
        r->MarkDone();
    });
    return request;
}

std::unique_ptr<AssetBundle> AssetBundleCreateRequest::TakeAssetBundle() {
    taken_ = Ref<AssetBundle>(bundle_.get());
    return std::move(bundle_);
}

std::vector<Object*> AssetBundleRequest::allAssets() const {
    std::vector<Object*> out;
    for (auto& r : all_)
        if (r) out.push_back(r.get());
    return out;
}

void AssetBundle::Release(bool unloadAllLoadedObjects) {
    std::erase(OpenBundles(), this);
    auto decoded = std::move(decoded_);
    decoded_.clear();
    if (!unloadAllLoadedObjects) return;  // they stay, owned by the engine's store, for the run
    for (auto& d : decoded) {
        ReleaseAsset(d.object.get());
        for (auto& o : d.owned) ReleaseAsset(o.get());
    }
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    Release(unloadAllLoadedObjects);
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    memory_.clear();
    memory_.shrink_to_fit();
}

}  // namespace engine
