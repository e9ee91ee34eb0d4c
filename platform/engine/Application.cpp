#include "platform/engine/Application.h"

#include <fmt/format.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
struct AppState {
    std::string persistent;
    std::string package;
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    int systemLanguage = Application::kSystemLanguageUnknown;
    std::atomic<bool> quit{false};
    int width = 1280, height = 720;
    int sleepTimeout = SleepTimeout::SystemSetting;
    std::vector<std::string> openedUrls;
    std::string deviceId;  // given, or read or made for the current persistent folder
    std::string deviceIdFolder;
};
AppState& S() {
    static AppState s;
    return s;
}
const bool g_reset = RegisterStaticReset([] {
    S().reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    S().systemLanguage = Application::kSystemLanguageUnknown;
    S().quit = false;
    S().width = 1280;
    S().height = 720;
    S().sleepTimeout = SleepTimeout::SystemSetting;
    S().openedUrls.clear();
    S().deviceId.clear();
    S().deviceIdFolder.clear();
});

bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string FreshDeviceId() {
    std::random_device rd;
    std::string id;
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", rd());
    return id;
}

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
int Application::systemLanguage() {
    return S().systemLanguage;
}
void Application::SetSystemLanguage(int language) {
    S().systemLanguage = language;
}
void Application::SetUpProcess() {
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

void Application::OpenURL(const std::string& url) {
    Log::Info("Application.OpenURL: " + url);
    S().openedUrls.push_back(url);
}
std::vector<std::string> Application::openedUrls() {
    return S().openedUrls;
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
int Screen::sleepTimeout() {
    return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int t) {
    S().sleepTimeout = t;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    auto& s = S();
    const std::string& folder = s.persistent;
    if (!s.deviceId.empty() && (s.deviceIdFolder.empty() || s.deviceIdFolder == folder)) return s.deviceId;
    const std::string file = folder + "/.engine/device_id";
    std::ifstream in(file);
    std::string id;
    if (in) std::getline(in, id);
    if (!IsDeviceId(id)) {
        id = FreshDeviceId();
        std::error_code ec;
        std::filesystem::create_directories(folder + "/.engine", ec);
        try {
            WriteFileAtomic(file, id + "\n");
        } catch (const std::exception& e) {
            Log::Warning("The device identifier cannot be kept in " + file + ": " + e.what());
        }
    }
    s.deviceId = id;
    s.deviceIdFolder = folder;
    return id;
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string id) {
    S().deviceId = std::move(id);
    S().deviceIdFolder.clear();  // a given identifier holds whatever the folder
}

}  // namespace engine
