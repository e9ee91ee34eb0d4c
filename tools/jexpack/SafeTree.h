#pragma once
// Reading files below a folder without ever leaving it: names are checked before use, every step
// is opened relative to the folder above it, and a symbolic link anywhere is refused, never
// followed, so neither a name nor a link can reach outside.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jexpack {

class ToolError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TreeFile {
    std::string path;  // relative to the folder, "/"-separated
    std::vector<std::uint8_t> bytes;
};

// Every regular file below dir whose relative path wants() accepts, sorted by path. Throws
// ToolError on a symbolic link, a special file or an unusable name anywhere below dir.
std::vector<TreeFile> ReadTree(const std::string& dir, const std::function<bool(std::string_view)>& wants);

// The regular file at relativePath below dir; throws ToolError when the path is absolute, holds
// "..", "." or a backslash, or passes through a symbolic link.
std::vector<std::uint8_t> ReadBelow(const std::string& dir, const std::string& relativePath);

// A file named on the command line.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Whether two paths name one file however they are spelt: relative or absolute, with "." or "..",
// through a symbolic link to a folder or to the file, or (for files that exist) as two hard links.
bool SameFile(const std::string& a, const std::string& b);

// The part of a folder path that exists but is no folder ("a/b.txt" of "a/b.txt/c"), or empty.
std::string FileInTheWay(const std::string& folder);

}  // namespace jexpack
