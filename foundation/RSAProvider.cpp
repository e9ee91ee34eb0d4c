/*
 * Holds one RSA key in OpenSSL: none at first, then a full pair or a public key only. Key()
 * generates a pair when something first needs one, while FromXmlString puts in a key read from XML
 * text. That text is parsed, assembled and checked in local variables first, so a refused one
 * leaves the previous key in place. One component table drives both reading and writing. Encrypt
 * and Decrypt share a routine that handles a single block.
 */
#include "foundation/RSAProvider.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <array>
#include <optional>
#include <stdexcept>

#include "platform/engine/Base64.h"

namespace jex {

namespace {

// The components in the order the XML form writes them, with OpenSSL's names for them. The CRT
// components and D are written at the lengths other readers of the form expect: half the modulus for
// the five CRT values, the modulus's own length for D.
struct Component {
    const char* xml;
    const char* param;
    bool isPrivate;
    bool halfLength;
};
// The order matters beyond the XML: FromXmlString takes entry 0 as the modulus and entry 1 as the
// exponent, and parsed parts are stored under the same indexes.
constexpr std::array<Component, 8> kComponents = {{
    {"Modulus", OSSL_PKEY_PARAM_RSA_N, false, false},
    {"Exponent", OSSL_PKEY_PARAM_RSA_E, false, false},
    {"P", OSSL_PKEY_PARAM_RSA_FACTOR1, true, true},
    {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2, true, true},
    {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1, true, true},
    {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2, true, true},
    {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1, true, true},
    {"D", OSSL_PKEY_PARAM_RSA_D, true, false},
}};

using Ctx = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using Bn = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

// OpenSSL keeps its reasons on a per-thread queue; they are dropped so that a refusal here never
// surfaces in someone else's error report.
[[noreturn]] void Fail(const char* what) {
    ERR_clear_error();
    throw std::runtime_error(what);
}
[[noreturn]] void Refuse(const std::string& why) {
    ERR_clear_error();
    throw std::invalid_argument(why);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The RSAKeyValue element, read strictly: its child elements in any order, each once, holding
// Base64 text; whitespace between tags, an XML declaration before. Messages name the element at
// fault, never its text.
class KeyText {
  public:
    // Only a view is kept, so the text must outlive the reader.
    explicit KeyText(std::string_view s) : s_(s) {}

    // The result is indexed like kComponents, and an element that does not occur stays empty.
    // Which elements must be present is decided by FromXmlString.
    std::array<std::optional<std::vector<std::uint8_t>>, kComponents.size()> Read() {
        std::array<std::optional<std::vector<std::uint8_t>>, kComponents.size()> parts;
        SkipSpace();
        // The declaration is skipped up to its "?>" without being interpreted, so an encoding
        // named in it has no effect.
        if (s_.substr(i_).starts_with("<?xml")) {
            std::size_t end = s_.find("?>", i_);
            if (end == std::string_view::npos) Refuse("RSA key text: the XML declaration is not closed");
            i_ = end + 2;
            SkipSpace();
        }
        Expect("<RSAKeyValue>", "the key text is no RSAKeyValue element");
        for (;;) {
            SkipSpace();
            // The end tag has to be tried before the lone "<", which would match its first
            // character and leave the rest to be read as an element name.
            if (Consume("</RSAKeyValue>")) break;
            if (!Consume("<")) Refuse("RSA key text: text outside the key's components");
            std::string_view name = Name();
            std::size_t index = Index(name);
            // Index gives the table size for a name it does not find, including the empty name. At
            // most 32 characters of the name go into the message.
            if (index == kComponents.size())
                Refuse("RSA key text: unknown element <" + std::string(name.substr(0, 32)) + ">");
            const char* element = kComponents[index].xml;
            if (parts[index]) Refuse(std::string("RSA key text: <") + element + "> given twice");
            // The ">" must follow the name at once, so attributes and the short form <P/> are
            // refused.
            Expect(">", std::string("<") + element + "> is not closed");
            // The content runs to the next "<": for <P>AQ==</P> text is AQ==, and i_ then stands
            // on </P>.
            std::size_t end = s_.find('<', i_);
            if (end == std::string_view::npos)
                Refuse(std::string("RSA key text: <") + element + "> has no end");
            std::string_view text = s_.substr(i_, end - i_);
            i_ = end;
            Expect("</" + std::string(element) + ">",
                   std::string("<") + element + "> has no matching end tag");
            try {
                parts[index] = engine::Base64Decode(text);
            } catch (const std::invalid_argument&) {
                Refuse(std::string("RSA key text: <") + element + "> is not valid Base64");
            }
            if (parts[index]->empty()) Refuse(std::string("RSA key text: <") + element + "> is empty");
        }
        SkipSpace();
        if (i_ != s_.size()) Refuse("RSA key text: text after </RSAKeyValue>");
        return parts;
    }

  private:
    void SkipSpace() {
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
    }
    // Moves i_ only on a match, so a caller can try one token after another at the same place.
    bool Consume(std::string_view token) {
        if (!s_.substr(i_).starts_with(token)) return false;
        i_ += token.size();
        return true;
    }
    void Expect(const std::string& token, const std::string& why) {
        if (!Consume(token)) Refuse("RSA key text: " + why);
    }
    std::string_view Name() {
        std::size_t start = i_;
        while (i_ < s_.size() && ((s_[i_] >= 'A' && s_[i_] <= 'Z') || (s_[i_] >= 'a' && s_[i_] <= 'z'))) ++i_;
        return s_.substr(start, i_ - start);
    }
    static std::size_t Index(std::string_view name) {
        for (std::size_t k = 0; k < kComponents.size(); ++k)
            if (name == kComponents[k].xml) return k;
        return kComponents.size();
    }

    std::string_view s_;
    // Never passes s_.size(), since it moves only over characters that were found; substr(i_)
    // would throw beyond that.
    std::size_t i_ = 0;
};

// The bytes are read as an unsigned number, highest byte first, so leading zeros do not change it.
// BN_clear_free wipes the number on release, as it may be a private component.
Bn ToBn(const std::vector<std::uint8_t>& bytes) {
    Bn bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), BN_clear_free);
    if (!bn) Fail("RSA: out of memory");
    return bn;
}

Ctx ContextOf(EVP_PKEY* key) {
    Ctx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), EVP_PKEY_CTX_free);
    if (!ctx) Fail("RSA: out of memory");
    return ctx;
}

