/*
 * Derives each patch archive's name, addresses and local file from its kind and version, and turns
 * an announced size into a download limit. Url builds on RemotePath and RemotePath on Name, so a
 * change to the naming reaches the address too. ResourceSizeKb supplies the size that
 * DownloadCeiling takes. Nothing is stored here; the one outside state read for an address is the
 * packaged configuration.
 */
#include "startup/PatchArchive.h"

#include <charconv>

#include "foundation/PathUtil.h"
#include "platform/engine/Application.h"
#include "startup/GameConfig.h"

namespace jex {

std::string PatchArchive::Name(PatchKind kind, const std::string& version) {
    return std::string(kind == PatchKind::Resource ? "res" : "data") + "_" + version + ".zip";
}

std::string PatchArchive::RemotePath(PatchKind kind, const std::string& version) {
    return PathUtil::GetRemoteAssetPath(Name(kind, version));
}

std::string PatchArchive::Url(PatchKind kind, const std::string& version) {
    auto config = GameConfig::localConfig();
    if (!config) throw GameConfigError("no packaged configuration: the patch archive has no address");
    return config->assetDomain() + "/" + RemotePath(kind, version);
}

std::string PatchArchive::SignatureUrl(const std::string& archiveUrl) {
    return archiveUrl + ".sig";
}

std::string PatchArchive::LocalFile(PatchKind kind) {
    return engine::Application::persistentDataPath() +
           (kind == PatchKind::Resource ? "/res.zip" : "/data.zip");
}

std::optional<std::int32_t> PatchArchive::ResourceSizeKb(const std::string& version) {
    std::size_t first = version.find('_');
    if (first == std::string::npos) return std::nullopt;
    // For "12_20480" first is 2 and there is no second bar, so the piece is 8 - 2 - 1 = 5
    // characters, "20480".
    std::size_t end = version.find('_', first + 1);
    std::string_view piece(version.data() + first + 1,
                           (end == std::string::npos ? version.size() : end) - first - 1);
    // Decimal digits with an optional sign, and nothing else: from_chars takes no "+", no blanks.
    std::string_view digits = piece.starts_with('+') ? piece.substr(1) : piece;
    std::int32_t kb = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), kb);
    // The parse must end at the last character, or "20480x" would pass as 20480.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || kb <= 0)
        return std::nullopt;
    return kb;
}

std::uint64_t PatchArchive::DownloadCeiling(std::optional<std::int32_t> sizeKb, std::int64_t patchMaxBytes) {
    if (!sizeKb)
        return static_cast<std::uint64_t>(patchMaxBytes > 0 ? patchMaxBytes
                                                            : GameConfig::kDefaultPatchMaxBytes);
    // Widened before multiplying, since a large 32-bit size times 1024 overflows 32 bits. 20480 KB
    // gives 20971520 + 2097152 + 1048576 = 24117248 bytes.
    std::uint64_t bytes = static_cast<std::uint64_t>(*sizeKb) * 1024;
    return bytes + bytes / 10 + 1024 * 1024;
}

}  // namespace jex
