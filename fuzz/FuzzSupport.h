#pragma once
// Shared by the fuzz targets: how a finding is reported, a private scratch folder per process, file
// trees to compare, and the fixed key pair of the script bundle target and its seeds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jexfuzz {

// Prints what broke and aborts, so that libFuzzer saves the input.
[[noreturn]] void Finding(std::string_view what);
// A finding unless cond holds.
inline void Check(bool cond, std::string_view what) {
    if (!cond) Finding(what);
}

std::span<const std::uint8_t> Span(const std::uint8_t* data, std::size_t size);
std::string Text(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Bytes(std::string_view text);

// The input cut at every NUL byte; the structured forms of the archive targets use it.
std::vector<std::string_view> SplitAtNul(std::span<const std::uint8_t> bytes);

// A folder of this process's own, made on first use below $TMPDIR (or /tmp) and removed at exit.
const std::filesystem::path& ScratchFolder();

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

// Every path below root (relative, generic form) with its kind and, for files, their bytes; links
// are listed, never followed. A subtree named by skip is left out.
struct TreeEntry {
    char kind;  // 'f' file, 'd' folder, 'l' symlink, 'o' anything else
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const TreeEntry&, const TreeEntry&) = default;
};
using Tree = std::map<std::string, TreeEntry>;
Tree Snapshot(const std::filesystem::path& root, const std::filesystem::path& skip = {});

// The key pair that fuzz_script_bundle encrypts and decrypts with (AES-256), shared with the seeds.
extern const std::array<std::uint8_t, 32> kScriptKey;
extern const std::array<std::uint8_t, 16> kScriptIv;

}  // namespace jexfuzz
