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
nlohmann::json ParseJson(const std::vector<std::uint8_t>& raw, bool& tooDeep) {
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

}  // namespace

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
    bool tooDeep = false;
    nlohmann::json j = ParseJson(b, tooDeep);
    if (tooDeep)
        Fail("asset " + assets_[index].name + " nests deeper than " + std::to_string(kMaxJsonDepth) +
             " levels");
    if (j.is_discarded()) Fail("asset " + assets_[index].name + " is not JSON");
    return j;
}

nlohmann::json AssetBundle::LoadData(std::string_view assetName) const {
    return LoadData(Require(assetName));
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    memory_.clear();
    memory_.shrink_to_fit();
}

}  // namespace engine
