// RSAHelper with keys in the XML key form: pairs it makes, keys and cipher texts made elsewhere, and the
// refusals scripts see. Small keys keep the key generation short.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/RSAHelper.h"

using namespace jex;

namespace {

// A 1024-bit test pair made with the openssl tool and written out in the XML key form, with two
// cipher texts of kPlain that the tool made from it (pkeyutl, OAEP with SHA-1 and PKCS #1 v1.5).
const char* kForeignPair =
    "<RSAKeyValue><Modulus>rrfo8uEGKkXM2JStx5o/n4SyD4HDnx8V2cjbCcWzyH65duKUX63G2Psjts586l1mS/"
    "GyL4RJG5OR0fehasVVlHH5"
    "z39SnjRP/VeFNR4aMcEx0/vtP9ZplkjxPihvHPxv5s+emSZpA9xzrvwLRRvSSPshLQauem4whTWarIjEQo8=</"
    "Modulus><Exponent>AQAB<"
    "/Exponent><P>1SwZ2AZIoyEmugoaSEbOXez9YIePFprMZeNG96MyMUsbIbVY7zLW60NZN/J6hs+daq0jvTo4hi5CFXkmu5JTFQ==</"
    "P><Q>0dI"
    "LndLLby763GImgQgVOiDd+ZugtJyjbxznjh++8qyn//0KlF8kaydmXPhvWbMz97J/NztiI+B8ROO3HK24Ew==</Q><DP>ZwhVxW/"
    "kE9SmHy1a3q"
    "w6enNdVBaxNj/Do0titbaPP/wJNRWt0o9ECZoXuU7doeMfNrxQldlaEKCzGCXibq6esQ==</"
    "DP><DQ>Uy7QyCsP1+5qKgEHftQzhi4Nkq2uUqxe5"
    "ugwrNnNG+xzVjt9fEET8R9Xp7gefRNcoPC1GrKCP/L5kV4t9EKy3Q==</DQ><InverseQ>JV4qvtjX0qY8vGj+se+goteyVoA3/"
    "pm1a8HY26brD"
    "lmBLUGKJxl4lFMWbHwNaN9rfK7ylb0YFoMyiTG9U81coQ==</"
    "InverseQ><D>FNTsu3jFCWlFIVWo2rGzgEuMB3lLX7+PFWZzZ1jhNLiXWGtvkXD"
    "g0qIvAe7gyfjU550rx6qYJOeVbVl/"
    "L4HT0CrPktiKW0Pug78kQI2TqAATv+Naeks7cYZFab3VlWy79lUYYtTFmsiQbCr5mqcZtILMILBHg7aY6G"
    "LfnbNCMHE=</D></RSAKeyValue>";
const char* kForeignOaep =
    "Ed5mEgK5PhoylhcezwFWiZqJsMp+owzNvuei7GIQ2uMcQ6NR+TN53MfwT+hTy/"
    "4itQfOHXEp+xQTFiORmUAlUecHCN8kdXPKDZF1bUHA6goLUDST"
    "nuC9iaWUs7QA8L3mWhBeipt/yBfUdQ6pj0hdm/uU24SOSxh+ougxBiGo0a8=";
const char* kForeignPkcs1 =
    "WmXk89JZ/"
    "obcxiQOA8tkWNcHgWAqxS9rjU+C3G2gQ1axyLDt3b6FEltBfoJ4zTMTdn5V6l26Te6Yr1+ng37iCcBD0PceUpMNwTiTDwxawUG80Fkf"
    "LWzgkTtM51v7L1pCLDmMm+QhB7+223vkpLuqp0uSbylvisZWfEL9tnaR0Mk=";
const std::string kPlain = "h\xc3\xa9llo, \xe4\xb8\x96\xe7\x95\x8c";  // "héllo, 世界"

// The text of one element of XML key text, "" when it is not there.
std::string Element(const std::string& xml, const std::string& name) {
    auto start = xml.find("<" + name + ">");
    if (start == std::string::npos) return "";
    start += name.size() + 2;
    return xml.substr(start, xml.find("</" + name + ">", start) - start);
}

// The public key of kForeignPair.
std::string ForeignPublic() {
    std::string xml = kForeignPair;
    return xml.substr(0, xml.find("<P>")) + "</RSAKeyValue>";
}

template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(RSAHelper, ARoundTripGivesTheTextBackWithEitherPadding) {
    auto pair = RSAHelper::Create(1024);
    for (bool oaep : {true, false}) {
        SCOPED_TRACE(oaep ? "OAEP" : "PKCS #1 v1.5");
        for (const std::string& text : {std::string(), kPlain, std::string(oaep ? 86 : 117, 'x')}) {
            std::string sealed = pair->Encrypt(text, oaep);
            EXPECT_EQ(sealed.size(), 172u);  // one 128-byte block in Base64
            EXPECT_EQ(pair->Decrypt(sealed, oaep), text);
        }
        // Padding is random: the same text never seals the same way twice.
        EXPECT_NE(pair->Encrypt(kPlain, oaep), pair->Encrypt(kPlain, oaep));
    }
}

TEST(RSAHelper, KeysTravelAsXmlKeyText) {
    auto pair = RSAHelper::Create(1024);
    std::string pub = pair->GetPublicKey(), priv = pair->GetPrivateKey();
    EXPECT_TRUE(pub.starts_with("<RSAKeyValue><Modulus>")) << pub.substr(0, 30);
    EXPECT_EQ(Element(pub, "Exponent"), "AQAB");
    EXPECT_EQ(Element(pub, "Modulus").size(), 172u);
    EXPECT_EQ(Element(pub, "D"), "");
    EXPECT_EQ(Element(priv, "Modulus"), Element(pub, "Modulus"));
    // The lengths other readers of the form expect: half the modulus for the CRT values, D in full.
    for (const char* half : {"P", "Q", "DP", "DQ", "InverseQ"})
        EXPECT_EQ(Element(priv, half).size(), 88u) << half;
    EXPECT_EQ(Element(priv, "D").size(), 172u);
    // The same key text comes back from a helper loaded with it.
    RSAHelper copy(1024);
    copy.SetPublicKey(priv);
    EXPECT_EQ(copy.GetPrivateKey(), priv);
    EXPECT_EQ(copy.GetPublicKey(), pub);

    // A public key seals for the pair; the pair opens it, and the one-call forms do the same.
    std::string sealed = RSAHelper::EncryptToBase64(pub, kPlain, true);
    EXPECT_EQ(pair->Decrypt(sealed, true), kPlain);
    EXPECT_EQ(RSAHelper::DecryptToBase64(priv, RSAHelper::EncryptToBase64(pub, kPlain, false), false),
              kPlain);
}

TEST(RSAHelper, KeysAndCipherTextsOfOtherProgramsAreRead) {
    RSAHelper helper(2048);
    helper.SetPrivateKey(kForeignPair);
    EXPECT_EQ(helper.provider()->KeySize(), 1024);
    EXPECT_EQ(helper.Decrypt(kForeignOaep, true), kPlain);
    EXPECT_EQ(helper.Decrypt(kForeignPkcs1, false), kPlain);
    EXPECT_EQ(helper.GetPrivateKey(), kForeignPair);
    // Whitespace between the elements and an XML declaration are no obstacle.
    std::string spaced = std::string("<?xml version=\"1.0\"?>\n") + kForeignPair;
    for (auto at = spaced.find("><"); at != std::string::npos; at = spaced.find("><", at + 4))
        spaced.insert(at + 1, "\n  ");
    EXPECT_EQ(RSAHelper::DecryptToBase64(spaced, kForeignOaep, true), kPlain);
    EXPECT_EQ(RSAHelper::DecryptToBase64(kForeignPair,
                                         RSAHelper::EncryptToBase64(ForeignPublic(), "ok", true), true),
              "ok");
}

TEST(RSAHelper, AHelperWithAPublicKeyOnlyDecryptsNothing) {
    RSAHelper helper;
    helper.SetPublicKey(ForeignPublic());
    EXPECT_EQ(helper.Decrypt(kForeignOaep, true), "");
    EXPECT_EQ(helper.Decrypt("not Base64 at all", false), "");  // not even tried
    EXPECT_NE(ErrorOf([&] { helper.GetPrivateKey(); }).find("no private components"), std::string::npos);
    // Loading a pair afterwards makes it whole again.
    helper.SetPrivateKey(kForeignPair);
    EXPECT_EQ(helper.Decrypt(kForeignOaep, true), kPlain);
}

TEST(RSAHelper, RefusalsReachTheCallerAndNameNoKeyOrText) {
    std::string priv = kForeignPair;
    std::string pub = ForeignPublic();
    std::string modulus = Element(priv, "Modulus");
    auto without = [&](const std::string& name) {
        std::string s = priv;
        auto a = s.find("<" + name + ">"), b = s.find("</" + name + ">") + name.size() + 3;
        return s.erase(a, b - a);
    };
    std::string otherD = priv;
    otherD.replace(otherD.find("<D>") + 3, 4, "AAAA");
    std::string badBase64 = pub;
    badBase64.replace(badBase64.find("<Modulus>") + 9, 1, "*");
    struct Case {
        const char* what;
        std::string key;
        const char* error;
    };
    const Case keys[] = {
        {"no XML", "-----BEGIN PUBLIC KEY-----", "no RSAKeyValue element"},
        {"no exponent", without("Exponent"), "<Modulus> and <Exponent> are required"},
        {"part of a private key", without("InverseQ"), "needs all of"},
        {"bad Base64", badBase64, "<Modulus> is not valid Base64"},
        {"twice", pub.substr(0, pub.size() - 14) + "<Exponent>AQAB</Exponent></RSAKeyValue>", "given twice"},
        {"unknown element", "<RSAKeyValue><Secret>AQAB</Secret></RSAKeyValue>", "unknown element <Secret>"},
        {"text after", pub + "x", "text after"},
        {"unclosed", pub.substr(0, pub.find("</Modulus>")), "<Modulus> has no end"},
        {"mismatched parts", otherD, "do not match"},
        {"tiny modulus", "<RSAKeyValue><Modulus>AQAB</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
         "outside 512 to 16384"},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(c.what);
        RSAHelper helper(1024);
        helper.SetPrivateKey(kForeignPair);
        std::string error = ErrorOf([&] { helper.SetPublicKey(c.key); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find(modulus.substr(0, 12)), std::string::npos) << error;
        // A refused key leaves the loaded one in place.
        EXPECT_EQ(helper.Decrypt(kForeignOaep, true), kPlain);
    }

    RSAHelper pair;
    pair.SetPrivateKey(kForeignPair);
    std::string secret = "s3cr3t-" + std::string(80, 'p');  // 87 bytes: one more than OAEP takes
    std::string longError = ErrorOf([&] { pair.Encrypt(secret, true); });
    EXPECT_NE(longError.find("87 bytes are too long for one block of this key (at most 86)"),
              std::string::npos)
        << longError;
    EXPECT_EQ(longError.find("s3cr3t"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { pair.Encrypt(std::string(118, 'x'), false); }).find("at most 117"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { pair.Decrypt("%%%%", true); }).find("not valid Base64"), std::string::npos);
    // A wrong padding, a damaged block and a block of another key all fail.
    std::string damaged = kForeignOaep;
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    auto other = RSAHelper::Create(1024);
    for (auto [text, oaep] : {std::pair<std::string, bool>{kForeignOaep, false},
                              {damaged, true},
                              {other->Encrypt("x", true), true},
                              {"AAAA", true}})
        EXPECT_EQ(ErrorOf([&] { pair.Decrypt(text, oaep); }), "RSA: decryption failed");
    EXPECT_NE(ErrorOf([] { RSAHelper(1000 + 4); }).find("multiple of 8"), std::string::npos);
    EXPECT_NE(ErrorOf([] { RSAHelper::Create(256); }).find("from 512 to 16384 bits, not 256"),
              std::string::npos);
}
