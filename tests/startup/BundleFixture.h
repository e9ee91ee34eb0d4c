#pragma once
// Start-up tests: bundles written into the package's platform folder as the bundle writer makes them,
// a manifest describing them, and the manager's tables read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AssetBundleWriter.h"
#include "startup/AssetBundleManager.h"
#include "tests/support/TestEngine.h"

namespace jextest {

// Base is the engine fixture, or one built on it (the script host's).
template <class Base>
class BundleTestOf : public Base {
  protected:
    using Base::package;
    using Manager = jex::AssetBundleManager;

    std::filesystem::path PlatformFolder() const {
        return std::filesystem::path(package()) / "assets/android";
    }

    static void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    // A bundle of text assets (name -> text) at <package>/assets/android/<name>.
    void Bundle(const std::string& name,
                std::initializer_list<std::pair<std::string, std::string>> texts = {}) {
        engine::AssetBundleWriter w(name);
        for (auto& [asset, text] : texts) w.AddText(asset, text);
        if (texts.size() == 0) w.AddText("readme", name);
        WriteBytes(PlatformFolder() / name, w.Finish());
    }

    // A bundle of assets of any kind: name, kind, the asset's bytes as text (JSON for templates).
    struct Asset {
        std::string name;
        engine::AssetKind kind;
        std::string content;
    };
    void BundleOf(const std::string& name, const std::vector<Asset>& assets) {
        engine::AssetBundleWriter w(name);
        for (auto& a : assets)
            w.Add(a.name, a.kind, std::vector<std::uint8_t>(a.content.begin(), a.content.end()));
        WriteBytes(PlatformFolder() / name, w.Finish());
    }

    // Bundles of one text asset each, for every name.
    void Bundles(std::initializer_list<const char*> names) {
        for (const char* n : names) Bundle(n);
    }

    // {"bundles": [...]} as the manifest asset holds it: name, direct dependencies, variant.
    struct Row {
        Row(std::string n, std::vector<std::string> deps = {}, std::string v = {})
            : name(std::move(n)), dependencies(std::move(deps)), variant(std::move(v)) {}
        std::string name;
        std::vector<std::string> dependencies;
        std::string variant;
    };
    static nlohmann::json ManifestJson(const std::vector<Row>& rows) {
        nlohmann::json list = nlohmann::json::array();
        for (auto& r : rows) {
            nlohmann::json row = {{"name", r.name}, {"dependencies", r.dependencies}};
            if (!r.variant.empty()) row["variant"] = r.variant;
            list.push_back(row);
        }
        return {{"bundles", list}};
    }
    // Installs the manifest directly, as scripts can; the test keeps it.
    void UseManifest(const std::vector<Row>& rows) {
        manifest_ = engine::AssetBundleManifest::FromJson(ManifestJson(rows));
        Manager::SetAssetBundleManifestObject(manifest_.get());
    }
    // The manifest bundle "android" holding the manifest under the asset name "AssetBundleManifest".
    void ManifestBundle(const std::vector<Row>& rows) {
        engine::AssetBundleWriter w("android");
        std::string text = ManifestJson(rows).dump();
        w.Add(Manager::kManifestAsset, engine::AssetKind::Manifest,
              std::vector<std::uint8_t>(text.begin(), text.end()));
        WriteBytes(PlatformFolder() / "android", w.Finish());
    }

    static engine::AssetType Type(const char* name) { return engine::AssetType::Named(name).value(); }

    // The record's count, or -1 when the bundle is not open.
    static int Count(const std::string& name) {
        auto& t = Manager::loadedAssetBundles();
        auto it = t.find(name);
        return it == t.end() ? -1 : it->second->m_ReferencedCount;
    }
    static bool Open(const std::string& name) { return Manager::loadedAssetBundles().count(name) > 0; }
    std::unique_ptr<engine::AssetBundleManifest> manifest_;

    static bool Pinned(const std::string& name) {
        auto it = Manager::loadedAssetBundles().find(name);
        return it != Manager::loadedAssetBundles().end() && !it->second->needUnload;
    }
};

using BundleTest = BundleTestOf<EngineTest>;

}  // namespace jextest
