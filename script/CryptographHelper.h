#pragma once
// AES (128-bit block) in CBC mode with PKCS7 padding; the key's length (16, 24 or 32 bytes) picks
// AES-128, -192 or -256. The script bundle is decrypted with it.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jex {

class CryptographError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CryptographHelper {
  public:
    // Throws CryptographError on a key or IV of unusable length, on bad padding and on input that
    // is no whole number of blocks. Messages never hold key material.
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> encryptedBytes,
                                             std::span<const std::uint8_t> Key,
                                             std::span<const std::uint8_t> IV);
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plainBytes,
                                             std::span<const std::uint8_t> Key,
                                             std::span<const std::uint8_t> IV);
    // Base64 of the UTF-8 bytes with every "=" dropped and every "/" turned into "-".
    static std::string CryptString(std::string_view source);
};

}  // namespace jex