void SetPadding(EVP_PKEY_CTX* ctx, bool fOAEP) {
    bool ok = EVP_PKEY_CTX_set_rsa_padding(ctx, fOAEP ? RSA_PKCS1_OAEP_PADDING : RSA_PKCS1_PADDING) > 0;
    // OAEP uses one digest for its label and one for the mask; the other side must use the same
    // two or decryption fails. MaxPlainSize counts on the 20 bytes of SHA-1.
    if (ok && fOAEP)
        ok = EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) > 0 &&
             EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) > 0;
    if (!ok) Fail("RSA: the padding cannot be set");
}

// One block through the key: encryption or decryption, which OpenSSL runs the same way.
using Init = int (*)(EVP_PKEY_CTX*);
using Op = int (*)(EVP_PKEY_CTX*, unsigned char*, std::size_t*, const unsigned char*, std::size_t);
std::vector<std::uint8_t> Apply(EVP_PKEY* key, std::span<const std::uint8_t> data, bool fOAEP, Init init,
                                Op op, const char* failure) {
    Ctx ctx = ContextOf(key);
    if (init(ctx.get()) <= 0) Fail(failure);
    // Padding belongs to the operation that init selects, so it can only be set after that call.
    SetPadding(ctx.get(), fOAEP);
    std::size_t size = 0;
    // Without an output buffer the call only reports how much room is needed; the second call
    // writes the block and sets size to the true length. Decrypting 5 bytes with a 2048-bit key
    // reserves 256 bytes, then cuts out to 5.
    if (op(ctx.get(), nullptr, &size, data.data(), data.size()) <= 0) Fail(failure);
    std::vector<std::uint8_t> out(size);
    if (op(ctx.get(), out.data(), &size, data.data(), data.size()) <= 0) Fail(failure);
    out.resize(size);
    return out;
}

}  // namespace

