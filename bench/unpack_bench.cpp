// Unpacking a 100 MB patch of 2,000 files: the patch unpacker stepped frame after frame (ten entries
// a frame, every entry to a temporary name, renamed, all synced at the end) against a plain libzip
// extraction loop in the same process that writes the same files the same way: the same buffer, a
// temporary name per entry, a rename, and the same sync of the file system at the end. Both
// are timed by the wall clock, since the sync is disk time. Figures: the project against
// `unzip -o -q` as a whole process (which neither renames nor syncs), the sync's share of the
// project's time, its longest frame, and the signature check of the archive's digest.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "bench/PatchBenchFiles.h"
#include "platform/engine/Application.h"
#include "startup/PatchSignature.h"
#include "startup/PatchUnpacker.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::unique_ptr<jexbench::BenchDir> g_dir;
fs::path g_archive;
double g_project = 0, g_libzip = 0, g_unzip = 0, g_sync = 0, g_longestFrame = 0, g_check = 0;

double Seconds(Clock::time_point a) {
    return std::chrono::duration<double>(Clock::now() - a).count();
}

void Keep(double& best, double s) {
    if (best == 0 || s < best) best = s;
}

fs::path FreshTarget(const char* name) {
    fs::path t = g_dir->path() / name;
    fs::remove_all(t);
    return t;
}

void BM_unpack_project(benchmark::State& state) {
    for (auto _ : state) {
        fs::path target = FreshTarget("project");
        jex::PatchUnpacker u(g_archive.string(), target.string());
        double longest = 0;
        auto start = Clock::now();
        for (;;) {
            auto frame = Clock::now();
            auto step = u.Next();
            longest = std::max(longest, Seconds(frame));
            if (step == jex::PatchUnpacker::Step::Done) break;
        }
        double s = Seconds(start);
        if (u.failed()) state.SkipWithError("the unpacking failed");
        state.SetIterationTime(s);
        if (g_project == 0 || s < g_project) {
            g_project = s;
            g_sync = u.syncSeconds();
            g_longestFrame = longest;
        }
    }
}

// The plain loop: what an unpacker does that renames every entry into place and syncs it all once.
void LibzipExtract(const fs::path& archive, const fs::path& target) {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    std::vector<std::uint8_t> buf(64 * 1024);
    std::set<std::string> folders;
    fs::create_directories(target);
    zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        std::string name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        fs::path out = target / name;
        std::string folder = out.parent_path().string();
        if (folders.insert(folder).second) fs::create_directories(folder);
        std::string tmp = folder + "/.tmp-" + std::to_string(i);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        for (zip_int64_t got; (got = zip_fread(zf, buf.data(), buf.size())) > 0;)
            if (::write(fd, buf.data(), static_cast<std::size_t>(got)) != got) std::abort();
        zip_fclose(zf);
        ::close(fd);
        ::rename(tmp.c_str(), out.c_str());
    }
    zip_discard(za);
    // The same sync as the unpacker's: one of the whole file system, files and folders together.
    int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::close(fd);
}

void BM_unpack_libzip(benchmark::State& state) {
    for (auto _ : state) {
        fs::path target = FreshTarget("libzip");
        auto start = Clock::now();
        LibzipExtract(g_archive, target);
        double s = Seconds(start);
        state.SetIterationTime(s);
        Keep(g_libzip, s);
    }
}

void BM_unpack_unzip(benchmark::State& state) {
    for (auto _ : state) {
        fs::path target = FreshTarget("unzip");
        double s = jexbench::TimeProcess({"unzip", "-o", "-q", g_archive.string(), "-d", target.string()});
        state.SetIterationTime(s);
        Keep(g_unzip, s);
    }
}

// The check as the patch road makes it: the digest was taken while the archive streamed to disk.
void BM_signature_check(benchmark::State& state) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            EVP_PKEY_free);
    std::vector<std::uint8_t> pub(32), sig(64);
    std::size_t n = pub.size();
    EVP_PKEY_get_raw_public_key(key.get(), pub.data(), &n);
    auto digest = jex::PatchSignature::FileDigest(g_archive.string());
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    n = sig.size();
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(ctx.get(), sig.data(), &n, digest.data(), digest.size());
    for (auto _ : state) {
        auto start = Clock::now();
        if (!jex::PatchSignature::Check(digest, sig, pub).empty()) state.SkipWithError("refused");
        double s = Seconds(start);
        state.SetIterationTime(s);
        Keep(g_check, s);
    }
}

BENCHMARK(BM_unpack_project)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(BM_unpack_libzip)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(BM_unpack_unzip)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(BM_signature_check)->Unit(benchmark::kMicrosecond)->Iterations(100)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Application::SetUpProcess();
    g_dir = std::make_unique<jexbench::BenchDir>();
    g_archive = g_dir->path() / "res.zip";
    jexbench::BuildPatchArchive(g_archive);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_project > 0 && g_libzip > 0) std::printf("RATIO unpack_100mb %.3f\n", g_project / g_libzip);
    if (g_project > 0 && g_unzip > 0)
        std::printf("FIGURE unpack_100mb_vs_unzip %.3f x\n", g_project / g_unzip);
    std::printf("FIGURE unpack_sync_ms %.1f ms\n", g_sync * 1e3);
    std::printf("FIGURE unpack_longest_frame_ms %.2f ms\n", g_longestFrame * 1e3);
    std::printf("FIGURE signature_check_ms %.3f ms\n", g_check * 1e3);
    benchmark::Shutdown();
    g_dir.reset();
    return 0;
}
