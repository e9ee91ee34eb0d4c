/*
 * Turns raw fuzz input into text, bytes and parts, and gives targets a folder to work in and a way
 * to compare what lies on disk. Finding ends the process, so nothing after a failed Check runs;
 * WriteFile and Snapshot report their own trouble through it too. The scratch path is the only
 * shared state, fixed by the first call of ScratchFolder. Trees from two Snapshot calls can be
 * compared with ==.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace jexfuzz {

namespace fs = std::filesystem;

void Finding(std::string_view what) {
    // A string_view need not end in NUL, so its length is passed as the precision.
    std::fprintf(stderr, "\n==FINDING== %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

std::span<const std::uint8_t> Span(const std::uint8_t* data, std::size_t size) {
    return size ? std::span<const std::uint8_t>(data, size) : std::span<const std::uint8_t>();
}

std::string Text(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Gives at least one part, so parts[0] can be read for every input: "a", NUL, "b" gives "a" and
// "b"; "a", NUL gives "a" and ""; no bytes give one "". The views point into bytes, which must
// outlive them.
std::vector<std::string_view> SplitAtNul(std::span<const std::uint8_t> bytes) {
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t nul = all.find('\0', start);
        if (nul == std::string_view::npos) {
            parts.push_back(all.substr(start));
            return parts;
        }
        parts.push_back(all.substr(start, nul - start));
        start = nul + 1;
    }
}

namespace {
fs::path MakeScratch() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
    fs::path dir = base / ("jexfuzz-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its folder; its files would otherwise mix
    // with this run's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void RemoveScratch() {
    std::error_code ec;
    fs::remove_all(ScratchFolder(), ec);
}
}  // namespace

const fs::path& ScratchFolder() {
    static const fs::path dir = [] {
        fs::path d = MakeScratch();
        std::atexit(RemoveScratch);
        return d;
    }();
    return dir;
}

void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) Finding("fuzz harness: cannot write " + path.string());
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Tree Snapshot(const fs::path& root, const fs::path& skip) {
    Tree tree;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec))) return tree;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (!skip.empty() && p == skip) {
            // Without this the next increment would still descend into the skipped folder.
            it.disable_recursion_pending();
            continue;
        }
        TreeEntry e;
        auto st = it->symlink_status();
        // The status is the link's own, so a link to a folder becomes 'l', not 'd'.
        if (fs::is_symlink(st)) {
            e.kind = 'l';
        } else if (fs::is_directory(st)) {
            e.kind = 'd';
        } else if (fs::is_regular_file(st)) {
            e.kind = 'f';
            e.bytes = ReadFile(p);
        } else {
            e.kind = 'o';
        }
        tree.emplace(p.lexically_relative(root).generic_string(), std::move(e));
    }
    // An error ends the loop early, and a partial tree must not pass for a whole one.
    if (ec) Finding("fuzz harness: cannot list " + root.string() + ": " + ec.message());
    return tree;
}

const std::array<std::uint8_t, 32> kScriptKey = {
    0x6a, 0x65, 0x78, 0x2d, 0x66, 0x75, 0x7a, 0x7a, 0x2d, 0x6b, 0x65, 0x79, 0x2d, 0x30, 0x31, 0x32,
    0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69};
const std::array<std::uint8_t, 16> kScriptIv = {0x69, 0x76, 0x2d, 0x6a, 0x65, 0x78, 0x2d, 0x66,
                                                0x75, 0x7a, 0x7a, 0x2d, 0x30, 0x30, 0x30, 0x31};

}  // namespace jexfuzz
