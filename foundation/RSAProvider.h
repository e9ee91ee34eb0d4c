#pragma once
// The RSA provider behind RSAHelper (PKCS #1 over OpenSSL): a full key pair or a public key only,
// exchanged as XML key text, an RSAKeyValue element with Base64 components:
//
//   <RSAKeyValue><Modulus>...</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>
//   (a private key adds <P>, <Q>, <DP>, <DQ>, <InverseQ> and <D>)
//
//   RSAProvider p(2048);                      // the pair is made when first needed
//   std::string pub = p.ToXmlString(false);
//   RSAProvider q;
//   q.FromXmlString(pub);
//   auto sealed = q.Encrypt(bytes, true);     // OAEP with SHA-1; false: PKCS #1 v1.5
//   auto plain = p.Decrypt(sealed, true);
//
// Errors never quote key material or data: malformed key text, a key of unusable size and data too long
// for one block throw std::invalid_argument; a failed key generation or decryption throws
// std::runtime_error.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace jex {

class RSAProvider {
  public:
    // OpenSSL's own default size; the bounds and the step are those of key sizes the XML form's
    // other readers accept too.
    static constexpr int kDefaultKeySize = 2048;
    static constexpr int kMinKeySize = 512;
    static constexpr int kMaxKeySize = 16384;

    // Throws std::invalid_argument for a size outside kMinKeySize..kMaxKeySize or not a multiple of 8.
    explicit RSAProvider(int keySize = kDefaultKeySize);
    ~RSAProvider();
    RSAProvider(const RSAProvider&) = delete;
    RSAProvider& operator=(const RSAProvider&) = delete;

    // The modulus size in bits: the size asked for until a key is loaded.
    int KeySize() const;
    // True once a public key alone has been loaded (a provider that makes its own pair holds both).
    bool PublicOnly() const { return key_ && !hasPrivate_; }

    // Private components only with includePrivateParameters; throws std::invalid_argument when they
    // are asked of a public key.
    std::string ToXmlString(bool includePrivateParameters);
    // Replaces the key; on failure the provider keeps the one it had.
    void FromXmlString(std::string_view xml);

    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data, bool fOAEP);
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data, bool fOAEP);

    // The largest plain text one block takes under the padding.
    std::size_t MaxPlainSize(bool fOAEP);

  private:
    EVP_PKEY* Key();

    int keySize_;
    bool hasPrivate_ = false;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key_;
};

}  // namespace jex
