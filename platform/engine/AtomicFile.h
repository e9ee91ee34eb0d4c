#pragma once
// Replacing a file so that neither a crash nor a power cut loses the old version:
// temporary file beside it, write, fsync, rename over the old one, fsync of the folder.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Throws std::system_error on failure; the old file is then untouched. mode is the new file's
// permission bits (before the umask); files holding secrets pass 0600.
void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode = 0644);
void WriteFileAtomic(const std::string& path, const std::string& text, unsigned mode = 0644);

}  // namespace engine
