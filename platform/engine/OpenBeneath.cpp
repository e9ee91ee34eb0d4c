#include "platform/engine/OpenBeneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {

enum Openat2 : int { kUntried, kOffered, kMissing };
std::atomic<int> g_openat2{kUntried};
std::atomic<bool> g_forceWalk{false};
const bool g_reset = RegisterStaticReset([] { g_forceWalk = false; });

// rel's components without the empty ones and "."; false when one is "..".
bool Split(std::string_view rel, std::vector<std::string>& parts) {
    std::size_t pos = 0;
    while (pos <= rel.size()) {
        std::size_t slash = rel.find('/', pos);
        if (slash == std::string_view::npos) slash = rel.size();
        std::string_view part = rel.substr(pos, slash - pos);
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.emplace_back(part);
        pos = slash + 1;
    }
    return true;
}

// A folder one level down, never through a link: O_NOFOLLOW | O_DIRECTORY reports a link as ENOTDIR,
// so a link is told apart from a file.
int OpenFolderNoFollow(int at, const std::string& name) {
    int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOTDIR) {
        struct stat st {};
        errno = ::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) ? ELOOP
                                                                                                  : ENOTDIR;
    }
    return fd;
}

UniqueFd Walk(int dirFd, const std::vector<std::string>& parts, int flags, unsigned mode) {
    if (parts.empty()) return UniqueFd(::openat(dirFd, ".", flags | O_CLOEXEC, mode));
    UniqueFd cur;
    int at = dirFd;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        cur = UniqueFd(OpenFolderNoFollow(at, parts[i]));
        if (!cur) return {};
        at = cur.get();
    }
    return UniqueFd(::openat(at, parts.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
}

// Empty with errno ENOSYS when the kernel has no openat2.
UniqueFd Openat2(int dirFd, std::string_view rel, int flags, unsigned mode) {
    std::string path(rel.empty() ? std::string_view(".") : rel);
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    // EAGAIN: a rename elsewhere raced the lookup, which the kernel does not retry itself.
    for (int attempt = 0;; ++attempt) {
        long fd = ::syscall(SYS_openat2, dirFd, path.c_str(), &how, sizeof how);
        if (fd >= 0) return UniqueFd(static_cast<int>(fd));
        if (errno != EAGAIN || attempt == 8) return {};
    }
}

// rel is checked and split into parts already.
UniqueFd Resolve(int dirFd, std::string_view rel, const std::vector<std::string>& parts, int flags,
                 unsigned mode) {
    if (!g_forceWalk && g_openat2 != kMissing) {
        UniqueFd fd = Openat2(dirFd, rel, flags, mode);
        if (fd || errno != ENOSYS) {
            g_openat2 = kOffered;
            return fd;
        }
        g_openat2 = kMissing;
    }
    return Walk(dirFd, parts, flags, mode);
}

}  // namespace

UniqueFd OpenBeneath(int dirFd, std::string_view rel, int flags, unsigned mode) {
    // Leading separators are empty components like any other (openat2 would take them as the root).
    rel = rel.substr(std::min(rel.size(), rel.find_first_not_of('/')));
    std::vector<std::string> parts;
    if (!Split(rel, parts)) {
        errno = EXDEV;
        return {};
    }
    UniqueFd fd = Resolve(dirFd, rel, parts, flags, mode);
    if (!fd && errno == ENOTDIR && (flags & O_DIRECTORY) && !parts.empty()) {
        // A link at the end reads as "not a folder" under O_DIRECTORY; it is a link all the same.
        UniqueFd end = Resolve(dirFd, rel, parts, O_PATH, 0);
        struct stat st {};
        errno = end && ::fstat(end.get(), &st) == 0 && S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
    }
    return fd;
}

UniqueFd MakeFoldersBeneath(int dirFd, std::string_view rel, std::vector<std::string>* created) {
    std::vector<std::string> parts;
    if (!Split(rel, parts)) {
        errno = EXDEV;
        return {};
    }
    UniqueFd cur(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string made;
    for (const auto& part : parts) {
        if (!cur) return {};
        if (!made.empty()) made += '/';
        made += part;
        if (::mkdirat(cur.get(), part.c_str(), 0755) == 0) {
            if (created) created->push_back(made);
        } else if (errno != EEXIST) {
            return {};
        }
        cur = UniqueFd(OpenFolderNoFollow(cur.get(), part));
    }
    return cur;
}

void ForceBeneathWalkForTests(bool walk) {
    g_forceWalk = walk;
}

bool BeneathUsesOpenat2() {
    if (g_forceWalk) return false;
    if (g_openat2 == kUntried) {
        // Finding out costs one lookup of the current folder.
        UniqueFd probe = OpenBeneath(AT_FDCWD, "", O_PATH | O_DIRECTORY);
    }
    return g_openat2 == kOffered;
}

}  // namespace engine
