#pragma once
// RSA encryption and decryption of text for the scripts: keys as XML key text (RSAProvider.h), cipher
// text as Base64, plain text as its UTF-8 bytes. Nothing in the system calls it; errors reach the
// calling script, and neither keys nor texts are ever logged.
//
//   auto pair = RSAHelper::Create(2048);
//   std::string sealed = RSAHelper::EncryptToBase64(pair->GetPublicKey(), "hello", true);
//   std::string plain = RSAHelper::DecryptToBase64(pair->GetPrivateKey(), sealed, true);  // "hello"
#include <memory>
#include <string>

#include "foundation/RSAProvider.h"

namespace jex {

class RSAHelper {
  public:
    // A new provider that makes its key pair of the default size, or of keysize bits, when first used.
    RSAHelper();
    explicit RSAHelper(int keysize);
    explicit RSAHelper(std::shared_ptr<RSAProvider> r);
    static std::shared_ptr<RSAHelper> Create();
    static std::shared_ptr<RSAHelper> Create(int keysize);

    std::string GetPrivateKey();
    std::string GetPublicKey();
    // Either form is taken by either call: the names only say what the caller passes.
    void SetPrivateKey(const std::string& private_key_xml);
    void SetPublicKey(const std::string& public_key_xml);

    // fOAEP: OAEP with SHA-1, else PKCS #1 v1.5. Throws for text too long for one block.
    std::string Encrypt(const std::string& raw, bool fOAEP);
    // raw is Base64. "" from a provider that holds a public key only; throws for malformed Base64 and a
    // failed decryption.
    std::string Decrypt(const std::string& raw, bool fOAEP);

    static std::string EncryptToBase64(const std::string& public_key_xml, const std::string& raw, bool fOAEP);
    // The result is the plain text, whatever the name says.
    static std::string DecryptToBase64(const std::string& private_key_xml, const std::string& raw,
                                       bool fOAEP);

    const std::shared_ptr<RSAProvider>& provider() const { return provider_; }

  private:
    std::shared_ptr<RSAProvider> provider_;
};

}  // namespace jex
