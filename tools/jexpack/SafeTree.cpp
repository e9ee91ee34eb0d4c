/*
 * Reads files through directory descriptors, one path component at a time, so that a link swapped
 * in midway is not followed. ReadTree walks a whole folder and ReadBelow follows one relative
 * path; both open folders with OpenDirNoFollow and load content with ReadFd. ReadWholeFile shares
 * ReadFd but takes the user's path as it is, links included. SameFile and FileInTheWay only
 * examine paths and load no content.
 */
#include "tools/jexpack/SafeTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/engine/AssetBundle.h"

namespace jexpack {

namespace {
// Deeper trees than this are no asset folders; the limit keeps the walk's recursion bounded.
constexpr int kMaxDepth = 64;

// Owns one descriptor and closes it on leaving the scope, also when Fail throws. A negative value
// means nothing is owned, so the result of a failed open may be wrapped first and checked after.
// Copying is deleted because two owners would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    // Closes the old descriptor before taking the new one; without the self check it would close
    // the very one it is to keep.
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = o.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    // Gives up ownership: the destructor then does nothing, and the receiver must close the
    // descriptor.
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

  private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw ToolError(path + ": " + why);
}

// The error number comes as an argument because later calls may overwrite errno. ELOOP is what an
// open with O_NOFOLLOW reports for a link.
[[noreturn]] void FailErrno(const std::string& path, const char* what, int err) {
    if (err == ELOOP) Fail(path, "symbolic link refused");
    Fail(path, std::string(what) + ": " + std::strerror(err));
}

// Files are opened non-blocking so that a FIFO put in a file's place fails this check instead of
// hanging the tool.
std::vector<std::uint8_t> ReadFd(int fd, const std::string& path) {
    struct stat st {};
    // Examines the open descriptor rather than the name, so the object checked is the object read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) FailErrno(path, "cannot stat", errno);
    if (S_ISDIR(st.st_mode)) Fail(path, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) Fail(path, "not a regular file");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // Room is also needed when the file has not grown, since only a read of 0 bytes into a
        // non-empty buffer proves the end. A 10-byte file is read in full, the buffer grows to
        // 4106, the next read returns 0, and the final resize cuts it back to 10.
        if (got == out.size()) out.resize(out.size() + 4096);  // the file may have grown
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            // A signal interrupted the read before it got data; try again.
            if (errno == EINTR) continue;
            FailErrno(path, "cannot read", errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

// Opens name relative to the folder descriptor at, or to the working folder with AT_FDCWD. The
// caller owns the raw descriptor returned. O_NOFOLLOW guards only the last component of name,
// which is why callers below the root pass one component at a time.
int OpenDirNoFollow(int at, const char* name, const std::string& shown) {
    int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved before fstatat can change errno.
        int err = errno;
        // A link to a folder reports ENOTDIR under O_NOFOLLOW on some kernels; tell it apart.
        struct stat st {};
        if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode))
                err = ELOOP;
            else if (!S_ISDIR(st.st_mode))
                Fail(shown, "is a file, not a folder");
        }
        FailErrno(shown, "cannot open folder", err);
    }
    return fd;
}

