#pragma once
// File and zip operations for the scripts. Script paths stay inside the persistent data folder and
// archive entries inside the folder they are unpacked into; no symbolic link is followed in either.
#include <cstdint>
#include <string>
#include <vector>

namespace jex {

class FileUtil {
  public:
    // filePath is relative to the persistent data folder; a leading "/" counts from that folder too
    // ("/voice/1.spx" is <persistent>/voice/1.spx). Refused: a path that climbs above the folder with
    // "..", names the folder itself, or leads through a symbolic link (one already in the folder
    // included, wherever it points).
    //
    // Replaces the file atomically, inside its folder. False when its folder cannot be made. Throws
    // std::invalid_argument for a refused path, std::system_error when writing fails (the old file
    // is then kept).
    static bool WriteBytesFile(const std::string& filePath, const std::vector<std::uint8_t>& bytes);
    // Throws for a refused path, a missing file or one that is no file, or one longer than 2^31 - 1
    // bytes.
    static std::vector<std::uint8_t> ReadBytesFile(const std::string& filePath);
    // Whether filePath names a file. A refused path is false, with a warning in the engine's log.
    static bool CheckFileExist(const std::string& filePath);
    // filePath as given; the low 32 bits of the length. Throws for a missing file.
    static std::int32_t GetFileSize(const std::string& filePath);

    // Writes the zip archive fileName with everything under directory, named relative to it; empty
    // folders get "name/" entries, symlinks are left out. Throws on failure.
    static void PackFiles(const std::string& fileName, const std::string& directory);
    // True when every entry was unpacked. The first failure (a damaged archive or entry, an entry
    // whose data is longer or shorter than its recorded size, an entry that would land outside dir, a
    // symlink entry, a link in the way) ends the unpacking: it is logged as an engine error, what was
    // unpacked before stays, and the result is false. Each entry replaces its file atomically; what was
    // put in place is synced before the call returns (see FileUtil.cpp for what a crash may leave).
    static bool UnpackFiles(const std::string& file, const std::string& dir);
};

}  // namespace jex