// Only checks and stores the size. Generation is left to Key(), so a provider that is given a key
// before first use never pays for it.
RSAProvider::RSAProvider(int keySize) : keySize_(keySize), key_(nullptr, EVP_PKEY_free) {
    if (keySize < kMinKeySize || keySize > kMaxKeySize || keySize % 8 != 0)
        throw std::invalid_argument("RSA: a key size must be a multiple of 8 from 512 to 16384 bits, not " +
                                    std::to_string(keySize));
}

RSAProvider::~RSAProvider() = default;

// A present key's own length wins: a provider made for 2048 bits reports 1024 after loading a
// 1024-bit key.
int RSAProvider::KeySize() const {
    return key_ ? EVP_PKEY_get_bits(key_.get()) : keySize_;
}

// The pointer stays owned by key_ and ends with it, at the latest when FromXmlString puts another
// key in its place.
EVP_PKEY* RSAProvider::Key() {
    if (key_) return key_.get();
    Ctx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* made = nullptr;
    // The chain stops at the first failure, so a null context never reaches the calls after it.
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), keySize_) <= 0 ||
        EVP_PKEY_generate(ctx.get(), &made) <= 0)
        Fail("RSA: the key pair cannot be made");
    key_.reset(made);
    hasPrivate_ = true;
    return made;
}

std::string RSAProvider::ToXmlString(bool includePrivateParameters) {
    EVP_PKEY* key = Key();
    // Key() has to come first: on a fresh provider hasPrivate_ becomes true only when the pair is
    // made.
    if (includePrivateParameters && !hasPrivate_) Refuse("RSA: the key holds no private components");
    int modulusBytes = EVP_PKEY_get_size(key);
    std::string xml = "<RSAKeyValue>";
    for (const Component& c : kComponents) {
        if (c.isPrivate && !includePrivateParameters) continue;
        BIGNUM* raw = nullptr;
        // As raw is null, OpenSSL allocates the number and the caller must free it, which Bn takes
        // over on the next line.
        if (EVP_PKEY_get_bn_param(key, c.param, &raw) != 1) Fail("RSA: a key component cannot be read");
        Bn bn(raw, BN_clear_free);
        // A BIGNUM keeps no leading zeros, so the fixed lengths put them back. With a 2048-bit key
        // the CRT values take 128 bytes and D 256, while an exponent of 65537 takes just its 3.
        int length = c.halfLength  ? (modulusBytes + 1) / 2
                     : c.isPrivate ? modulusBytes
                                   : BN_num_bytes(bn.get());
        // A value longer than its expected length, possible when P and Q differ in size, gets the
        // room it needs; BN_bn2binpad fails on a buffer that is too small.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(length, BN_num_bytes(bn.get()))));
        BN_bn2binpad(bn.get(), bytes.data(), static_cast<int>(bytes.size()));
        xml += std::string("<") + c.xml + ">" + engine::Base64Encode(bytes) + "</" + c.xml + ">";
        OPENSSL_cleanse(bytes.data(), bytes.size());
    }
    return xml + "</RSAKeyValue>";
}

