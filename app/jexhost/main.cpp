// jexhost: the headless player. Runs the system's frame loop against a package folder and a
// persistent data folder, writing the engine log and the on-screen log to stderr.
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

int main(int argc, char** argv) {
    engine::Application::SetUpProcess();
    jex::BindCustom::RegisterComponentTypes();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = jexhost::ParseOptions(args, error);
    if (!opts) {
        std::cerr << "jexhost: " << error << "\n" << jexhost::kUsage << "\n";
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(opts->package, ec)) {
        std::cerr << "jexhost: the package folder '" << opts->package << "' does not exist\n"
                  << jexhost::kUsage << "\n";
        return 2;
    }
    std::filesystem::create_directories(opts->data, ec);
    if (ec) {
        std::cerr << "jexhost: cannot create the data folder '" << opts->data << "': " << ec.message()
                  << "\n";
        return 2;
    }
    opts->package = std::filesystem::absolute(opts->package).lexically_normal().string();
    opts->data = std::filesystem::absolute(opts->data).lexically_normal().string();

    engine::Log::AddSink([](const engine::LogEntry& e) {
        std::string line = std::string("[") + engine::LogTypeName(e.type) + "] " + e.message;
        if (!e.context.empty()) line += " (" + e.context + ")";
        std::fprintf(stderr, "%s\n", line.c_str());
    });

    jex::JexDebug::SetLineListener(
        [](const std::string& line) { std::fprintf(stderr, "[screen] %s\n", line.c_str()); });

    auto r = jexhost::Run(*opts);
    std::fprintf(stderr, "jexhost: ran %ld frames, %.3f s of game time in %.3f s%s\n", r.frames,
                 r.gameSeconds, r.realSeconds, r.quit ? ", the application quit" : "");
    return 0;
}
