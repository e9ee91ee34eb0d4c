#pragma once
// File and zip operations for the scripts. Relative paths stay inside the persistent data folder;
// archive entries stay inside the folder they are unpacked into.
#include <cstdint>
#include <string>
#include <vector>

namespace jex {

class FileUtil {
  public:
    // filePath is relative to the persistent data folder; the file is replaced atomically. False when
    // its folder cannot be made. Throws std::invalid_argument for a path that would leave the folder,
    // std::system_error when writing fails (the old file is then kept).
    static bool WriteBytesFile(const std::string& filePath, const std::vector<std::uint8_t>& bytes);
    // Throws for a refused path, a missing file, or one longer than 2^31 - 1 bytes.
    static std::vector<std::uint8_t> ReadBytesFile(const std::string& filePath);
    static bool CheckFileExist(const std::string& filePath);
    // filePath as given; the low 32 bits of the length. Throws for a missing file.
    static std::int32_t GetFileSize(const std::string& filePath);

    // Writes the zip archive fileName with everything under directory, named relative to it; empty
    // folders get "name/" entries, symlinks are left out. Throws on failure.
    static void PackFiles(const std::string& fileName, const std::string& directory);
    // True when every entry was unpacked. The first failure (a damaged archive, an entry that would
    // land outside dir, a symlink entry) ends the unpacking: it is logged as an engine error, what was
    // unpacked before stays, and the result is false.
    static bool UnpackFiles(const std::string& file, const std::string& dir);
};

}  // namespace jex