void RSAProvider::FromXmlString(std::string_view xml) {
    auto parts = KeyText(xml).Read();
    if (!parts[0] || !parts[1]) Refuse("RSA key text: <Modulus> and <Exponent> are required");
    int privateCount = 0;
    for (std::size_t k = 0; k < kComponents.size(); ++k)
        if (kComponents[k].isPrivate && parts[k]) ++privateCount;
    // All six private components or none: a text with <D> alone beside the public part is refused,
    // not taken as a public key.
    if (privateCount != 0 && privateCount != 6)
        Refuse("RSA key text: a private key needs all of <P>, <Q>, <DP>, <DQ>, <InverseQ> and <D>");
    bool isPrivate = privateCount == 6;

    // The builder holds only pointers to the numbers until OSSL_PARAM_BLD_to_param has copied
    // them, so they must live until then. Growth of the vector moves the owners, not the BIGNUMs
    // themselves.
    std::vector<Bn> numbers;
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(),
                                                                        OSSL_PARAM_BLD_free);
    if (!bld) Fail("RSA: out of memory");
    for (std::size_t k = 0; k < kComponents.size(); ++k) {
        if (!parts[k]) continue;
        numbers.push_back(ToBn(*parts[k]));
        OPENSSL_cleanse(parts[k]->data(), parts[k]->size());
        if (!OSSL_PARAM_BLD_push_BN(bld.get(), kComponents[k].param, numbers.back().get()))
            Fail("RSA: out of memory");
    }
    // The modulus is numbers[0] because its presence was checked above and it heads the table.
    // Bits are counted from the highest one set, so leading zero bytes do not add to the size.
    int bits = BN_num_bits(numbers[0].get());
    if (bits < kMinKeySize || bits > kMaxKeySize)
        Refuse("RSA key text: a modulus of " + std::to_string(bits) + " bits is outside 512 to 16384");
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(bld.get()),
                                                                   OSSL_PARAM_free);
    Ctx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* made = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &made, isPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) <= 0)
        Refuse("RSA key text: the components make no RSA key");
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(made, EVP_PKEY_free);
    // A key whose parts do not belong together would encrypt what nobody can decrypt: the private
    // parts must match the public ones, and a public key must be one that RSA can use.
    Ctx check = ContextOf(key.get());
    if ((isPrivate ? EVP_PKEY_pairwise_check(check.get()) : EVP_PKEY_public_check(check.get())) != 1)
        Refuse(isPrivate ? "RSA key text: the private components do not match the public key"
                         : "RSA key text: the public key is not usable");
    // Leaves the thread's error queue empty on success too, as Refuse and Fail do on failure.
    ERR_clear_error();
    // The old key is freed here, after the last step that can refuse the text; hasPrivate_ must
    // change with it, since other methods read it on its own.
    key_ = std::move(key);
    hasPrivate_ = isPrivate;
}

std::size_t RSAProvider::MaxPlainSize(bool fOAEP) {
    // With a 2048-bit key k is 256, which leaves 214 bytes for OAEP and 245 for PKCS #1 v1.5.
    // Asking for the size makes the key pair when there is none yet.
    auto k = static_cast<std::size_t>(EVP_PKEY_get_size(Key()));
    // OAEP spends two SHA-1 digests and two bytes, PKCS #1 v1.5 eleven bytes.
    std::size_t overhead = fOAEP ? 2 * 20 + 2 : 11;
    return k > overhead ? k - overhead : 0;
}

std::vector<std::uint8_t> RSAProvider::Encrypt(std::span<const std::uint8_t> data, bool fOAEP) {
    // Tested ahead of OpenSSL so that the message can give both sizes. Empty data passes, and a
    // public key is enough.
    if (data.size() > MaxPlainSize(fOAEP))
        Refuse("RSA: " + std::to_string(data.size()) +
               " bytes are too long for one block of this key (at most " +
               std::to_string(MaxPlainSize(fOAEP)) + ")");
    return Apply(Key(), data, fOAEP, &EVP_PKEY_encrypt_init, &EVP_PKEY_encrypt, "RSA: encryption failed");
}

std::vector<std::uint8_t> RSAProvider::Decrypt(std::span<const std::uint8_t> data, bool fOAEP) {
    EVP_PKEY* key = Key();
    // A fresh provider has just made its pair and passes; one loaded with a public key is refused.
    if (!hasPrivate_) Refuse("RSA: decryption needs the private key");
    return Apply(key, data, fOAEP, &EVP_PKEY_decrypt_init, &EVP_PKEY_decrypt, "RSA: decryption failed");
}

}  // namespace jex
