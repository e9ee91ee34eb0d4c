#pragma once
// Opening paths below a folder without following symbolic links, so that a name from outside (a
// script's path, an archive's entry) reaches nothing outside that folder, whatever links lie in it.
//
//   engine::UniqueFd dir = engine::MakeFoldersBeneath(rootFd, "voice/2024");
//   engine::UniqueFd f = engine::OpenBeneath(rootFd, "voice/2024/1.spx", O_RDONLY);
//   if (!f && errno == ELOOP) ...  // a link on the way or at the end
//
// Where the kernel offers openat2, the kernel resolves the path (RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS);
// where it does not (ENOSYS), each folder is opened in turn with O_NOFOLLOW | O_DIRECTORY. Both give
// the same answers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/UniqueFd.h"

namespace engine {

// Opens rel, components separated by "/", below the folder open as dirFd. Empty and "." components
// are skipped (so "" opens the folder itself); a ".." component fails with EXDEV. No link is followed:
// one on the way or at the end fails with ELOOP, except that O_PATH | O_NOFOLLOW at the end opens the
// link itself, as open does. flags are open's (O_NOFOLLOW and O_CLOEXEC are added); mode counts with
// O_CREAT only. On failure the result is empty and errno says why.
UniqueFd OpenBeneath(int dirFd, std::string_view rel, int flags, unsigned mode = 0);

// Opens the folder rel below dirFd, making each missing level (mode 0755) on the way; a link in the
// way fails with ELOOP, a file with ENOTDIR, a ".." with EXDEV. created, when given, receives the path
// of every folder made, relative to dirFd's folder, outermost first. On failure the result is empty
// and errno says why; the folders made before the failure stay.
UniqueFd MakeFoldersBeneath(int dirFd, std::string_view rel, std::vector<std::string>* created = nullptr);

// Test seam: true makes OpenBeneath walk folder by folder even where the kernel offers openat2. The
// static reset clears it.
void ForceBeneathWalkForTests(bool walk);
// Whether OpenBeneath resolves through openat2: false where the kernel lacks it or a test forces the
// walk.
bool BeneathUsesOpenat2();

}  // namespace engine
