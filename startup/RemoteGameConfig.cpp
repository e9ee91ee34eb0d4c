/*
 * Extracts the archive size in kilobytes from a resource version, giving nothing when the text
 * does not parse whole.
 */
#include "startup/RemoteGameConfig.h"

#include <charconv>

namespace jex {

std::optional<std::int64_t> RemoteGameConfig::ArchiveKilobytes(const std::string& resVersion) {
    std::size_t first = resVersion.find('_');
    if (first == std::string::npos) return std::nullopt;
    std::size_t end = resVersion.find('_', first + 1);
    std::string_view digits(resVersion.data() + first + 1,
                            (end == std::string::npos ? resVersion.size() : end) - first - 1);
    if (digits.empty()) return std::nullopt;
    std::int64_t kb = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), kb);
    // Zero passes here, unlike in PatchArchive::ResourceSizeKb: "12_0" gives 0, while "12_-5" and
    // "12_+5" give nothing.
    if (ec != std::errc() || p != digits.data() + digits.size() || kb < 0) return std::nullopt;
    return kb;
}

}  // namespace jex
