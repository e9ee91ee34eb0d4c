#pragma once
// Names of asset bundles. A bundle is named by its path relative to the platform folder, with the
// suffix ".u3d" ("ui/main.u3d"); a variant of a bundle is "<base>.<variant>.u3d" ("ui/main.hd.u3d"
// is the variant hd of ui/main), and the manifest bundle is the file "android" beside them. Names
// come from outside (scripts, the manifest, templates): none may leave the platform folder.
#include <string>
#include <string_view>

namespace engine {

// The manifest bundle, and the name of the manifest asset inside it.
inline constexpr const char* kManifestBundleName = "android";
inline constexpr const char* kManifestAssetName = "AssetBundleManifest";

// A name that stays inside the folder it is taken relative to: not absolute, no "..", "." or empty
// component, no backslash, no NUL. Every name from outside passes this before it becomes a path.
bool IsSafeBundlePath(std::string_view name);

// Why name is no bundle name that a manifest may list, or empty when it is one: a safe path as
// above, of printable characters, ending in ".u3d", with no "." in its folders and at most one "."
// (the variant's) before the suffix, each part non-empty. The folders are kept free of dots because
// a name's base is everything before its first ".".
std::string BundleNameProblem(std::string_view name);

// The variant of a bundle name: the part between its first and its second ".", when the name has
// both ("ui/main.hd.u3d" gives "hd"); else empty ("ui/main.u3d").
std::string BundleVariant(std::string_view name);

}  // namespace engine
