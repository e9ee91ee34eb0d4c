// jexhost: the headless player. Runs the system's frame loop against a package folder and a
// persistent data folder, writing the engine log and the on-screen log to stderr.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/jexhost/Options.h"
#include "app/jexhost/Player.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "script/BindCustom.h"

namespace {
namespace fs = std::filesystem;

// The part of a folder path that exists but is no folder, or empty: "a/b.txt" of "a/b.txt/c".
fs::path FileInTheWay(const fs::path& folder) {
    std::error_code ec;
    // Climbs from the full path towards the root, and the nearest part that exists decides: a
    // directory means nothing is in the way. A failed lookup counts as not existing, so the climb
    // goes on.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        if (fs::exists(p, ec)) return fs::is_directory(p, ec) ? fs::path() : p;
        // The root is its own parent, so the loop would never end there. A relative path ends with
        // an empty parent instead.
        if (p == p.parent_path()) break;
    }
    return {};
}

int UsageError(const std::string& why) {
    std::cerr << "jexhost: " << why << "\n" << jexhost::kUsage << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    engine::Application::SetUpProcess();
    jex::BindCustom::RegisterComponentTypes();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = jexhost::ParseOptions(args, error);
    if (!opts) return UsageError(error);
    if (opts->help) {
        std::cout << jexhost::kUsage << "\n";
        return 0;
    }
    for (auto [option, folder] : {std::pair{"--package", &opts->package}, std::pair{"--data", &opts->data}}) {
        fs::path inTheWay = FileInTheWay(*folder);
        if (inTheWay.empty()) continue;
        return UsageError(std::string(option) + " names a folder, but '" + inTheWay.string() +
                          "' is a file, not a folder");
    }
    std::error_code ec;
    // The package folder must already exist, while the data folder is created below. An existing
    // data folder is no error.
    if (!fs::is_directory(opts->package, ec))
        return UsageError("the package folder '" + opts->package + "' does not exist");
    fs::create_directories(opts->data, ec);
    if (ec) {
        std::cerr << "jexhost: cannot create the data folder '" << opts->data << "': " << ec.message()
                  << "\n";
        return 2;
    }
    // Run gets absolute paths. The "." and ".." parts are folded by text alone, without looking at
    // links: "/w/a/../b" becomes "/w/b".
    opts->package = fs::absolute(opts->package).lexically_normal().string();
    opts->data = fs::absolute(opts->data).lexically_normal().string();

    // Both listeners are set before Run, so that its first messages already reach stderr.
    engine::Log::AddSink([](const engine::LogEntry& e) {
        std::string line = std::string("[") + engine::LogTypeName(e.type) + "] " + e.message;
        if (!e.context.empty()) line += " (" + e.context + ")";
        std::fprintf(stderr, "%s\n", line.c_str());
    });

    jex::JexDebug::SetLineListener(
        [](const std::string& line) { std::fprintf(stderr, "[screen] %s\n", line.c_str()); });

    auto r = jexhost::Run(*opts);
    std::string how = r.quit ? ", the application quit" : "";
    // SIGINT and SIGTERM are the two signals the player catches, so anything but the first is the
    // second. A quit and a signal can both be named.
    if (r.signal) how += std::string(", ended by ") + (r.signal == SIGINT ? "SIGINT" : "SIGTERM");
    std::fprintf(stderr, "jexhost: ran %ld frames, %.3f s of game time in %.3f s%s\n", r.frames,
                 r.gameSeconds, r.realSeconds, how.c_str());
    if (r.failure) {
        // The last line, where a reader of the run looks first.
        std::fprintf(stderr, "jexhost: the game did not start. %s\n", r.failure->c_str());
        return 1;
    }
    // A frame or time limit, a quit and a signal all end with 0, as long as no start failure was
    // found.
    return 0;
}
