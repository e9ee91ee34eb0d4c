#pragma once
// Asset bundle files (".u3d"): a zip archive holding "bundle.json" (the bundle's name and its ordered
// asset table) and one entry per asset. The table keeps its order and may name an asset twice; both
// rows stay listed and a lookup by name finds the first.
//
// Bundles come from outside (packaged, downloaded, unpacked from patches): everything in them is
// checked when the bundle opens, and every defect is an AssetBundleError, never a crash.
//
// The assets of an open bundle are decoded once each, at their first load, and belong to the
// bundle (Asset.h): Unload(true) releases them, so every Ref to them reads null. While a bundle is
// open its scene assets load by name through SceneManager, and templates of other bundles may
// refer to its assets by its name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/Object.h"

struct zip;

namespace engine {

class SceneObject;
class AssetBundleCreateRequest;
class AssetBundleRequest;

// A zip entry name that is safe to write below a folder: relative, no "..", no backslash, no empty
// component.
bool IsSafeEntryName(std::string_view name);

class AssetBundleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// JSON from outside as the bundle reader takes it: nested at most 512 levels (copying deeper values
// would exhaust the stack). Throws AssetBundleError naming what.
nlohmann::json ParseAssetJson(std::span<const std::uint8_t> bytes, const std::string& what);

struct AssetInfo {
    std::string name;
    AssetKind kind;
    std::string entry;     // the zip entry holding the asset's bytes
    nlohmann::json extra;  // the row's other fields (a sprite's rectangle, ...), an object
};

class AssetBundle : public Object {
  public:
    // The name of the table entry inside every bundle.
    static constexpr const char* kTableEntry = "bundle.json";

    // A file path, or "<package>!assets/<rest>" / "jar:file://<package>!/assets/<rest>" for a file
    // inside the application package. A path with a ".." component (or a backslash) is refused in
    // either form; bundle names from outside are checked with IsSafeBundlePath before they are
    // joined to a folder. Throws AssetBundleError for a refused path and a missing or damaged file.
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static std::unique_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes);
    static std::unique_ptr<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> bytes);
    // LoadFromFile in the next frame's input step. A file that gives no bundle leaves the request
    // done without one, its error set and logged.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);

    // The open (not unloaded) bundle whose table has that name, the first opened; null when none.
    static AssetBundle* FindOpen(std::string_view bundleName);
    // Whether an open bundle holds a scene asset of that name.
    static bool HasScene(std::string_view sceneName);
    // The scene of that name from the first open bundle that holds one, decoded now (once per
    // bundle), as a builder that copies its roots into the scene; empty when no open bundle holds
    // it. Throws when the scene does not read.
    static std::function<void()> SceneBuilder(std::string_view sceneName);

    ~AssetBundle() override;

    // The bundle's name is its object name; name() comes from Object.
    const std::vector<AssetInfo>& assets() const { return assets_; }
    std::optional<std::size_t> IndexOf(std::string_view assetName) const;
    bool Contains(std::string_view assetName) const { return IndexOf(assetName).has_value(); }
    // Indexes of the assets of one kind, in table order.
    std::vector<std::size_t> AllOfKind(AssetKind kind) const;

    // An asset's bytes, read from the archive on each call. By name: the first asset of that name.
    std::vector<std::uint8_t> LoadBytes(std::size_t index) const;
    std::vector<std::uint8_t> LoadBytes(std::string_view assetName) const;
    std::string LoadText(std::size_t index) const;
    std::string LoadText(std::string_view assetName) const;
    nlohmann::json LoadData(std::size_t index) const;
    nlohmann::json LoadData(std::string_view assetName) const;

    // The first asset of that name whose kind gives the type: a text asset, texture, sprite,
    // shader, the manifest, or an object template's prototype root (or, for a component type, that
    // root's component). Decoded at the first load; later loads give the same object. Null when
    // the bundle holds no such asset, and with a log line when the asset does not decode (a
    // damaged entry, a PNG or template that does not read, a template that refers back to itself).
    // Never throws.
    Object* LoadAsset(std::string_view assetName, const AssetType& type);
    template <class T>
    T* LoadAsset(std::string_view assetName);
    // Every asset whose kind gives the type, in table order; those that do not decode are logged.
    std::vector<Object*> LoadAllAssets(const AssetType& type);
    // The same, done in the next frame's input step (null results for a bundle unloaded by then).
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName, const AssetType& type);
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(const AssetType& type);
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;

    // Releases the archive; loading bytes from the bundle afterwards throws, assets are null. With
    // unloadAllLoadedObjects every asset decoded from it goes too (references to them read null,
    // copies made from its templates stay); without, they stay for the rest of the run. Destroying
    // a bundle that was not unloaded unloads it with its assets.
    void Unload(bool unloadAllLoadedObjects);
    bool isLoaded() const { return archive_ != nullptr; }

    // Where the bundle came from, for messages.
    const std::string& source() const { return source_; }

  private:
    // What one asset decoded to: the object loads give, and everything it owns (a sprite's own
    // texture; a scene's prototype roots).
    struct Decoded {
        Ref<Object> object;
        std::vector<Ref<Object>> owned;
        bool tried = false;
        bool busy = false;  // being decoded: a reference back to it is a cycle
    };

    AssetBundle(std::string source, zip* archive, std::vector<std::uint8_t> memory);
    void ReadTable();
    Object* Decode(std::size_t index);
    void DecodeOrThrow(std::size_t index, Decoded& d);
    std::vector<SceneObject*> SceneRoots(std::size_t index);
    void Release(bool unloadAllLoadedObjects);
    const AssetInfo& At(std::size_t index) const;
    std::size_t Require(std::string_view assetName) const;
    std::vector<std::uint8_t> ReadEntry(std::uint64_t zipIndex, const std::string& what,
                                        std::uint64_t limit) const;
    [[noreturn]] void Fail(const std::string& why) const;

    std::string source_;
    zip* archive_ = nullptr;
    // Backing store of a bundle opened from memory; the archive reads it in place.
    std::vector<std::uint8_t> memory_;
    std::vector<AssetInfo> assets_;
    std::vector<std::uint64_t> zipIndex_;  // per asset
    std::vector<Decoded> decoded_;         // per asset
};

template <class T>
T* AssetBundle::LoadAsset(std::string_view assetName) {
    return dynamic_cast<T*>(LoadAsset(assetName, AssetType::Of<T>()));
}

}  // namespace engine
