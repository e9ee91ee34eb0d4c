// jexpack: builds asset bundles, the encrypted script bundle and its key data.
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/jexpack/Commands.h"

namespace {

constexpr const char* kUsage =
    "usage: jexpack bundle --out FILE.u3d (--desc DESC.json | --dir DIR [--name NAME])\n"
    "       jexpack scripts --src DIR --out lua.u3d --des-out DES.json [--key-file KEY.json]\n"
    "       jexpack keygen --out KEY.json\n";

struct UsageError {
    std::string why;
};

// "--option value" pairs; every option is allowed once and must be one the command knows.
std::map<std::string, std::string> Options(int argc, char** argv, const std::set<std::string>& known) {
    std::map<std::string, std::string> out;
    for (int i = 2; i < argc; i += 2) {
        std::string opt = argv[i];
        if (!known.count(opt)) throw UsageError{"unknown option " + opt};
        if (i + 1 >= argc) throw UsageError{opt + " needs a value"};
        if (!out.emplace(opt, argv[i + 1]).second) throw UsageError{opt + " given twice"};
        if (out[opt].empty()) throw UsageError{opt + " needs a value"};
    }
    return out;
}

std::string Required(const std::map<std::string, std::string>& o, const std::string& opt) {
    auto it = o.find(opt);
    if (it == o.end()) throw UsageError{opt + " is required"};
    return it->second;
}

std::optional<std::string> Optional(const std::map<std::string, std::string>& o, const std::string& opt) {
    auto it = o.find(opt);
    if (it == o.end()) return std::nullopt;
    return it->second;
}

std::string Run(int argc, char** argv) {
    if (argc < 2) throw UsageError{"no command"};
    std::string cmd = argv[1];
    if (cmd == "bundle") {
        auto o = Options(argc, argv, {"--out", "--desc", "--dir", "--name"});
        jexpack::BundleOptions b{Required(o, "--out"), Optional(o, "--desc"), Optional(o, "--dir"),
                                 Optional(o, "--name")};
        if (b.desc.has_value() == b.dir.has_value()) throw UsageError{"give either --desc or --dir"};
        if (b.name && !b.dir) throw UsageError{"--name goes with --dir"};
        return jexpack::RunBundle(b);
    }
    if (cmd == "scripts") {
        auto o = Options(argc, argv, {"--src", "--out", "--des-out", "--key-file"});
        return jexpack::RunScripts({Required(o, "--src"), Required(o, "--out"), Required(o, "--des-out"),
                                    Optional(o, "--key-file")});
    }
    if (cmd == "keygen") {
        auto o = Options(argc, argv, {"--out"});
        return jexpack::RunKeygen(Required(o, "--out"));
    }
    throw UsageError{"unknown command " + cmd};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        std::string done = Run(argc, argv);
        std::printf("jexpack: %s\n", done.c_str());
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "jexpack: %s\n%s", e.why.c_str(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jexpack: %s\n", e.what());
        return 1;
    }
}
