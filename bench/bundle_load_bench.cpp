// Opening a bundle through the asset bundle manager and loading one 1 MB stored text asset from it,
// then releasing it with its assets, against a plain libzip read of the same entry from the same file, and
// against fread of the same bytes from a file of their own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BestTimes.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/TextAsset.h"
#include "script/BindCustom.h"
#include "startup/AssetBundleManager.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kAssetBytes = 1u << 20;
constexpr const char* kBundle = "blob.u3d";
constexpr const char* kAsset = "blob";

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A package holding the bundle (written by the bundle writer, stored), and the same bytes as a file.
struct Files {
    fs::path root, bundle, raw;
    std::string entry;  // the zip entry that holds the asset
    std::vector<std::uint8_t> bytes;
    Files() {
        std::string tmpl = (fs::temp_directory_path() / "jexbench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
        root = tmpl;
        std::mt19937 rng(7);
        bytes.resize(kAssetBytes);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        engine::AssetBundleWriter w(kBundle, engine::ZipWriter::Compression::Store);
        w.Add(kAsset, engine::AssetKind::Text, bytes);
        bundle = root / "package/assets/android" / kBundle;
        WriteBytes(bundle, w.Finish());
        entry = engine::AssetBundle::LoadFromFile(bundle.string())->assets().at(0).entry;
        raw = root / "blob.bin";
        WriteBytes(raw, bytes);
        fs::create_directories(root / "data");
        engine::ResetStatics();
        engine::Application::SetFolders((root / "data").string(), (root / "package").string());
    }
    ~Files() {
        engine::ResetStatics();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};
Files& F() {
    static Files f;
    return f;
}

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

void BM_bundle_load_1mb_manager(benchmark::State& s) {
    using M = jex::AssetBundleManager;
    const engine::AssetType type = engine::AssetType::Of<engine::TextAsset>();
    for (auto _ : s) {
        auto* text = dynamic_cast<engine::TextAsset*>(M::LoadAsset(kBundle, kAsset, type));
        Check(text && text->bytes().size() == kAssetBytes, "the asset did not load");
        benchmark::DoNotOptimize(text->bytes().data());
        Check(M::UnloadAssetBundle(kBundle, true), "not released");
    }
}

void BM_bundle_load_1mb_libzip(benchmark::State& s) {
    const std::string path = F().bundle.string();
    for (auto _ : s) {
        int err = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
        Check(za, "zip_open failed");
        zip_int64_t i = zip_name_locate(za, F().entry.c_str(), 0);
        Check(i >= 0, "no entry");
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        Check(f, "zip_fopen_index failed");
        std::vector<std::uint8_t> got(kAssetBytes);
        Check(zip_fread(f, got.data(), got.size()) == static_cast<zip_int64_t>(kAssetBytes), "short read");
        zip_fclose(f);
        zip_discard(za);
        benchmark::DoNotOptimize(got.data());
    }
}

void BM_bundle_load_1mb_fread(benchmark::State& s) {
    const std::string path = F().raw.string();
    for (auto _ : s) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        Check(f, "fopen failed");
        std::vector<std::uint8_t> got(kAssetBytes);
        Check(std::fread(got.data(), 1, got.size(), f) == kAssetBytes, "short read");
        std::fclose(f);
        benchmark::DoNotOptimize(got.data());
    }
}

// Interleaving the sides' repetitions and keeping each one's best time keeps another process's load
// from deciding the ratio.
#define JEX_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(7)->MinTime(0.1)
JEX_BENCH(BM_bundle_load_1mb_libzip);
JEX_BENCH(BM_bundle_load_1mb_manager);
JEX_BENCH(BM_bundle_load_1mb_fread);

}  // namespace

int main(int argc, char** argv) {
    jex::BindCustom::RegisterComponentTypes();
    F();
    jexbench::InitializeInterleaved(argc, argv);
    jexbench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double manager = reporter.Best("bundle_load_1mb_manager"),
           libzip = reporter.Best("bundle_load_1mb_libzip"), fread = reporter.Best("bundle_load_1mb_fread");
    if (manager > 0 && libzip > 0) std::printf("RATIO bundle_load_1mb %.3f\n", manager / libzip);
    if (manager > 0 && fread > 0) std::printf("FIGURE bundle_load_1mb_vs_fread %.3f x\n", manager / fread);
    benchmark::Shutdown();
    return 0;
}
