#pragma once
// The check that a patch archive comes from whoever holds the patch key: the archive's SHA-256
// digest (taken while it streamed to disk) signed with Ed25519, the raw 64-byte signature served
// beside the archive, the 32-byte public key from the packaged configuration.
//
//   std::string why = PatchSignature::Check(*archiveRequest->sha256(), sigRequest->data(),
//                                           GameConfig::localConfig()->patchPublicKey);
//   if (!why.empty()) ... a failed download
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace jex {

class PatchSignature {
  public:
    static constexpr std::size_t kSignatureBytes = 64;
    using Digest = std::array<std::uint8_t, 32>;

    // Empty when signature is publicKey's signature of digest; else why not, in words for the log.
    static std::string Check(const Digest& digest, std::span<const std::uint8_t> signature,
                             std::span<const std::uint8_t> publicKey);
    // The SHA-256 of a file read from disk. Throws std::system_error.
    static Digest FileDigest(const std::string& path);
};

}  // namespace jex
