#pragma once
// Replacing a file so that neither a crash nor a power cut loses the old version: a temporary file
// beside it, written, synced, renamed over the old one, then the folder synced.
//
//   engine::AtomicFileWriter w(dirFd, "save.dat", "saves/save.dat");  // begin
//   w.Write(chunk);                                                    // as often as needed
//   w.Commit();                                                        // or: destroyed, abandoned
//
// The temporary file is made exclusively (O_CREAT | O_EXCL | O_NOFOLLOW) under a short random name
// from the system's randomness, so nothing planted in the folder (a hard link, a symlink, an archive
// entry of that name) is ever written through or replaced, and a target name of 255 bytes works.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/UniqueFd.h"

namespace engine {

// Every temporary name starts so: "." and 12 random letters and digits follow, 19 bytes in all.
inline constexpr std::string_view kTemporaryPrefix = ".jxtmp-";

class AtomicFileWriter {
  public:
    enum class Sync {
        Now,    // the file and then its folder are synced: the new version survives a power cut
        Later,  // renamed into place unsynced (its data's write-back started): the caller syncs the
                // file and its folder itself
    };

    // Begins a new version of path; its folder must exist. mode is the new file's permission bits
    // (before the umask); files holding secrets pass 0600. Throws std::system_error.
    explicit AtomicFileWriter(const std::string& path, unsigned mode = 0644);
    // Begins a new version of name, one path component, inside the folder open as dirFd (duplicated:
    // the caller may close its own). shown names the file in error messages.
    AtomicFileWriter(int dirFd, std::string name, std::string shown, unsigned mode = 0644);
    // Abandons the new version unless it was committed: the temporary file is removed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Throws std::system_error; the writer is then abandoned.
    void Write(std::span<const std::uint8_t> bytes);
    // Puts the new version in place of the old. Throws std::system_error; the old file is then
    // untouched and the writer abandoned.
    void Commit(Sync sync = Sync::Now);
    void Abandon() noexcept;

    // The temporary file's name inside the target's folder ("" once committed or abandoned).
    const std::string& temporaryName() const { return tmp_; }

    // Test seam: while set, temporary names come from next instead of the system's randomness (each
    // name that exists already is passed over, as a random one would be). Empty puts the randomness
    // back; the static reset clears it.
    static void SetTemporaryNamesForTests(std::function<std::string()> next);

  private:
    void Begin(unsigned mode);
    [[noreturn]] void Fail(const char* what, int err);

    UniqueFd dir_;
    UniqueFd file_;
    std::string name_;
    std::string shown_;
    std::string tmp_;
};

// The whole-buffer form: begins, writes bytes, commits with Sync::Now. Throws std::system_error; the
// old file is then untouched.
void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode = 0644);
void WriteFileAtomic(const std::string& path, const std::string& text, unsigned mode = 0644);

}  // namespace engine
