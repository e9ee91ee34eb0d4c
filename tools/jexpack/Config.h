#pragma once
// jexpack config: the packaged configuration "config" and, when asked for, a remote configuration
// document, from one small description:
//
//   {"platform": "taptap", "assetDomain": "http://127.0.0.1:8080/cdn", "subVersion": "", "resVersion": "",
//    "patchPublicKeyFile": "patch.pub", "patchMaxBytes": 2147483648,
//    "remote": {"domain": "127.0.0.1", "port": 11101, "taptap": {"update": "1", "1705": "3|12_20480"}}}
//
// Every member is optional but "assetDomain"; "patchPublicKey" gives the key's Base64 text itself,
// "patchPublicKeyFile" names a file holding it (below the description's folder). "remote" is the
// document as the content server will serve it; it is checked as the player reads it, for this
// build's version code and the description's platform tag, so a refused one never ships.
#include <optional>
#include <string>

namespace jexpack {

struct ConfigOptions {
    std::string desc;
    std::string out;                       // the packaged configuration (<package>/resources/config.json)
    std::optional<std::string> remoteOut;  // the remote document, with "remote"
};

// Returns the line to print; throws ToolError naming what is wrong.
std::string RunConfig(const ConfigOptions& o);

}  // namespace jexpack
