#include "foundation/FileUtil.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/ZipSupport.h"

namespace jex {

namespace fs = std::filesystem;

namespace {

// Without a trailing separator, so "out/" and "out" name the same folder.
fs::path Normal(const fs::path& p) {
    fs::path n = p.lexically_normal();
    if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
    return n;
}

// Lexically below base (not base itself); nothing on disk is consulted.
bool IsInside(const fs::path& base, const fs::path& p) {
    fs::path rel = Normal(p).lexically_relative(Normal(base));
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

fs::path PersistentPath(const char* op, const std::string& filePath) {
    fs::path base(engine::Application::persistentDataPath());
    fs::path rel(filePath);
    if (filePath.empty() || rel.is_absolute() || !IsInside(base, base / rel))
        throw std::invalid_argument(
            fmt::format("FileUtil.{0}: '{1}' is not a path inside the persistent data folder", op, filePath));
    return (base / rel).lexically_normal();
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

using engine::ZipFileCloser;
using engine::ZipPtr;

// ---- packing ----

void AddTree(zip_t* za, const fs::path& root, const fs::path& dir, const fs::path& skip, bool& added) {
    std::vector<fs::directory_entry> entries;
    for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& e : entries) {
        // Links would pack whatever they point at, inside the folder or not.
        if (e.is_symlink()) continue;
        std::string name = e.path().lexically_relative(root).generic_string();
        if (e.is_directory()) {
            bool below = false;
            AddTree(za, root, e.path(), skip, below);
            if (!below && zip_dir_add(za, name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                throw std::runtime_error(
                    fmt::format("FileUtil.PackFiles: cannot add folder '{0}': {1}", name, zip_strerror(za)));
            added = true;
        } else if (e.is_regular_file()) {
            if (!skip.empty() && fs::equivalent(e.path(), skip)) continue;
            zip_source_t* src = zip_source_file(za, e.path().c_str(), 0, -1);
            if (!src || zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
                std::string why = zip_strerror(za);
                if (src) zip_source_free(src);
                throw std::runtime_error(fmt::format("FileUtil.PackFiles: cannot add '{0}': {1}", name, why));
            }
            added = true;
        }
    }
}

// ---- unpacking ----

// Why name must not be unpacked, or empty when it may be.
std::string RefuseEntryName(const std::string& name) {
    if (name.empty()) return "it has no name";
    if (name.front() == '/') return "it is an absolute path";
    if (name.find('\\') != std::string::npos) return "it holds a backslash";
    if (name.find(':') != std::string::npos) return "it holds a drive letter or a ':'";
    if (name.find('\0') != std::string::npos) return "it holds a NUL";
    std::size_t pos = 0;
    while (pos <= name.size()) {
        std::size_t slash = name.find('/', pos);
        if (slash == std::string::npos) slash = name.size();
        if (name.compare(pos, slash - pos, "..") == 0 && slash - pos == 2) return "it climbs out with '..'";
        pos = slash + 1;
    }
    return {};
}

bool IsSymlinkEntry(zip_t* za, zip_uint64_t i) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(za, i, 0, &opsys, &attr) < 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    return S_ISLNK(static_cast<mode_t>(attr >> 16));
}

// Makes every folder from root down to (and with) rel, refusing to pass through a link that may have
// been planted there before.
void MakeFolders(const fs::path& root, const fs::path& rel) {
    fs::path cur = root;
    for (const auto& part : rel) {
        if (part.empty() || part == ".") continue;
        cur /= part;
        auto st = fs::symlink_status(cur);
        if (fs::is_symlink(st)) throw std::runtime_error(fmt::format("'{0}' is a symlink", cur.string()));
        if (!fs::exists(st)) {
            fs::create_directory(cur);
        } else if (!fs::is_directory(st)) {
            throw std::runtime_error(fmt::format("'{0}' is not a folder", cur.string()));
        }
    }
}

void UnpackEntry(zip_t* za, zip_uint64_t i, const std::string& name, const fs::path& root) {
    fs::path rel = fs::path(name).lexically_normal();
    fs::path target = root / rel;
    bool folderEntry = name.back() == '/';
    // "./" names the target folder itself, which exists already.
    if (folderEntry && Normal(rel) == ".") return;
    if (!IsInside(root, target))
        throw std::runtime_error(fmt::format("entry '{0}' would land outside the target folder", name));

    fs::path folderPart = folderEntry ? rel : rel.parent_path();
    MakeFolders(root, folderPart);
    if (folderEntry) return;

    std::unique_ptr<zip_file_t, ZipFileCloser> zf(zip_fopen_index(za, i, 0));
    if (!zf) throw std::runtime_error(fmt::format("cannot open entry '{0}': {1}", name, zip_strerror(za)));

    // The entry goes to a temporary file first, so a damaged entry never leaves a half-written file in
    // place of the one it should replace.
    fs::path tmp = target.parent_path() / ("." + target.filename().string() + ".unpacking");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + tmp.string());
    bool done = false;
    struct TmpRemover {
        const fs::path& p;
        const bool& done;
        ~TmpRemover() {
            if (!done) ::unlink(p.c_str());
        }
    } remover{tmp, done};
    {
        FdCloser closer{fd};
        char buf[2048];
        for (;;) {
            zip_int64_t n = zip_fread(zf.get(), buf, sizeof buf);
            if (n < 0)
                throw std::runtime_error(
                    fmt::format("cannot read entry '{0}': {1}", name, zip_file_strerror(zf.get())));
            if (n == 0) break;
            const char* p = buf;
            while (n > 0) {
                ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
                if (w < 0) {
                    if (errno == EINTR) continue;
                    throw std::system_error(errno, std::generic_category(), "cannot write " + tmp.string());
                }
                p += w;
                n -= w;
            }
        }
        closer.fd = -1;
        if (::close(fd) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot close " + tmp.string());
    }
    if (fs::is_symlink(fs::symlink_status(target)))
        throw std::runtime_error(fmt::format("'{0}' is a symlink", target.string()));
    fs::rename(tmp, target);
    done = true;
}

}  // namespace

bool FileUtil::WriteBytesFile(const std::string& filePath, const std::vector<std::uint8_t>& bytes) {
    fs::path full = PersistentPath("WriteBytesFile", filePath);
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) return false;
    engine::WriteFileAtomic(full.string(), bytes);
    return true;
}

std::vector<std::uint8_t> FileUtil::ReadBytesFile(const std::string& filePath) {
    fs::path full = PersistentPath("ReadBytesFile", filePath);
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "FileUtil.ReadBytesFile: cannot open " + filePath);
    FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw std::system_error(errno, std::generic_category(),
                                "FileUtil.ReadBytesFile: cannot read " + filePath);
    if (st.st_size > INT32_MAX)
        throw std::overflow_error("FileUtil.ReadBytesFile: " + filePath + " is longer than 2^31 - 1 bytes");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(),
                                    "FileUtil.ReadBytesFile: cannot read " + filePath);
        }
        if (n == 0) break;
        off += static_cast<std::size_t>(n);
    }
    // A file that shrank while being read gives what was there.
    bytes.resize(off);
    return bytes;
}

