#pragma once
// The application's folders, platform and run state, as the player sets them up.
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
  public:
    // The persistent data folder (no trailing separator).
    static const std::string& persistentDataPath();
    // The application package (on the phone: the package file; here: a folder).
    static const std::string& dataPath();
    // As on the phone: a URL into the package, "jar:file://<package>!/assets".
    static std::string streamingAssetsPath();
    static void SetFolders(std::string persistent, std::string package);

    static bool isPlaying() { return true; }
    static bool isEditor() { return false; }
    // Name of the run-time platform ("Android").
    static std::string platform() { return "Android"; }

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // What the player does once at start, before any other thread runs: when TZ is unset, it is pinned
    // to the system's zone file, so that local-time conversions (zip time stamps, log lines) stop
    // checking that file again on every call. The zone stays the same.
    static void SetUpProcess();

    // Ends the frame loop after the current frame.
    static void Quit();
    static bool quitRequested();
    // Quits at once, from wherever it is called (a script's os.exit), the way the player quits: the
    // quit handlers run, every object is destroyed and the stored preferences are saved
    // (Engine::Shutdown), then the process exits with `code` through std::exit, whose static
    // destructors finish the rest (the log writer drains its queue). Never returns.
    [[noreturn]] static void Exit(int code);
};

// Maps "jar:file://<package>!/assets/x" and "<package>!assets/x" to the file <package>/assets/x.
std::optional<std::string> ResolvePackagePath(const std::string& pathOrUrl);

class Screen {
  public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
};

}  // namespace engine
