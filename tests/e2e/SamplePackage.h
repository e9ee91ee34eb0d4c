#pragma once
// The sample game packed once by scripts/pack-sample (package and asset-domain folders), copied into
// each test's own folders and adjusted there: the asset domain of a content server on a free port,
// the game server that the remote document names, a start-up bundle with a template left out. Packed
// with its patches, the domain also holds the sample's signed resource and data patches, announced by
// the remote document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/AssetBundleWriter.h"
#include "tests/support/TestEngine.h"

namespace jextest {

class SamplePackage {
  public:
    struct WithPatches {};

    // Packs sample/ (or another scripts folder into the sample's package) under a folder of its own.
    explicit SamplePackage(const std::string& scripts = {}) { Pack(scripts, ""); }
    // The sample with its two patches, signed with a key made in the same folder (patchKey()).
    explicit SamplePackage(WithPatches) { Pack({}, " --patch-key '" + patchKey().string() + "'"); }

    std::filesystem::path package() const { return dir_.path() / "package"; }
    std::filesystem::path domain() const { return dir_.path() / "domain"; }
    std::filesystem::path patchKey() const { return dir_.path() / "patch.pem"; }

    void CopyTo(const std::filesystem::path& package, const std::filesystem::path& domain) const {
        namespace fs = std::filesystem;
        for (auto [from, to] : {std::pair{this->package(), package}, std::pair{this->domain(), domain}}) {
            fs::create_directories(to);
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }

    // The packaged configuration's asset domain.
    static void SetAssetDomain(const std::filesystem::path& package, const std::string& url) {
        Edit(package / "resources/config.json", [&](nlohmann::json& j) { j["m_assetDomain"] = url; });
    }
    // The remote document's section of the sample's platform tag, changed in place.
    template <class F>
    static void EditSection(const std::filesystem::path& domain, F change) {
        Edit(domain / "config.json", [&](nlohmann::json& j) { change(j["taptap"]); });
    }
    // The game server of the remote document (its top level).
    static void SetGameServer(const std::filesystem::path& domain, const std::string& host, int port) {
        Edit(domain / "config.json", [&](nlohmann::json& j) {
            j["domain"] = host;
            j["port"] = port;
        });
    }
    // The start-up bundle at path with only the sample's template keep, under its own name.
    static void RewriteBundle(const std::filesystem::path& path, const std::string& drop,
                              const std::string& keep) {
        (void)drop;  // the one left out: the sample has two templates
        engine::AssetBundleWriter w("bootstrap/bootstrap.u3d");
        std::string text =
            ReadFile(std::filesystem::path(JEX_SAMPLE_DIR) / "bundles/bootstrap" / (keep + ".json"));
        w.Add(keep, engine::AssetKind::Template, std::vector<std::uint8_t>(text.begin(), text.end()));
        auto bytes = w.Finish();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

  private:
    void Pack(const std::string& scripts, const std::string& more) {
        std::string command = "bash '" JEX_SOURCE_DIR "/scripts/pack-sample' --jexpack '" JEXPACK_PATH
                              "' --out '" +
                              dir_.str() + "' --key-file '" + dir_.str() + "/key.json'";
        if (!scripts.empty()) command += " --scripts '" + scripts + "'";
        command += more + " > '" + dir_.str() + "/pack.log' 2>&1";
        if (std::system(command.c_str()) != 0)
            ADD_FAILURE() << "pack-sample failed:\n" << ReadFile(dir_.path() / "pack.log");
    }

    template <class F>
    static void Edit(const std::filesystem::path& file, F change) {
        nlohmann::json j = nlohmann::json::parse(ReadFile(file));
        change(j);
        WriteFile(file, j.dump());
    }

    TempDir dir_;
};

}  // namespace jextest
