// jexpack: builds asset bundles, the bundle manifest, the encrypted script bundle and its key data,
// the configuration, and the signed patch archives with their key pair.
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/jexpack/Commands.h"
#include "tools/jexpack/Config.h"
#include "tools/jexpack/Regions.h"
#include "tools/jexpack/SafeTree.h"
#include "tools/jexpack/Signing.h"

namespace {

// Goes to stdout when help is asked for and to stderr after a usage error. The option names here
// are repeated by hand in the sets that Run passes to Options, so a new option has to be added in
// both places.
constexpr const char* kUsage =
    "usage: jexpack bundle --out FILE.u3d (--desc DESC.json | --dir DIR [--name NAME])\n"
    "       jexpack manifest --out android --desc DESC.json [--desc DESC.json ...]\n"
    "       jexpack scripts --src DIR --out lua.u3d --des-out DES.json [--key-file KEY.json]\n"
    "       jexpack keygen --out KEY.json\n"
    "       jexpack regions --map MAP.txt --out REGIONS.json\n"
    "       jexpack config --desc DESC.json --out CONFIG.json [--remote-out DOCUMENT.json]\n"
    "       jexpack proto --src DIR --out SCHEMA.bytes\n"
    "       jexpack signkey --out PRIVATE.pem --pub-out PUBLIC.txt\n"
    "       jexpack sign --key PRIVATE.pem --in FILE --out FILE.sig\n"
    "       jexpack patch --kind res|data --src DIR --key PRIVATE.pem --out DOMAIN_DIR [--version V]\n"
    "                     [--version-out FILE]\n"
    "Options take their value as --name value or --name=value.\n";

// Thrown for a command line that cannot be carried out as typed. It does not derive from
// std::exception, so main needs its own handler for it, which prints why, then the usage, and
// exits with 2.
struct UsageError {
    std::string why;
};
// Carries nothing: its type alone takes control from Options or Run straight to main, which prints
// the usage and exits with 0.
struct HelpAsked {};

// "--option value" or "--option=value" pairs; every option must be one the command knows, and is
// allowed once unless it is repeatable.
using OptionValues = std::map<std::string, std::vector<std::string>>;
// Reading starts at argv[2], since argv[0] is the program and argv[1] the command. An option that
// was not given has no entry in the result, and an entry holds at least one value, none of them
// empty; Required and Optional call front() on the strength of that.
OptionValues Options(int argc, char** argv, const std::set<std::string>& known,
                     const std::set<std::string>& repeatable = {}) {
    OptionValues out;
    for (int i = 2; i < argc; ++i) {
        std::string opt = argv[i];
        std::optional<std::string> value;
        // Only the first '=' splits, so "--out=a=b" is option "--out" with value "a=b". A token
        // without the leading "--" is left whole.
        if (std::size_t eq = opt.find('='); opt.starts_with("--") && eq != std::string::npos) {
            value = opt.substr(eq + 1);
            opt.resize(eq);
        }
        // Help counts only where an option is expected: in "--out --help" the second word is the
        // value of --out. "--help=x" goes on to the next check and is an unknown option.
        if ((opt == "--help" || opt == "-h") && !value) throw HelpAsked{};
        if (!known.count(opt)) throw UsageError{"unknown option " + opt};
        if (!value) {
            // The next argument is taken whatever it looks like: "--out --desc x" gives --out the
            // value "--desc", and then "x" is refused as an unknown option.
            if (i + 1 >= argc) throw UsageError{opt + " needs a value"};
            value = argv[++i];
        }
        // Catches "--out=" as well as an empty argument from the shell.
        if (value->empty()) throw UsageError{opt + " needs a value"};
        auto& values = out[opt];
        if (!values.empty() && !repeatable.count(opt)) throw UsageError{opt + " given twice"};
        values.push_back(*value);
    }
    return out;
}

// One file given for two outputs would be written twice, the second write over the first.
void RefuseSharedOutputs(const OptionValues& o, const std::vector<std::string>& outputs) {
    // Options that were not given are left out, so an absent optional output clashes with nothing.
    // Only the first value of each option is compared.
    std::vector<std::pair<std::string, std::string>> given;
    for (const auto& opt : outputs)
        if (auto it = o.find(opt); it != o.end()) given.emplace_back(opt, it->second.front());
    // Starting j after i compares each pair once and no option with itself: three options make
    // three comparisons.
    for (std::size_t i = 0; i < given.size(); ++i)
        for (std::size_t j = i + 1; j < given.size(); ++j)
            if (jexpack::SameFile(given[i].second, given[j].second))
                throw UsageError{given[i].first + " " + given[i].second + " and " + given[j].first + " " +
                                 given[j].second + " are one file; give each output its own"};
}

// Gives the first value; for a repeatable option the caller reads the whole list from the map
// instead.
std::string Required(const OptionValues& o, const std::string& opt) {
    auto it = o.find(opt);
    if (it == o.end()) throw UsageError{opt + " is required"};
    return it->second.front();
}

// An empty optional means the option was not given, never that it was given empty, because Options
// refuses empty values.
std::optional<std::string> Optional(const OptionValues& o, const std::string& opt) {
    auto it = o.find(opt);
    if (it == o.end()) return std::nullopt;
    return it->second.front();
}

// Warnings go to stderr, which leaves stdout to the single result line that main prints. The
// commands that can warn receive this function as a callback.
void Warn(const std::string& w) {
    std::fprintf(stderr, "jexpack: warning: %s\n", w.c_str());
}

// Each branch parses with the options of its own command, checks how they combine, and returns the
// text of the command's result. The checks run before the command is called, so a usage error
// found here leaves no output behind.
std::string Run(int argc, char** argv) {
    if (argc < 2) throw UsageError{"no command"};
    std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h") throw HelpAsked{};
    if (cmd == "bundle") {
        auto o = Options(argc, argv, {"--out", "--desc", "--dir", "--name"});
        jexpack::BundleOptions b{Required(o, "--out"), Optional(o, "--desc"), Optional(o, "--dir"),
                                 Optional(o, "--name")};
        // Equal has_value results mean both or neither were given, so one comparison refuses the
        // two cases.
        if (b.desc.has_value() == b.dir.has_value()) throw UsageError{"give either --desc or --dir"};
        if (b.name && !b.dir) throw UsageError{"--name goes with --dir"};
        return jexpack::RunBundle(b);
    }
    if (cmd == "manifest") {
        auto o = Options(argc, argv, {"--out", "--desc"}, {"--desc"});
        std::string out = Required(o, "--out");
        // Called only for its check. Without it, o["--desc"] below would insert an empty list for
        // a missing option and pass that on.
        Required(o, "--desc");
        return jexpack::RunManifest({out, o["--desc"], Warn});
    }
    if (cmd == "scripts") {
        auto o = Options(argc, argv, {"--src", "--out", "--des-out", "--key-file"});
        RefuseSharedOutputs(o, {"--out", "--des-out"});
        return jexpack::RunScripts({Required(o, "--src"), Required(o, "--out"), Required(o, "--des-out"),
                                    Optional(o, "--key-file"), Warn});
    }
    if (cmd == "keygen") {
        auto o = Options(argc, argv, {"--out"});
        return jexpack::RunKeygen(Required(o, "--out"));
    }
    if (cmd == "regions") {
        auto o = Options(argc, argv, {"--map", "--out"});
        return jexpack::RunRegions(Required(o, "--map"), Required(o, "--out"));
    }
    if (cmd == "config") {
        auto o = Options(argc, argv, {"--desc", "--out", "--remote-out"});
        RefuseSharedOutputs(o, {"--out", "--remote-out"});
        return jexpack::RunConfig({Required(o, "--desc"), Required(o, "--out"), Optional(o, "--remote-out")});
    }
    if (cmd == "proto") {
        auto o = Options(argc, argv, {"--src", "--out"});
        return jexpack::RunProto(Required(o, "--src"), Required(o, "--out"));
    }
    if (cmd == "signkey") {
        auto o = Options(argc, argv, {"--out", "--pub-out"});
        RefuseSharedOutputs(o, {"--out", "--pub-out"});
        return jexpack::RunSignkey(Required(o, "--out"), Required(o, "--pub-out"));
    }
    if (cmd == "sign") {
        auto o = Options(argc, argv, {"--key", "--in", "--out"});
        // The key and the input are compared too, so that the signature is not written over either
        // of them.
        RefuseSharedOutputs(o, {"--key", "--in", "--out"});
        return jexpack::RunSign(Required(o, "--key"), Required(o, "--in"), Required(o, "--out"));
    }
    if (cmd == "patch") {
        auto o = Options(argc, argv, {"--kind", "--src", "--key", "--out", "--version", "--version-out"});
        // The values fill PatchOptions by position: kind, src, key, out, version, versionOut.
        // Neighbouring fields have the same type, so a swapped pair would still compile.
        return jexpack::RunPatch({Required(o, "--kind"), Required(o, "--src"), Required(o, "--key"),
                                  Required(o, "--out"), Optional(o, "--version"),
                                  Optional(o, "--version-out")});
    }
    throw UsageError{"unknown command " + cmd};
}

}  // namespace

// Exit codes for scripts: 0 for a finished command or for help, 2 for a wrong command line, 1 for
// a command that failed while working.
int main(int argc, char** argv) {
    try {
        std::string done = Run(argc, argv);
        std::printf("jexpack: %s\n", done.c_str());
        return 0;
    } catch (const HelpAsked&) {
        std::fputs(kUsage, stdout);
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "jexpack: %s\n%s", e.why.c_str(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jexpack: %s\n", e.what());
        return 1;
    }
}
