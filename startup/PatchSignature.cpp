/*
 * Verifies an archive's Ed25519 signature and computes a file's SHA-256 with OpenSSL. The signed
 * message is the 32-byte digest and not the archive itself, so signer, FileDigest and Check have
 * to agree on SHA-256. Check reports a refusal as text, while FileDigest throws when the file
 * cannot be opened or read.
 */
#include "startup/PatchSignature.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/engine/UniqueFd.h"
#include "startup/GameConfig.h"

namespace jex {

// Lengths are compared before OpenSSL sees the bytes, so a missing key, a cut-off key and a
// cut-off signature each get a reason of their own.
std::string PatchSignature::Check(const Digest& digest, std::span<const std::uint8_t> signature,
                                  std::span<const std::uint8_t> publicKey) {
    if (publicKey.empty()) return "the packaged configuration holds no patch key";
    if (publicKey.size() != GameConfig::kPatchPublicKeyBytes)
        return "the patch key holds " + std::to_string(publicKey.size()) + " bytes, not 32";
    if (signature.size() != kSignatureBytes)
        return "the signature holds " + std::to_string(signature.size()) + " bytes, not 64";
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()),
        EVP_PKEY_free);
    if (!key) return "the patch key is no Ed25519 key";
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 takes its message in one piece, without a digest of its own: the message is the
    // archive's digest.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return "cannot start the signature check";
    // Only 1 means a match: a mismatch gives 0 and other errors may give a negative value, so
    // testing for nonzero would accept a failure.
    if (EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), digest.data(), digest.size()) != 1)
        return "the signature does not match the archive";
    return {};
}

PatchSignature::Digest PatchSignature::FileDigest(const std::string& path) {
    engine::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw std::system_error(ENOMEM, std::generic_category(), "cannot start a SHA-256 digest");
    // Reading in 256 KB pieces keeps memory use the same whatever the archive's size.
    std::vector<std::uint8_t> buf(256 * 1024);
    for (;;) {
        ssize_t n = ::read(fd.get(), buf.data(), buf.size());
        // A signal can interrupt a read before any data arrives; that is no fault of the file, so
        // the read is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::system_error(errno, std::generic_category(), "cannot read " + path);
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(n));
    }
    Digest md{};
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), md.data(), &len);
    return md;
}

}  // namespace jex
