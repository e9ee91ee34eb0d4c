/*
 * Checks bundle names of the form folders/base.u3d or folders/base.variant.u3d, giving the first
 * problem found as text or an empty string, and extracts the variant.
 */
#include "platform/engine/BundleName.h"

#include "platform/engine/AssetBundle.h"

namespace engine {

namespace {
constexpr std::string_view kSuffix = ".u3d";
}

bool IsSafeBundlePath(std::string_view name) {
    return IsSafeEntryName(name);
}

std::string BundleNameProblem(std::string_view name) {
    std::string quoted = "\"" + std::string(name) + "\"";
    if (!IsSafeBundlePath(name)) return quoted + " is not a safe relative bundle name";
    // Unsigned, so bytes from 0x80 up, as in UTF-8 names, do not count as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return quoted + " holds a control character";
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return quoted + " does not end in \".u3d\"";
    std::size_t fileStart = name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1;
    if (name.substr(0, fileStart).find('.') != std::string_view::npos)
        return quoted + " has a \".\" in a folder name";
    // For "ui/menu.hd.u3d" the file starts at 3 and the stem is "menu.hd".
    std::string_view stem = name.substr(fileStart, name.size() - kSuffix.size() - fileStart);
    std::size_t dot = stem.find('.');
    // An empty stem gets this far only behind a folder, as in "ui/.u3d"; a bare ".u3d" fails the
    // suffix check.
    if (dot == std::string_view::npos) return stem.empty() ? quoted + " has no name before \".u3d\"" : "";
    if (stem.find('.', dot + 1) != std::string_view::npos)
        return quoted + " has more than one \".\" before \".u3d\" (a variant is <base>.<variant>.u3d)";
    if (dot == 0 || dot + 1 == stem.size()) return quoted + " has an empty base or variant";
    return "";
}

// Takes the text between the first two dots, "hd" in the example above, and relies on folder names
// having none.
std::string BundleVariant(std::string_view name) {
    std::size_t first = name.find('.');
    if (first == std::string_view::npos) return "";
    std::size_t second = name.find('.', first + 1);
    if (second == std::string_view::npos) return "";
    return std::string(name.substr(first + 1, second - first - 1));
}

}  // namespace engine
