#pragma once
// The versions that the remote configuration document announces for this application version:
// "0" means none is announced, and the patch checks skip a kind whose remote version is "0".
// Versions are opaque, compared only for equality.
#include <cstdint>
#include <optional>
#include <string>

namespace jex {

class RemoteGameConfig {
  public:
    std::string subVersion = "0";  // data version
    std::string resVersion = "0";  // resource version

    // The archive size that a resource version carries: the decimal text between its first and
    // second "_" (or the end), in kilobytes ("12_20480" -> 20480). Nothing when there is none or it
    // is no whole number that fits 64 bits.
    static std::optional<std::int64_t> ArchiveKilobytes(const std::string& resVersion);
};

}  // namespace jex
