#pragma once
// What the patch benchmarks share: their own temporary folder, a 100 MB patch archive of 2,000 files
// built in it, the programs of the build beside the benchmark, and a whole process timed by the wall
// clock.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace jexbench {

namespace fs = std::filesystem;

constexpr int kPatchFiles = 2000;
constexpr std::size_t kPatchFileBytes = 50 * 1024;  // 2,000 x 50 KB: 100 MB

class BenchDir {
  public:
    BenchDir() {
        std::string tmpl = (fs::temp_directory_path() / "jexbench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Asset-bundle-like content: half noise, half runs, so that deflate has something but not everything
// to take; each file differs.
inline std::vector<std::uint8_t> PatchFileBytes(int index) {
    std::vector<std::uint8_t> b(kPatchFileBytes);
    std::uint64_t x = 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(index + 1);
    for (std::size_t i = 0; i < b.size(); ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        b[i] = (i / 64) % 2 ? static_cast<std::uint8_t>(x) : static_cast<std::uint8_t>(i / 4096);
    }
    return b;
}

// The archive of 2,000 files in 20 folders, deflated at the fastest level.
inline void BuildPatchArchive(const fs::path& path) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) throw std::runtime_error("cannot make " + path.string());
    std::vector<std::vector<std::uint8_t>> keep(kPatchFiles);
    for (int i = 0; i < kPatchFiles; ++i) {
        keep[i] = PatchFileBytes(i);
        std::string name = "bundles/b" + std::to_string(i % 20) + "/asset" + std::to_string(i) + ".u3d";
        zip_source_t* src = zip_source_buffer(za, keep[i].data(), keep[i].size(), 0);
        zip_int64_t at = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (at < 0) throw std::runtime_error("cannot add " + name);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(za) != 0) throw std::runtime_error("cannot write " + path.string());
}

// A program of the build: bench/<this> -> tools/<name>.
inline std::string BuildProgram(const std::string& name) {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / name).string();
}

// Runs args (no shell, output to /dev/null) and returns its wall-clock seconds; throws when it fails.
inline double TimeProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) throw std::runtime_error("cannot run " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    return s;
}

}  // namespace jexbench
