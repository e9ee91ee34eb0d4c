#pragma once
// Asset bundle files (".u3d"): a zip archive holding "bundle.json" (the bundle's name and its ordered
// asset table) and one entry per asset. The table keeps its order and may name an asset twice; both
// rows stay listed and a lookup by name finds the first.
//
// Bundles come from outside (packaged, downloaded, unpacked from patches): everything in them is
// checked when the bundle opens, and every defect is an AssetBundleError, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

struct zip;

namespace engine {

enum class AssetKind { Text, Texture, Sprite, Audio, Shader, Data, Template, Scene, Manifest };

// The kind's name in bundle.json ("text", "texture", ...).
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

// A zip entry name that is safe to write below a folder: relative, no "..", no backslash, no empty
// component.
bool IsSafeEntryName(std::string_view name);

class AssetBundleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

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

    // Releases the archive; loading from the bundle afterwards throws. Bytes handed out are the
    // caller's copies, so nothing loaded dies with the bundle yet: the flag is kept for the decoded
    // assets (textures, clips, templates) that will belong to it.
    void Unload(bool unloadAllLoadedObjects);
    bool isLoaded() const { return archive_ != nullptr; }

    // Where the bundle came from, for messages.
    const std::string& source() const { return source_; }

  private:
    AssetBundle(std::string source, zip* archive, std::vector<std::uint8_t> memory);
    void ReadTable();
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
};

}  // namespace engine
