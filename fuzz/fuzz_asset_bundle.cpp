// Asset bundle files from outside: every defect must come out as an AssetBundleError, never as a
// crash or another exception, and loading assets (decoded: texts, PNG textures, sprites, the
// manifest, templates, scenes) gives null and a log line, never an exception.
//
// Each input is tried twice:
//  - as it is, the bytes of a bundle file (the zip archive and everything in it);
//  - as the parts of a bundle, cut at NUL bytes: the text of bundle.json, then entry name and entry
//    bytes in turn, zipped without compression. Entries of a mutated archive mostly fail their CRC;
//    this form reaches the asset table and the assets with every mutation.
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundleError;
using jexfuzz::Check;

template <class F>
void ExpectBundleError(const char* what, F&& f) {
    try {
        f();
    } catch (const AssetBundleError& e) {
        Check(*e.what() != '\0', std::string(what) + ": an AssetBundleError without a message");
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string(what) + ": not an AssetBundleError: " + e.what());
    } catch (...) {
        jexfuzz::Finding(std::string(what) + ": a non-standard exception");
    }
}

void ReadEverything(AssetBundle& bundle) {
    const auto& assets = bundle.assets();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        Check(assets[i].extra.is_object(), "an asset's extra fields are no object");
        ExpectBundleError("LoadBytes", [&] {
            auto bytes = bundle.LoadBytes(i);
            Check(bundle.LoadText(i) == std::string(bytes.begin(), bytes.end()),
                  "LoadText differs from LoadBytes");
        });
        ExpectBundleError("LoadData", [&] { bundle.LoadData(i); });
        ExpectBundleError("LoadBytes by name", [&] { bundle.LoadBytes(assets[i].name); });
    }
    ExpectBundleError("manifest", [&] { engine::AssetBundleManifest::FromBundle(bundle); });
    try {
        auto all = bundle.LoadAllAssets(engine::AssetType::Any());
        for (auto* o : all) Check(o && o->alive(), "LoadAllAssets gave a dead or null asset");
        for (std::size_t i = 0; i < assets.size(); ++i) {
            engine::Object* again = bundle.LoadAsset(assets[i].name, engine::AssetType::Any());
            if (again)
                Check(again == bundle.LoadAsset(assets[i].name, engine::AssetType::Any()),
                      "a second load decoded the asset again");
        }
        if (auto* proto = bundle.LoadAsset<engine::SceneObject>(assets.empty() ? "" : assets[0].name)) {
            Check(proto->isPrototype() && !proto->activeInHierarchy(), "a template that is live");
            engine::DestroyImmediate(engine::SceneObject::Instantiate(*proto));
        }
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("loading assets threw: ") + e.what());
    }
    for (auto& scene : bundle.GetAllScenePaths())
        ExpectBundleError("scene", [&] {
            if (auto build = AssetBundle::SceneBuilder(scene)) build();
        });
    for (auto* root : engine::SceneManager::Roots()) engine::DestroyImmediate(root);
    ExpectBundleError("LoadBytes out of range", [&] {
        bundle.LoadBytes(assets.size());
        jexfuzz::Finding("LoadBytes past the last asset did not throw");
    });
    bundle.Unload(true);
    if (!assets.empty())
        ExpectBundleError("LoadBytes after Unload", [&] {
            bundle.LoadBytes(0);
            jexfuzz::Finding("LoadBytes after Unload did not throw");
        });
}

void Open(std::span<const std::uint8_t> bytes) {
    ExpectBundleError("LoadFromMemory", [&] {
        auto bundle = AssetBundle::LoadFromMemory(bytes);
        Check(bundle != nullptr, "LoadFromMemory gave no bundle");
        ReadEverything(*bundle);
    });
}

// The parts zipped, or nothing when the writer cannot write them (a name libzip refuses).
std::optional<std::vector<std::uint8_t>> Assemble(std::span<const std::uint8_t> input) {
    auto parts = jexfuzz::SplitAtNul(input);
    engine::ZipWriter zip(engine::ZipWriter::Compression::Store);
    zip.Add(AssetBundle::kTableEntry, std::string(parts[0]));
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2) {
        try {
            zip.Add(std::string(parts[i]), std::string(parts[i + 1]));
        } catch (const std::invalid_argument&) {
            // The writer refuses names it would never write; the loader's own checks are reached
            // through the raw form.
        }
    }
    try {
        return zip.Finish();
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = jexfuzz::Span(data, size);
    Open(input);
    if (auto assembled = Assemble(input)) Open(*assembled);
    engine::Log::Clear();
    return 0;
}
