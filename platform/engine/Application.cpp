#include "platform/engine/Application.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
struct AppState {
    std::string persistent;
    std::string package;
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::atomic<bool> quit{false};
    int width = 1280, height = 720;
};
AppState& S() {
    static AppState s;
    return s;
}
const bool g_reset = RegisterStaticReset([] {
    S().reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    S().quit = false;
    S().width = 1280;
    S().height = 720;
});

std::string Trimmed(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}
}  // namespace

const std::string& Application::persistentDataPath() {
    return S().persistent;
}
const std::string& Application::dataPath() {
    return S().package;
}
std::string Application::streamingAssetsPath() {
    return "jar:file://" + S().package + "!/assets";
}

void Application::SetFolders(std::string persistent, std::string package) {
    S().persistent = Trimmed(std::move(persistent));
    S().package = Trimmed(std::move(package));
}

NetworkReachability Application::internetReachability() {
    return S().reach;
}
void Application::SetInternetReachability(NetworkReachability r) {
    S().reach = r;
}
void Application::SetUpProcess() {
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

void Application::Quit() {
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}

void Application::Exit(int code) {
    // A quit handler that exits again only ends the process: the shutdown is under way.
    static bool exiting = false;
    if (!exiting) {
        exiting = true;
        S().quit = true;
        Engine::Shutdown();
    }
    std::fflush(nullptr);
    std::exit(code);
}

std::optional<std::string> ResolvePackagePath(const std::string& p) {
    const std::string& pkg = S().package;
    auto tryPrefix = [&](const std::string& prefix) -> std::optional<std::string> {
        if (p.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
        std::string rest = p.substr(prefix.size());
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        // A name that climbs out of the package's assets is no package path at all.
        auto joined = (std::filesystem::path(pkg + "/assets") / rest).lexically_normal();
        auto rel = joined.lexically_relative(std::filesystem::path(pkg + "/assets").lexically_normal());
        if (rel.empty() || *rel.begin() == "..") return std::nullopt;
        return pkg + "/assets/" + rest;
    };
    if (auto r = tryPrefix("jar:file://" + pkg + "!/assets")) return r;
    if (auto r = tryPrefix(pkg + "!assets")) return r;
    return std::nullopt;
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}

}  // namespace engine
