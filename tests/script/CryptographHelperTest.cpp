// AES-CBC with PKCS7 padding, the key-less CryptString, and the packaged key data "des".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/engine/Base64.h"
#include "platform/engine/StaticReset.h"
#include "script/CryptographHelper.h"
#include "script/KeyVData.h"
#include "tests/support/TestEngine.h"

using jex::CryptographError;
using jex::CryptographHelper;
using jex::KeyVData;
using Bytes = std::vector<std::uint8_t>;

namespace {
// Reads two digits at a time. The bound i + 1 < size drops an odd last digit, so "abc" gives the
// single byte 0xab, and an empty string gives no bytes.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Byte i is seed + 7 * i, cut to eight bits: Pattern(3, 250) gives 250, 1, 8. Equal arguments give
// equal bytes, and a longer pattern begins with the shorter one of the same seed.
Bytes Pattern(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

// Only CryptographError is caught, so any other exception leaves the helper and fails the test. A
// call that throws nothing returns the marker text, which contains none of the expected messages.
std::string CryptoErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const CryptographError& e) {
        return e.what();
    }
    return "(no CryptographError)";
}

// NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt): four blocks under one key and IV.
const Bytes kNistKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kNistIv = Hex("000102030405060708090a0b0c0d0e0f");
// Exactly 64 bytes, so PKCS7 has to add a whole block of its own.
const Bytes kNistPlain =
    Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// The published vector has no padding, so it can be compared with the first 64 sealed bytes only.
const Bytes kNistCipher =
    Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
}  // namespace

TEST(CryptographHelper, MatchesTheNistVectorWithOnePaddingBlockMore) {
    Bytes sealed = CryptographHelper::Encrypt(kNistPlain, kNistKey, kNistIv);
    // 64 bytes of plaintext plus 16 of padding make 80. This is an ASSERT because the next line
    // takes 64 bytes from the front and must not run past the end.
    ASSERT_EQ(sealed.size(), kNistCipher.size() + 16);
    EXPECT_EQ(Bytes(sealed.begin(), sealed.begin() + 64), kNistCipher);
    EXPECT_EQ(CryptographHelper::Decrypt(sealed, kNistKey, kNistIv), kNistPlain);
}

TEST(CryptographHelper, RoundTripsForEveryKeyLengthAndSize) {
    for (std::size_t keyLength : {16, 24, 32}) {
        // The sizes lie on both sides of the block border (15, 16, 17) and of 1024, with the empty
        // input and one much larger one.
        for (std::size_t n : {0, 1, 15, 16, 17, 1023, 1024, 1025, 70000}) {
            Bytes key = Pattern(keyLength, 1), iv = Pattern(16, 2), plain = Pattern(n, 3);
            Bytes sealed = CryptographHelper::Encrypt(plain, key, iv);
            // Padding is 1 to 16 bytes, never 0, so the size rounds up past n: 0 and 15 give 16,
            // while 16 gives 32.
            EXPECT_EQ(sealed.size(), (n / 16 + 1) * 16) << keyLength << " " << n;
            EXPECT_EQ(CryptographHelper::Decrypt(sealed, key, iv), plain) << keyLength << " " << n;
        }
    }
    // The key length picks the cipher: the same bytes sealed under a longer key differ.
    Bytes plain = Pattern(32, 9), iv = Pattern(16, 2);
    // Both keys start with the same 16 bytes, so cutting the longer key down to 16 would make the
    // two results equal.
    EXPECT_NE(CryptographHelper::Encrypt(plain, Pattern(16, 1), iv),
              CryptographHelper::Encrypt(plain, Pattern(32, 1), iv));
}

TEST(CryptographHelper, RefusesUnusableKeysIvsAndDamagedInput) {
    Bytes key = Pattern(32, 1), iv = Pattern(16, 2);
    Bytes sealed = CryptographHelper::Encrypt(Pattern(64, 3), key, iv);  // whole blocks: one block of padding
    Bytes badPadding = sealed;
    // CBC XORs each decrypted block with the ciphertext block before it. Byte size - 17 is the
    // last byte of the block before the padding, so flipping its lowest bit flips the same bit in
    // the last plaintext byte: 0x10 becomes 0x11, more than a block can hold.
    badPadding[badPadding.size() - 17] ^= 0x01;  // turns the padding byte 16 into 17
    Bytes wrongKey = key;
    // A wrong key can by chance decrypt to valid padding. Key, IV and plaintext are fixed patterns
    // here, so the outcome is the same on each run.
    wrongKey[0] ^= 0x80;
    struct Case {
        std::string what;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"15-byte key", [&] { CryptographHelper::Decrypt(sealed, Pattern(15, 1), iv); }, "key of 15 bytes"},
        {"33-byte key", [&] { CryptographHelper::Encrypt(sealed, Pattern(33, 1), iv); }, "key of 33 bytes"},
        {"empty key", [&] { CryptographHelper::Decrypt(sealed, {}, iv); }, "key of 0 bytes"},
        {"8-byte IV", [&] { CryptographHelper::Decrypt(sealed, key, Pattern(8, 2)); }, "IV of 8 bytes"},
        {"17-byte IV", [&] { CryptographHelper::Encrypt(sealed, key, Pattern(17, 2)); }, "IV of 17 bytes"},
        {"empty input", [&] { CryptographHelper::Decrypt({}, key, iv); }, "no whole number of cipher blocks"},
        {"cut mid-block",
         [&] { CryptographHelper::Decrypt(Bytes(sealed.begin(), sealed.end() - 1), key, iv); },
         "no whole number of cipher blocks"},
        {"bad padding", [&] { CryptographHelper::Decrypt(badPadding, key, iv); }, "bad padding"},
        {"wrong key", [&] { CryptographHelper::Decrypt(sealed, wrongKey, iv); }, "bad padding"},
    };
    for (auto& c : cases) {
        std::string err = CryptoErrorOf(c.call);
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    }
}

