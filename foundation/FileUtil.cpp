#include "foundation/FileUtil.h"

#include "foundation/UnpackTarget.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/OpenBeneath.h"
#include "platform/engine/UniqueFd.h"
#include "platform/engine/ZipSupport.h"

namespace jex {

namespace fs = std::filesystem;
using engine::UniqueFd;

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

bool IsLink(int dirFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// ---- script paths ----

// A script's path relative to the persistent folder, normalised. A leading "/" counts from that
// folder, as the script means persistent + "/" + path; a ".." above it, or naming the folder itself,
// is refused.
std::string ScriptPath(const char* op, const std::string& filePath) {
    std::size_t start = filePath.find_first_not_of('/');
    fs::path rel = start == std::string::npos ? fs::path() : Normal(fs::path(filePath.substr(start)));
    if (rel.empty() || rel == "." || *rel.begin() == "..")
        throw std::invalid_argument(
            fmt::format("FileUtil.{0}: '{1}' is not a path inside the persistent data folder", op, filePath));
    return rel.generic_string();
}

std::invalid_argument LinkRefused(const char* op, const std::string& filePath) {
    return std::invalid_argument(
        fmt::format("FileUtil.{0}: '{1}' leads through a symbolic link", op, filePath));
}

// The folder every script path resolves beneath. Its own path is the player's and is taken as given.
UniqueFd OpenPersistent(bool create) {
    std::string base = engine::Application::persistentDataPath();
    if (create) {
        std::error_code ec;
        fs::create_directories(base, ec);
    }
    return UniqueFd(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The folder rel below rootFd, made with its missing levels when it is not there. made receives the
// folders made. Empty with errno set on failure (ELOOP: a link in the way).
UniqueFd OpenOrMakeFolder(int rootFd, const std::string& rel, std::vector<std::string>& made) {
    UniqueFd dir = engine::OpenBeneath(rootFd, rel, O_RDONLY | O_DIRECTORY);
    if (!dir && errno == ENOENT) dir = engine::MakeFoldersBeneath(rootFd, rel, &made);
    return dir;
}

void SyncFolder(int rootFd, const std::string& rel) {
    UniqueFd fd = engine::OpenBeneath(rootFd, rel, O_RDONLY | O_DIRECTORY);
    if (fd) ::fsync(fd.get());
}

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

// Whatever system the entry says made it: writers put Unix mode bits in the upper half of the external
// attributes under other host ids too, and unpackers elsewhere honour them.
bool IsSymlinkEntry(zip_t* za, zip_uint64_t i) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(za, i, 0, &opsys, &attr) < 0) return false;
    return S_ISLNK(static_cast<mode_t>(attr >> 16));
}

// Throws naming the entry. made receives the folders made on the way (also on failure), putFile and
// putFolder the file put in place and its folder (left empty for a folder entry).
void UnpackEntry(zip_t* za, zip_uint64_t i, const std::string& name, const fs::path& root, int rootFd,
                 std::vector<std::uint8_t>& buf, std::vector<std::string>& made, std::string& putFile,
                 std::string& putFolder) {
    fs::path rel = fs::path(name).lexically_normal();
    bool folderEntry = name.back() == '/';
    // "./" names the target folder itself, which exists already.
    if (folderEntry && Normal(rel) == ".") return;
    if (!IsInside(root, root / rel))
        throw std::runtime_error(fmt::format("entry '{0}' would land outside the target folder", name));

    // Folders are opened without following links, so a link planted in the target folder (or one made
    // between two entries) leads nowhere.
    std::string folder = (folderEntry ? Normal(rel) : rel.parent_path()).generic_string();
    UniqueFd dir = OpenOrMakeFolder(rootFd, folder, made);
    int err = errno;
    if (!dir)
        throw std::runtime_error(fmt::format("cannot make the folder of entry '{0}': {1}", name,
                                             err == ELOOP ? "a symlink is in the way" : std::strerror(err)));
    if (folderEntry) return;

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw std::runtime_error(fmt::format("cannot read entry '{0}': {1}", name, zip_strerror(za)));
    std::unique_ptr<zip_file_t, engine::ZipFileCloser> zf(zip_fopen_index(za, i, 0));
    if (!zf) throw std::runtime_error(fmt::format("cannot open entry '{0}': {1}", name, zip_strerror(za)));

    // The entry streams into a new version of its file, put in place only once it has been read whole
    // and checked: a damaged entry never leaves a half-written file in place of the one it replaces.
    std::string leaf = rel.filename().string();
    engine::AtomicFileWriter w(dir.get(), leaf, (root / rel).string());
    zip_uint64_t got = 0;
    for (;;) {
        zip_int64_t n = zip_fread(zf.get(), buf.data(), buf.size());
        if (n < 0)
            throw std::runtime_error(
                fmt::format("cannot read entry '{0}': {1}", name, zip_file_strerror(zf.get())));
        if (n == 0) break;
        // libzip checks a deflated entry's CRC but not its length against the recorded size.
        got += static_cast<zip_uint64_t>(n);
        if (got > st.size)
            throw std::runtime_error(
                fmt::format("entry '{0}' is damaged: longer than its recorded size", name));
        w.Write(std::span(buf.data(), static_cast<std::size_t>(n)));
    }
    if (got != st.size)
        throw std::runtime_error(fmt::format("entry '{0}' is damaged: shorter than its recorded size", name));
    if (IsLink(dir.get(), leaf))
        throw std::runtime_error(fmt::format("'{0}' is a symlink", (root / rel).string()));
    w.Commit(engine::AtomicFileWriter::Sync::Later);
    putFile = rel.generic_string();
    putFolder = folder;
}

}  // namespace

bool FileUtil::WriteBytesFile(const std::string& filePath, const std::vector<std::uint8_t>& bytes) {
    fs::path rel(ScriptPath("WriteBytesFile", filePath));
    std::string folder = rel.parent_path().generic_string();
    std::string leaf = rel.filename().string();
    UniqueFd root = OpenPersistent(true);
    if (!root) return false;
    std::vector<std::string> made;
    UniqueFd dir = OpenOrMakeFolder(root.get(), folder, made);
    if (!dir) {
        if (errno == ELOOP) throw LinkRefused("WriteBytesFile", filePath);
        return false;
    }
    if (IsLink(dir.get(), leaf)) throw LinkRefused("WriteBytesFile", filePath);
    // The new version is made and renamed inside the folder just opened, never by path, so a link
    // swapped in on the way meanwhile changes nothing.
    engine::AtomicFileWriter w(dir.get(), leaf,
                               engine::Application::persistentDataPath() + "/" + rel.string());
    w.Write(bytes);
    w.Commit();
    // The folders made on the way are durable once the folders holding them are synced.
    for (const auto& m : made) SyncFolder(root.get(), fs::path(m).parent_path().generic_string());
    return true;
}

std::vector<std::uint8_t> FileUtil::ReadBytesFile(const std::string& filePath) {
    std::string rel = ScriptPath("ReadBytesFile", filePath);
    UniqueFd root = OpenPersistent(false);
    // Non-blocking, so that a FIFO in a file's place is refused below instead of hanging the game.
    UniqueFd fd = root ? engine::OpenBeneath(root.get(), rel, O_RDONLY | O_NONBLOCK) : UniqueFd();
    if (!fd) {
        if (errno == ELOOP) throw LinkRefused("ReadBytesFile", filePath);
        throw std::system_error(errno, std::generic_category(),
                                "FileUtil.ReadBytesFile: cannot open " + filePath);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw std::system_error(errno, std::generic_category(),
                                "FileUtil.ReadBytesFile: cannot read " + filePath);
    if (!S_ISREG(st.st_mode))
        throw std::system_error(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, std::generic_category(),
                                "FileUtil.ReadBytesFile: not a file: " + filePath);
    if (st.st_size > INT32_MAX)
        throw std::overflow_error("FileUtil.ReadBytesFile: " + filePath + " is longer than 2^31 - 1 bytes");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = ::read(fd.get(), bytes.data() + off, bytes.size() - off);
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
    std::string rel;
    try {
        rel = ScriptPath("CheckFileExist", filePath);
    } catch (const std::invalid_argument& e) {
        engine::Log::Warning(e.what());
        return false;
    }
    UniqueFd root = OpenPersistent(false);
    if (!root) return false;
    // O_PATH | O_NOFOLLOW opens a link at the end as itself, so it is seen for what it is.
    UniqueFd fd = engine::OpenBeneath(root.get(), rel, O_PATH);
    struct stat st {};
    bool link = fd ? ::fstat(fd.get(), &st) == 0 && S_ISLNK(st.st_mode) : errno == ELOOP;
    if (link) {
        engine::Log::Warning(LinkRefused("CheckFileExist", filePath).what());
        return false;
    }
    return fd && S_ISREG(st.st_mode);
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

// The entries are put in place one by one, each renamed over its old version once it has been read
// whole, and synced all together at the end. What a crash in the middle may leave:
//  - the process dies (the system stays up): every entry put in place is whole, the entries after it
//    are not there yet, and at most one temporary file (".jxtmp-" and 12 letters) lies beside the entry
//    being written;
//  - the power goes before the final sync: besides that, an entry put in place but not yet on disk may
//    read, depending on the file system, as its old version, as the new one, or as an empty or partly
//    written file, and folders made for entries may be missing. Once UnpackFiles has returned, success
//    or failure, everything it put in place is on disk.
bool FileUtil::UnpackFiles(const std::string& file, const std::string& dir) {
    std::unique_ptr<UnpackTarget> target;
    std::string failure;
    try {
        target = std::make_unique<UnpackTarget>(dir);
        int err = 0;
        ZipPtr za(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
        if (!za)
            throw std::runtime_error(
                fmt::format("cannot open archive '{0}': {1}", file, engine::ZipErrorText(err)));
        zip_int64_t count = zip_get_num_entries(za.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) target->Unpack(za.get(), static_cast<zip_uint64_t>(i));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // On failure too: what was unpacked before stays, so it is made durable.
    std::string unsynced = target ? target->Sync() : std::string();
    if (!failure.empty()) engine::Log::Error(fmt::format("FileUtil.UnpackFiles: {0}", failure));
    if (!unsynced.empty()) engine::Log::Error(fmt::format("FileUtil.UnpackFiles: {0}", unsynced));
    return failure.empty() && unsynced.empty();
}

// ---- UnpackTarget ----

UnpackTarget::UnpackTarget(const std::string& dir)
    : root_(fs::path(dir).lexically_normal()), buf_(64 * 1024) {
    // The target folder is made with its missing levels; the folders above it that gained an entry
    // are noted for the sync.
    fs::path first = root_;
    while (!first.empty() && !fs::exists(fs::symlink_status(first))) first = first.parent_path();
    if (fs::create_directories(root_)) {
        for (fs::path p = root_.parent_path();; p = p.parent_path()) {
            above_.push_back(p.empty() ? fs::path(".") : p);
            if (p == first || p.empty() || p == p.parent_path()) break;
        }
    }
    rootFd_.reset(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd_) throw std::system_error(errno, std::generic_category(), "cannot open " + root_.string());
}

void UnpackTarget::Unpack(zip_t* za, zip_uint64_t index) {
    const char* raw = zip_get_name(za, index, 0);
    if (!raw)
        throw std::runtime_error(fmt::format("entry {0} has no readable name: {1}", index, zip_strerror(za)));
    std::string name = raw;
    if (std::string why = RefuseEntryName(name); !why.empty())
        throw std::runtime_error(fmt::format("entry '{0}' is refused: {1}", name, why));
    if (IsSymlinkEntry(za, index))
        throw std::runtime_error(fmt::format("entry '{0}' is refused: it is a symlink", name));
    std::vector<std::string> made;
    std::string file, folder;
    // The folders made on the way are durable once the folders naming them are synced, whatever
    // became of the entry.
    struct NoteFolders {
        UnpackTarget& t;
        std::vector<std::string>& made;
        ~NoteFolders() {
            for (const auto& m : made) t.folders_.insert(fs::path(m).parent_path().generic_string());
        }
    } note{*this, made};
    UnpackEntry(za, index, name, root_, rootFd_.get(), buf_, made, file, folder);
    if (!file.empty()) {
        files_.insert(file);
        folders_.insert(folder);
    }
}

// The files and folders on the target folder's file system are synced by one sync of that file system
// (one journal commit, where a sync per file costs one each: seconds for a patch of thousands of
// files); a file on another one (a mount below the target) and the folders above it are synced one by
// one. A file gone or replaced since is not ours to sync.
std::string UnpackTarget::Sync() const {
    std::string failure;
    auto sync = [&](int fd, const std::string& shown) {
        if (::fsync(fd) != 0 && failure.empty())
            failure = fmt::format("cannot sync '{0}': {1}", shown, std::strerror(errno));
    };
    struct stat rootSt {};
    if (::fstat(rootFd_.get(), &rootSt) != 0)
        return fmt::format("cannot sync '{0}': {1}", root_.string(), std::strerror(errno));
    for (const auto& f : files_) {
        UniqueFd fd = engine::OpenBeneath(rootFd_.get(), f, O_RDONLY | O_NONBLOCK);
        struct stat st {};
        if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev != rootSt.st_dev)
            sync(fd.get(), f);
    }
    for (const auto& d : folders_) {
        UniqueFd fd = engine::OpenBeneath(rootFd_.get(), d, O_RDONLY | O_DIRECTORY);
        struct stat st {};
        if (fd && ::fstat(fd.get(), &st) == 0 && st.st_dev != rootSt.st_dev)
            sync(fd.get(), d.empty() ? "." : d);
    }
    if (::syncfs(rootFd_.get()) != 0 && failure.empty())
        failure = fmt::format("cannot sync '{0}': {1}", root_.string(), std::strerror(errno));
    for (const auto& p : above_) {
        UniqueFd fd(::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd) sync(fd.get(), p.string());
    }
    return failure;
}

}  // namespace jex
