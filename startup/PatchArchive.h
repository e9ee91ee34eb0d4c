#pragma once
// The names, places and limits of the two patch archives: the resource patch ("res") and the data
// patch ("data"), each named after the version that the remote document announces for it.
//
//   auto url = PatchArchive::Url(PatchKind::Resource, "12_20480");  // <domain>/android1705/res_12_20480.zip
//   auto cap = PatchArchive::DownloadCeiling(PatchArchive::ResourceSizeKb("12_20480"), config.patchMaxBytes);
#include <cstdint>
#include <optional>
#include <string>

namespace jex {

enum class PatchKind { Resource, Data };

class PatchArchive {
  public:
    // "res_" or "data_" + version + ".zip".
    static std::string Name(PatchKind kind, const std::string& version);
    // The archive's place below the asset domain: PathUtil::GetRemoteAssetPath of its name
    // ("android1705/res_12_20480.zip", in debug mode too).
    static std::string RemotePath(PatchKind kind, const std::string& version);
    // The packaged configuration's asset domain + "/" + RemotePath. Throws GameConfigError without a
    // packaged configuration.
    static std::string Url(PatchKind kind, const std::string& version);
    // The signature beside an archive: its URL + ".sig".
    static std::string SignatureUrl(const std::string& archiveUrl);
    // Where the downloaded archive is kept until it is unpacked: persistent data folder + "/res.zip"
    // or "/data.zip".
    static std::string LocalFile(PatchKind kind);

    // The size a resource version announces, in kilobytes: the piece after its first "_" up to the
    // next "_". None when there is no such piece, or it is not a 32-bit decimal integer, or it is 0
    // or less.
    static std::optional<std::int32_t> ResourceSizeKb(const std::string& version);
    // The most bytes a download may bring: the announced size plus 10 % and 1 MB, or, with none
    // announced (a data patch, a resource version without a size), patchMaxBytes.
    static std::uint64_t DownloadCeiling(std::optional<std::int32_t> sizeKb, std::int64_t patchMaxBytes);
};

}  // namespace jex
