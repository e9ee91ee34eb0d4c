#pragma once
// jexpack signkey, sign and patch: the Ed25519 key pair of the patch road, the detached signature of
// a file (the raw 64-byte signature of the file's SHA-256 digest, which is what the player checks),
// and the signed patch archives in their place below the asset domain's folder.
#include <optional>
#include <string>

namespace jexpack {

// Writes the private key as PKCS#8 PEM (mode 0600) to privateOut and the raw public key as Base64
// text to publicOut, the form `jexpack config` takes for "patchPublicKey". The key is never printed.
std::string RunSignkey(const std::string& privateOut, const std::string& publicOut);

// Writes to out the signature with the key in keyFile of the SHA-256 digest of in.
std::string RunSign(const std::string& keyFile, const std::string& in, const std::string& out);

struct PatchOptions {
    std::string kind;  // "res" or "data"
    std::string src;   // the files of the patch, named as they land in the local platform folder
    std::string key;   // the private key
    std::string out;   // the asset domain's folder
    std::optional<std::string> version;     // default: taken from the archive's content
    std::optional<std::string> versionOut;  // a file to receive the version
};

// Packs src into out/android<version code>/<kind>_<version>.zip with its signature beside it
// (".sig"). A version taken from the content is the first 12 hex digits of the archive's digest,
// and for a resource patch "_" and the archive's size in kilobytes after them, so that a changed
// patch gets a new version and the player can announce the size before the download.
std::string RunPatch(const PatchOptions& o);

}  // namespace jexpack
