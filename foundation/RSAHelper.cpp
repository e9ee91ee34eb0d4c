/*
 * Turns text into Base64 cipher text and back by handing its bytes to an RSAProvider, which holds
 * the key and does the cryptography. Helpers built on the same provider share its key, so a key
 * set through one is used by the others. The two static functions load the given key text into a
 * temporary helper and make one call on it.
 */
#include "foundation/RSAHelper.h"

#include <openssl/crypto.h>

#include <span>
#include <stdexcept>

#include "platform/engine/Base64.h"

namespace jex {

RSAHelper::RSAHelper() : provider_(std::make_shared<RSAProvider>()) {}

RSAHelper::RSAHelper(int keysize) : provider_(std::make_shared<RSAProvider>(keysize)) {}

RSAHelper::RSAHelper(std::shared_ptr<RSAProvider> r) : provider_(std::move(r)) {
    // Refused here so that the other methods can use provider_ without a test.
    if (!provider_) throw std::invalid_argument("RSAHelper: no provider");
}

std::shared_ptr<RSAHelper> RSAHelper::Create() {
    return std::make_shared<RSAHelper>();
}

std::shared_ptr<RSAHelper> RSAHelper::Create(int keysize) {
    return std::make_shared<RSAHelper>(keysize);
}

std::string RSAHelper::GetPrivateKey() {
    return provider_->ToXmlString(true);
}

std::string RSAHelper::GetPublicKey() {
    return provider_->ToXmlString(false);
}

void RSAHelper::SetPrivateKey(const std::string& private_key_xml) {
    provider_->FromXmlString(private_key_xml);
}

void RSAHelper::SetPublicKey(const std::string& public_key_xml) {
    provider_->FromXmlString(public_key_xml);
}

std::string RSAHelper::Encrypt(const std::string& raw, bool fOAEP) {
    auto sealed =
        provider_->Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()), fOAEP);
    return engine::Base64Encode(sealed);
}

std::string RSAHelper::Decrypt(const std::string& raw, bool fOAEP) {
    // Tested before the Base64 is read, so with a public key only, even malformed text gives "".
    if (provider_->PublicOnly()) return "";
    std::vector<std::uint8_t> sealed;
    try {
        sealed = engine::Base64Decode(raw);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("RSAHelper.Decrypt: the cipher text is not valid Base64");
    }
    std::vector<std::uint8_t> plain = provider_->Decrypt(sealed, fOAEP);
    std::string text(plain.begin(), plain.end());
    // The byte buffer is wiped before its memory is released; a plain fill just before that could
    // be optimised away.
    OPENSSL_cleanse(plain.data(), plain.size());
    return text;
}

std::string RSAHelper::EncryptToBase64(const std::string& public_key_xml, const std::string& raw,
                                       bool fOAEP) {
    // Setting the key before anything else needs one means that no key pair is generated for this
    // helper.
    RSAHelper helper;
    helper.SetPublicKey(public_key_xml);
    return helper.Encrypt(raw, fOAEP);
}

std::string RSAHelper::DecryptToBase64(const std::string& private_key_xml, const std::string& raw,
                                       bool fOAEP) {
    RSAHelper helper;
    helper.SetPrivateKey(private_key_xml);
    return helper.Decrypt(raw, fOAEP);
}

}  // namespace jex