// Adds the wanted files below dirFd to out, depth first. prefix is the folder's path relative to
// the root, empty at the root itself; shownDir serves the messages. The caller keeps ownership of
// dirFd.
void Walk(int dirFd, const std::string& shownDir, const std::string& prefix, int depth,
          const std::function<bool(std::string_view)>& wants, std::vector<TreeFile>& out) {
    if (depth > kMaxDepth) Fail(shownDir, "folders nested too deeply");
    // fdopendir takes over its descriptor and closedir closes it, so it gets a duplicate and dirFd
    // stays usable for the opens below.
    int dupFd = ::dup(dirFd);
    if (dupFd < 0) FailErrno(shownDir, "cannot read folder", errno);
    DIR* d = ::fdopendir(dupFd);
    if (!d) {
        int err = errno;
        ::close(dupFd);
        FailErrno(shownDir, "cannot read folder", err);
    }
    // Names are gathered and the stream closed before any recursion, so open streams do not pile
    // up with depth.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(std::move(n));
    }
    ::closedir(d);
    // Makes the visiting order, and so which bad entry is reported first, independent of the order
    // readdir gives.
    std::sort(names.begin(), names.end());

    for (const std::string& n : names) {
        std::string rel = prefix.empty() ? n : prefix + "/" + n;
        std::string shown = shownDir + "/" + n;
        if (n.find('\\') != std::string::npos) Fail(shown, "backslash in a file name refused");
        struct stat st {};
        if (::fstatat(dirFd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            FailErrno(shown, "cannot stat", errno);
        if (S_ISLNK(st.st_mode)) Fail(shown, "symbolic link refused");
        if (S_ISDIR(st.st_mode)) {
            Fd sub(OpenDirNoFollow(dirFd, n.c_str(), shown));
            Walk(sub.get(), shown, rel, depth + 1, wants, out);
        } else if (S_ISREG(st.st_mode)) {
            // Asked only after the link and type checks, so a link or special file is refused even
            // where wants would have skipped it. Folders are not put to wants; they are walked
            // regardless.
            if (!wants(rel)) continue;
            // O_NOFOLLOW is needed despite the check above, as the entry may have been replaced
            // since.
            Fd f(::openat(dirFd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (f.get() < 0) FailErrno(shown, "cannot open", errno);
            out.push_back({rel, ReadFd(f.get(), shown)});
        } else {
            Fail(shown, "not a regular file or folder");
        }
    }
}
}  // namespace

std::vector<TreeFile> ReadTree(const std::string& dir, const std::function<bool(std::string_view)>& wants) {
    Fd root(OpenDirNoFollow(AT_FDCWD, dir.c_str(), dir));
    std::vector<TreeFile> out;
    Walk(root.get(), dir, "", 0, wants, out);
    // Sorting each folder's names is not the same as sorting whole paths ("a/b" vs "a.b").
    std::sort(out.begin(), out.end(), [](const TreeFile& a, const TreeFile& b) { return a.path < b.path; });
    return out;
}

// For "keys/patch.pub" this opens dir, then "keys" relative to it, then reads "patch.pub" relative
// to "keys".
std::vector<std::uint8_t> ReadBelow(const std::string& dir, const std::string& relativePath) {
    if (!engine::IsSafeEntryName(relativePath))
        Fail(relativePath,
             "not a plain relative path inside " + dir + " (absolute, \"..\", \".\" or backslash)");
    Fd cur(OpenDirNoFollow(AT_FDCWD, dir.c_str(), dir));
    std::string shown = dir;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = relativePath.find('/', start);
        std::string part =
            relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        shown += "/" + part;
        if (slash == std::string::npos) {
            int fd = ::openat(cur.get(), part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) FailErrno(shown, "cannot open", errno);
            Fd f(fd);
            return ReadFd(f.get(), shown);
        }
        // The next folder is opened through the current one first; the move assignment then closes
        // the current one.
        cur = Fd(OpenDirNoFollow(cur.get(), part.c_str(), shown));
        start = slash + 1;
    }
}

// Has no O_NOFOLLOW, so a link the user names is followed; ReadFd still refuses folders and
// special files.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) FailErrno(path, "cannot open", errno);
    Fd f(fd);
    return ReadFd(f.get(), path);
}

namespace {
namespace fs = std::filesystem;

// The path with every symbolic link in its existing part resolved.
fs::path Resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path).lexically_normal() : p;
}
}  // namespace

// Comparing resolved paths also works for an output that does not exist yet. Device and inode
// numbers then catch hard links, whose paths differ; that needs both files to exist.
bool SameFile(const std::string& a, const std::string& b) {
    if (Resolved(a) == Resolved(b)) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string FileInTheWay(const std::string& folder) {
    std::error_code ec;
    // Climbs to the nearest part that exists: "a/b.txt/c" does not, "a/b.txt" does and is a file,
    // so it is returned. If that part is a folder, nothing is in the way.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        if (fs::exists(p, ec)) return fs::is_directory(p, ec) ? std::string() : p.string();
        // The root is its own parent, so without this the loop would not end.
        if (p == p.parent_path()) break;
    }
    return {};
}

}  // namespace jexpack
