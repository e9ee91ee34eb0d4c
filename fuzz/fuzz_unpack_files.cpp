// FileUtil.UnpackFiles on archives from outside (patches, downloads): whatever the archive holds,
// nothing may be written outside the target folder and no symlink may appear inside it; a damaged
// entry leaves no half-written file behind.
//
// Each input is tried twice:
//  - as it is, the bytes of the zip file;
//  - as entries cut at NUL bytes, in pairs: a head (one kind letter, then the entry name, taken as
//    it is: "..", absolute paths and all) and the entry's bytes. Kinds: 'f' file, 'd' folder, 'l' a
//    file marked as a Unix symlink, 'x' a file with Unix mode bits from its first bytes. They are
//    zipped by libzip, so every name reaches the unpacker intact.
#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "foundation/FileUtil.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using jexfuzz::Check;

namespace {

struct Folders {
    fs::path root;     // everything of this process
    fs::path archive;  // the archive file
    fs::path target;   // unpacked into, a few levels down so that a climb out lands in root
};

const Folders& F() {
    static const Folders f = [] {
        Folders f;
        f.root = jexfuzz::ScratchFolder() / "unpack";
        f.archive = f.root / "archive.zip";
        f.target = f.root / "a" / "b" / "c" / "target";
        fs::create_directories(f.root / "persistent");
        fs::create_directories(f.root / "package");
        fs::create_directories(f.target.parent_path());
        jexfuzz::WriteFile(f.root / "persistent" / "keep.txt", jexfuzz::Bytes("kept"));
        engine::Application::SetFolders((f.root / "persistent").string(), (f.root / "package").string());
        return f;
    }();
    return f;
}

// An entry's normalised path below the target when it is a file that a successful unpack must leave.
// libzip hands out names that are not plain ASCII converted from CP437, so only those are predicted.
std::optional<std::string> FilePath(const std::string& name) {
    if (name.empty() || name.back() == '/') return std::nullopt;
    for (unsigned char c : name)
        if (c < 0x20 || c > 0x7e) return std::nullopt;
    return fs::path(name).lexically_normal().generic_string();
}

struct Built {
    bool written = false;
    std::map<std::string, std::vector<std::uint8_t>> files;  // what a full unpack must leave
    bool namesTemporary = false;                             // an entry may itself be a temp name
};

Built Build(std::span<const std::uint8_t> input, const fs::path& path) {
    Built built;
    auto parts = jexfuzz::SplitAtNul(input);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) jexfuzz::Finding("fuzz harness: zip_open failed");
    std::map<std::string, std::vector<std::uint8_t>> files;
    // Keeps the entries' bytes alive until zip_close reads them.
    std::vector<std::string> keep;
    keep.reserve(parts.size());
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string_view head = parts[i];
        if (head.empty()) continue;
        char kind = head[0];
        std::string name(head.substr(1));
        keep.emplace_back(parts[i + 1]);
        const std::string& bytes = keep.back();
        zip_int64_t idx = -1;
        if (kind == 'd') {
            idx = zip_dir_add(za, name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
            if (!src) continue;
            idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW);
            if (idx < 0) {
                zip_source_free(src);
                continue;
            }
        }
        if (idx < 0) continue;
        auto u = static_cast<zip_uint64_t>(idx);
        zip_set_file_compression(za, u, ZIP_CM_STORE, 0);
        if (kind == 'l') {
            zip_file_set_external_attributes(za, u, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        } else if (kind == 'x') {
            std::uint32_t mode = 0;
            std::memcpy(&mode, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof mode));
            zip_file_set_external_attributes(za, u, 0, ZIP_OPSYS_UNIX, mode << 16);
        }
        if (name.find(engine::kTemporaryPrefix) != std::string::npos) built.namesTemporary = true;
        if (kind != 'd')
            if (auto p = FilePath(name)) files[*p].assign(bytes.begin(), bytes.end());
    }
    if (zip_get_num_entries(za, 0) == 0) {
        zip_discard(za);
        return built;
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        return built;
    }
    built.written = true;
    built.files = std::move(files);
    return built;
}

void CheckTarget(const jexfuzz::Tree& inside, bool namesTemporary) {
    for (auto& [path, e] : inside) {
        Check(e.kind != 'l', "a symlink was created inside the target folder: " + path);
        Check(e.kind != 'o', "a special file was created inside the target folder: " + path);
        if (!namesTemporary)
            Check(path.find(engine::kTemporaryPrefix) == std::string::npos,
                  "a temporary file was left behind: " + path);
    }
}

void Unpack(const Built* built) {
    const Folders& f = F();
    auto before = jexfuzz::Snapshot(f.root, f.target);
    bool ok = jex::FileUtil::UnpackFiles(f.archive.string(), f.target.string());
    auto after = jexfuzz::Snapshot(f.root, f.target);
    if (after != before) {
        std::string what = "something changed outside the target folder:";
        for (auto& [p, e] : after)
            if (!before.count(p) || before.at(p) != e) what += " " + p;
        for (auto& [p, e] : before)
            if (!after.count(p)) what += " -" + p;
        jexfuzz::Finding(what);
    }
    auto inside = jexfuzz::Snapshot(f.target);
    CheckTarget(inside, built && built->namesTemporary);
    if (!ok) {
        bool logged = false;
        for (auto& e : engine::Log::Entries())
            logged |= e.type == engine::LogType::Error && e.message.starts_with("FileUtil.UnpackFiles: ");
        Check(logged, "UnpackFiles failed without logging why");
    }
    if (ok && built)
        for (auto& [path, bytes] : built->files) {
            auto it = inside.find(path);
            Check(it != inside.end() && it->second.kind == 'f' && it->second.bytes == bytes,
                  "UnpackFiles reported success but " + path + " is not as archived");
        }
    std::error_code ec;
    fs::remove_all(f.target, ec);
    Check(!ec, "fuzz harness: cannot clear the target folder");
    engine::Log::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = jexfuzz::Span(data, size);
    const Folders& f = F();
    jexfuzz::WriteFile(f.archive, input);
    Unpack(nullptr);

    Built built = Build(input, f.archive);
    if (built.written) Unpack(&built);
    return 0;
}
