#pragma once
// Replacing a file so that neither a crash nor a power cut loses the old version:
// temporary file beside it, write, fsync, rename over the old one, fsync of the folder.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Throws std::system_error on failure; the old file is then untouched.
void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const std::string& path, const std::string& text);

}  // namespace engine
