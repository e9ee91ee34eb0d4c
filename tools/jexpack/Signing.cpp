/*
 * Makes Ed25519 key pairs, signs files and builds signed patch archives. A signature covers a
 * file's digest, not its bytes: RunSign takes the digest from a file on disk, RunPatch from the
 * archive it holds in memory. Both load the key through ReadPrivateKey and sign through Sign, and
 * results are stored with WriteOutput as separate files.
 */
#include "tools/jexpack/Signing.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/Base64.h"
#include "startup/PatchArchive.h"
#include "startup/PatchSignature.h"
#include "tools/jexpack/Commands.h"
#include "tools/jexpack/SafeTree.h"

namespace jexpack {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;
// Read and write for the owner alone; WriteOutput's default of 0644 would let other users read the
// private key.
constexpr unsigned kSecretMode = 0600;

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Loads a PEM private key and accepts Ed25519 only. The BIO reads straight from pem without a
// copy, so pem must stay intact until parsing is over. It is wiped before either check can throw.
KeyPtr ReadPrivateKey(const std::string& path) {
    auto pem = ReadWholeFile(path);
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    // A plain memset on a buffer that is not read again could be optimised away; this call is not.
    OPENSSL_cleanse(pem.data(), pem.size());
    if (!key) throw ToolError(path + ": not a PEM private key");
    if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) throw ToolError(path + ": not an Ed25519 key");
    return key;
}

// Returns the raw signature. len goes in as the buffer's size and comes back as the bytes written,
// so a signature of another length counts as a failure too.
std::vector<std::uint8_t> Sign(EVP_PKEY* key, const jex::PatchSignature::Digest& digest) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::vector<std::uint8_t> sig(jex::PatchSignature::kSignatureBytes);
    std::size_t len = sig.size();
    // Ed25519 signs its message in one piece and hashes it itself: the message is the file's digest.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), sig.data(), &len, digest.data(), digest.size()) != 1 || len != sig.size())
        throw ToolError("signing failed");
    return sig;
}

// SHA-256 of bytes in memory; SHA256 writes 32 bytes, which the Digest type must have room for.
jex::PatchSignature::Digest Digest(std::span<const std::uint8_t> bytes) {
    jex::PatchSignature::Digest md{};
    SHA256(bytes.data(), bytes.size(), md.data());
    return md;
}

// Each byte gives two digits, so an odd count overshoots by one and the final substr cuts it:
// bytes 0a ff with digits 3 build "0aff" and return "0af". Short input gives fewer digits than
// asked.
std::string Hex(std::span<const std::uint8_t> bytes, std::size_t digits) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (auto b : bytes) {
        if (s.size() >= digits) break;
        s += hex[b >> 4];
        s += hex[b & 15];
    }
    return s.substr(0, digits);
}

}  // namespace

std::string RunSignkey(const std::string& privateOut, const std::string& publicOut) {
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    if (!key) throw ToolError("cannot make an Ed25519 key");
    BioPtr bio(BIO_new(BIO_s_mem()), BIO_free);
    // No cipher is passed, so the PEM text is unencrypted and the file's mode is what protects it.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw ToolError("cannot write the private key as PEM");
    char* data = nullptr;
    // data points into the BIO's own buffer, so the bytes are copied out before use.
    long n = BIO_get_mem_data(bio.get(), &data);
    std::vector<std::uint8_t> pem(data, data + n);
    // A raw Ed25519 public key is 32 bytes; it is stored as bare Base64 text without a PEM frame.
    std::vector<std::uint8_t> pub(32);
    std::size_t publen = pub.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), pub.data(), &publen) != 1 || publen != pub.size())
        throw ToolError("cannot read the public key");
    std::string pubText = engine::Base64Encode(pub) + "\n";
    // The private key goes first: if this write fails, no public key is left without its partner.
    WriteOutput(privateOut, pem, kSecretMode);
    OPENSSL_cleanse(pem.data(), pem.size());
    WriteOutput(publicOut, Bytes(pubText));
    return "wrote the private key to " + privateOut + " (keep it secret) and the public key to " + publicOut;
}

std::string RunSign(const std::string& keyFile, const std::string& in, const std::string& out) {
    KeyPtr key = ReadPrivateKey(keyFile);
    auto sig = Sign(key.get(), jex::PatchSignature::FileDigest(in));
    WriteOutput(out, sig);
    return "wrote " + out + ": the signature of " + in;
}

std::string RunPatch(const PatchOptions& o) {
    if (o.kind != "res" && o.kind != "data") throw ToolError("--kind is res or data");
    // Only "res" and "data" get past the check above, so anything but "res" is data here.
    const auto kind = o.kind == "res" ? jex::PatchKind::Resource : jex::PatchKind::Data;
    // Read before the tree, so an unusable key stops the run before any packing.
    KeyPtr key = ReadPrivateKey(o.key);
    // ReadTree returns the files sorted by path, so the archive's entry order does not depend on
    // the file system.
    auto files = ReadTree(o.src, [](std::string_view) { return true; });
    if (files.empty()) throw ToolError(o.src + ": no files to patch with");
    engine::ZipWriter zip;
    for (auto& f : files) {
        try {
            // Only the bytes are moved out; f.path is still needed for the message below and the
            // total for files.size().
            zip.Add(f.path, std::move(f.bytes));
        } catch (const std::invalid_argument& e) {
            throw ToolError(o.src + "/" + f.path + ": " + e.what());
        }
    }
    auto archive = zip.Finish();
    // Used twice: for the default version and as the message that is signed.
    auto digest = Digest(archive);

    std::string version;
    if (o.version) {
        version = *o.version;
        // The version becomes part of a file name, so separators and unsafe names are refused.
        if (version.empty() || version == "0" || version.find_first_of("/\\|") != std::string::npos ||
            !engine::IsSafeEntryName(version))
            throw ToolError("--version " + version +
                            ": not a version that names a file (no \"0\", \"/\", \"|\")");
    } else {
        // Twelve digits are the first 6 bytes of the digest, so the same archive gets the same
        // version again.
        version = Hex(digest, 12);
        // Adds the size in KiB, rounded up: 2500 bytes give (2500 + 1023) / 1024 = 3, hence "_3".
        // A version given by the user is left without this suffix.
        if (kind == jex::PatchKind::Resource) version += "_" + std::to_string((archive.size() + 1023) / 1024);
    }
    const auto where = std::filesystem::path(o.out) / jex::PatchArchive::RemotePath(kind, version);
    WriteOutput(where.string(), archive);
    WriteOutput(where.string() + ".sig", Sign(key.get(), digest));
    // Written last, so the version is announced only once the archive and its signature are in
    // place. The temporary string lives until the call returns, which keeps the span valid.
    if (o.versionOut) WriteOutput(*o.versionOut, Bytes(version + "\n"));
    return "wrote " + where.string() + " (" + std::to_string(files.size()) + " files, " +
           std::to_string(archive.size()) + " bytes, version " + version + ") and its signature";
}

}  // namespace jexpack