bool FileUtil::CheckFileExist(const std::string& filePath) {
    std::error_code ec;
    return fs::is_regular_file(PersistentPath("CheckFileExist", filePath), ec);
}

std::int32_t FileUtil::GetFileSize(const std::string& filePath) {
    auto size = fs::file_size(filePath);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

void FileUtil::PackFiles(const std::string& fileName, const std::string& directory) {
    fs::path root(directory);
    if (!fs::is_directory(root))
        throw std::invalid_argument("FileUtil.PackFiles: '" + directory + "' is not a folder");
    int err = 0;
    ZipPtr za(zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err));
    if (!za)
        throw std::runtime_error(
            fmt::format("FileUtil.PackFiles: cannot create '{0}': {1}", fileName, engine::ZipErrorText(err)));
    std::error_code ec;
    // An archive written into the folder it packs must not pack an old copy of itself.
    fs::path skip = fs::exists(fileName, ec) ? fs::path(fileName) : fs::path();
    bool added = false;
    AddTree(za.get(), root, root, skip, added);
    if (!added) {
        // libzip writes no file for an archive without entries; an empty folder still packs to a valid
        // (empty) archive: the end-of-central-directory record alone.
        static constexpr std::uint8_t kEmptyZip[22] = {'P', 'K', 5, 6};
        engine::WriteFileAtomic(fileName, std::span<const std::uint8_t>(kEmptyZip));
        return;
    }
    if (zip_close(za.get()) < 0)
        throw std::runtime_error(
            fmt::format("FileUtil.PackFiles: cannot write '{0}': {1}", fileName, zip_strerror(za.get())));
    za.release();
}

bool FileUtil::UnpackFiles(const std::string& file, const std::string& dir) {
    try {
        fs::path root = fs::path(dir).lexically_normal();
        fs::create_directories(root);
        int err = 0;
        ZipPtr za(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
        if (!za)
            throw std::runtime_error(
                fmt::format("cannot open archive '{0}': {1}", file, engine::ZipErrorText(err)));
        zip_int64_t count = zip_get_num_entries(za.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            auto idx = static_cast<zip_uint64_t>(i);
            const char* raw = zip_get_name(za.get(), idx, 0);
            if (!raw)
                throw std::runtime_error(
                    fmt::format("entry {0} has no readable name: {1}", i, zip_strerror(za.get())));
            std::string name = raw;
            if (std::string why = RefuseEntryName(name); !why.empty())
                throw std::runtime_error(fmt::format("entry '{0}' is refused: {1}", name, why));
            if (IsSymlinkEntry(za.get(), idx))
                throw std::runtime_error(fmt::format("entry '{0}' is refused: it is a symlink", name));
            UnpackEntry(za.get(), idx, name, root);
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("FileUtil.UnpackFiles: {0}", e.what()));
        return false;
    }
}

}  // namespace jex
