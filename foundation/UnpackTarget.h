#pragma once
// The folder that zip entries are unpacked into, with the checks every entry passes on the way: its
// name (no absolute path, no "..", no backslash, drive letter or NUL), no symlink entry, no link in
// the way, data neither longer nor shorter than its recorded size. Each entry streams into a new
// version of its file that is renamed into place only once read whole, so a file that an open bundle
// still reads keeps its old version until then; what was put in place is synced all together by
// Sync. The loop over the entries is the caller's: FileUtil::UnpackFiles stops at the first failure,
// the patch road goes on with the next entry.
//
//   UnpackTarget target(dir);                       // makes dir with its missing levels
//   for (i ...) try { target.Unpack(za, i); } catch (const std::exception& e) { ... }
//   if (std::string why = target.Sync(); !why.empty()) ...
//
// Implemented in FileUtil.cpp, beside the script file operations whose folder helpers it shares.
#include <zip.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/UniqueFd.h"

namespace jex {

class UnpackTarget {
  public:
    // Throws std::system_error when the folder cannot be made or opened.
    explicit UnpackTarget(const std::string& dir);
    UnpackTarget(const UnpackTarget&) = delete;
    UnpackTarget& operator=(const UnpackTarget&) = delete;

    // Unpacks entry index of za. Throws std::runtime_error naming the entry and saying why; a
    // refused or damaged entry leaves nothing of itself in the folder (folders made on its way stay).
    void Unpack(zip_t* za, zip_uint64_t index);

    // Syncs every file put in place, then the folders naming them and the folders made above the
    // target. Empty, or why a sync failed.
    std::string Sync() const;

  private:
    std::filesystem::path root_;
    engine::UniqueFd rootFd_;
    std::vector<std::uint8_t> buf_;
    std::set<std::string> files_;
    std::set<std::string> folders_;
    std::vector<std::filesystem::path> above_;  // folders that gained an entry for making the target
};

}  // namespace jex