TEST(CryptographHelper, CryptStringIsBase64WithoutPaddingAndWithDashes) {
    struct Case {
        std::string source, expected;
    } cases[] = {
        {"", ""},
        {"f", "Zg"},                       // "Zg=="
        {"fo", "Zm8"},                     // "Zm8="
        {"foo", "Zm9v"},                   // no padding to drop
        {"???", "Pz8-"},                   // "Pz8/"
        {"\xff\xff\xff", "----"},          // "////"
        {"\xc3\xa9t\xc3\xa9", "w6l0w6k"},  // UTF-8 of "été": "w6l0w6k="
    };
    for (auto& c : cases) EXPECT_EQ(CryptographHelper::CryptString(c.source), c.expected) << c.source;
}

class KeyData : public jextest::EngineTest {
  protected:
    void WriteDes(const std::string& json) {
        jextest::WriteFile(std::filesystem::path(package()) / "resources/des.json", json);
    }
};

TEST_F(KeyData, LooksAgainWhileMissingThenKeepsTheFirstLoad) {
    // A missing file gives null, not an exception, and the miss is not remembered: the load
    // further down works without a reset in between.
    EXPECT_EQ(KeyVData::Instance(), nullptr);
    EXPECT_EQ(KeyVData::Instance(), nullptr);

    KeyVData pair;
    pair.KEY = Pattern(24, 5);
    pair.IV = Pattern(16, 6);
    pair.version = "7";
    WriteDes(pair.ToJson().dump());
    const KeyVData* k = KeyVData::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->KEY, pair.KEY);
    EXPECT_EQ(k->IV, pair.IV);
    EXPECT_EQ(k->version, "7");

    // Cached: a changed file is not read again until the statics are reset.
    pair.KEY = Pattern(16, 8);
    WriteDes(pair.ToJson().dump());
    // The new key has 16 bytes where the loaded one has 24, and the same pointer must come back.
    // After the reset the test asks for the instance again and no longer uses k.
    EXPECT_EQ(KeyVData::Instance(), k);
    engine::ResetStatics();
    ASSERT_NE(KeyVData::Instance(), nullptr);
    EXPECT_EQ(KeyVData::Instance()->KEY, pair.KEY);
}

TEST_F(KeyData, RefusesMalformedKeyDataWithoutQuotingIt) {
    // Real key material of a valid length, so a message that quoted its input would show it.
    const std::string secret = engine::Base64Encode(Pattern(32, 1));
    const std::string iv = engine::Base64Encode(Pattern(16, 2));
    struct Case {
        std::string json, message;
    } cases[] = {
        {"{\"KEY\": \"" + secret + "\", \"IV\": ", "is not JSON"},
        {"[\"" + secret + "\"]", "not a JSON object"},
        {"{\"IV\": \"" + iv + "\"}", "no Base64 field \"KEY\""},
        {"{\"KEY\": \"" + secret + "\"}", "no Base64 field \"IV\""},
        {"{\"KEY\": \"" + secret + "!\", \"IV\": \"" + iv + "\"}", "\"KEY\" is not Base64"},
        {"{\"KEY\": \"" + engine::Base64Encode(Pattern(20, 1)) + "\", \"IV\": \"" + iv + "\"}",
         "KEY has 20 bytes"},
        {"{\"KEY\": \"" + secret + "\", \"IV\": \"" + secret + "\"}", "IV has 32 bytes"},
        {"{\"KEY\": \"" + secret + "\", \"IV\": \"" + iv + "\", \"version\": 3}", "version is not a string"},
    };
    // No reset between the cases: each one overwrites the file and must meet its own error, so a
    // failed load may leave nothing cached.
    for (auto& c : cases) {
        WriteDes(c.json);
        std::string err = "(no KeyVDataError)";
        try {
            KeyVData::Instance();
        } catch (const jex::KeyVDataError& e) {
            err = e.what();
        }
        EXPECT_NE(err.find(c.message), std::string::npos) << c.json << ": " << err;
        // Looking for the first eight characters also catches a message that quotes only the start
        // of the key.
        EXPECT_EQ(err.find(secret.substr(0, 8)), std::string::npos) << err;
    }
}
