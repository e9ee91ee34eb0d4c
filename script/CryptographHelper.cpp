/*
 * Encrypts and decrypts byte buffers with OpenSSL's EVP interface, and turns text into a Base64
 * variant. Encrypt and Decrypt both go through Run, which checks the lengths, feeds the input to
 * the cipher and finishes the padding. Each failure there throws CryptographError, so a caller
 * gets the whole result or none.
 */
#include "script/CryptographHelper.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/engine/Base64.h"

namespace jex {

namespace {
constexpr std::size_t kBlock = 16;

// Lets the unique_ptr in Run free the context on the throwing paths too.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Null stands for an unusable length; Run turns it into an error.
const EVP_CIPHER* CipherFor(std::size_t keyLength) {
    switch (keyLength) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

// One pass over the whole input into a buffer sized up front: the output is never longer than the
// input plus one block, so nothing is reallocated however large the bundle is.
std::vector<std::uint8_t> Run(bool encrypt, std::span<const std::uint8_t> in,
                              std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    const char* what = encrypt ? "encrypt" : "decrypt";
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher)
        throw CryptographError(std::string("cannot ") + what + ": key of " + std::to_string(key.size()) +
                               " bytes (16, 24 or 32 expected)");
    if (iv.size() != kBlock)
        throw CryptographError(std::string("cannot ") + what + ": IV of " + std::to_string(iv.size()) +
                               " bytes (16 expected)");
    // Padded output has at least one block, so empty input cannot be decrypted. Encryption takes
    // any length: empty input gives 16 bytes of padding.
    if (!encrypt && (in.empty() || in.size() % kBlock != 0))
        throw CryptographError("cannot decrypt: " + std::to_string(in.size()) +
                               " bytes are no whole number of cipher blocks");

    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        // OpenSSL queues errors per thread; an entry left here could be mistaken for the failure
        // of a later, unrelated call.
        ERR_clear_error();
        throw CryptographError(std::string("cannot ") + what + ": cipher set-up failed");
    }
    std::vector<std::uint8_t> out(in.size() + kBlock);
    std::size_t written = 0;
    // EVP counts in int; anything larger goes through in slices of whole blocks.
    constexpr std::size_t kSlice = (INT_MAX / kBlock - 1) * kBlock;
    // With a 32-bit int a slice is 2147483616 bytes, so even a slice plus one held-back block fits
    // in n.
    for (std::size_t off = 0; off < in.size(); off += kSlice) {
        int chunk = static_cast<int>(std::min(kSlice, in.size() - off));
        int n = 0;
        // Output goes to written, not off: when decrypting, EVP holds back the last block until
        // the final step, so the two offsets drift apart.
        if (EVP_CipherUpdate(ctx.get(), out.data() + written, &n, in.data() + off, chunk) != 1) {
            ERR_clear_error();
            throw CryptographError(std::string("cannot ") + what + ": cipher failed");
        }
        written += static_cast<std::size_t>(n);
    }
    int n = 0;
    // Encrypting writes the padded last block here; decrypting checks the padding and strips it.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &n) != 1) {
        ERR_clear_error();
        throw CryptographError(encrypt ? "cannot encrypt: cipher failed"
                                       : "cannot decrypt: bad padding (wrong key or IV, or damaged data)");
    }
    written += static_cast<std::size_t>(n);
    // Cuts the spare room: 20 bytes encrypt to 16 + 16 = 32 in a buffer of 36, and those 32
    // decrypt to 16 + 4 = 20 in a buffer of 48.
    out.resize(written);
    return out;
}
}  // namespace

std::vector<std::uint8_t> CryptographHelper::Decrypt(std::span<const std::uint8_t> encryptedBytes,
                                                     std::span<const std::uint8_t> Key,
                                                     std::span<const std::uint8_t> IV) {
    return Run(false, encryptedBytes, Key, IV);
}

std::vector<std::uint8_t> CryptographHelper::Encrypt(std::span<const std::uint8_t> plainBytes,
                                                     std::span<const std::uint8_t> Key,
                                                     std::span<const std::uint8_t> IV) {
    return Run(true, plainBytes, Key, IV);
}

// An encoding without a key, despite the name: the bytes FF FF give "//8=", then "--8". A "+"
// stays as it is.
std::string CryptographHelper::CryptString(std::string_view source) {
    std::string s = engine::Base64Encode(source);
    std::erase(s, '=');
    std::replace(s.begin(), s.end(), '/', '-');
    return s;
}

}  // namespace jex
