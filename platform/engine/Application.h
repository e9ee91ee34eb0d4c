#pragma once
// The application's folders, platform and run state, as the player sets them up.
#include <optional>
#include <string>
#include <vector>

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

    // The language the device is set to, in the engine's numbering (Afrikaans 0 ... Chinese 6,
    // English 10, Finnish 13 ... ChineseSimplified 40, ChineseTraditional 41, Unknown 42). The
    // headless phone knows none until the player or a test sets one.
    static constexpr int kSystemLanguageUnknown = 42;
    static int systemLanguage();
    static void SetSystemLanguage(int language);

    // What the player does once at start, before any other thread runs: when TZ is unset, it is pinned
    // to the system's zone file, so that local-time conversions (zip time stamps, log lines) stop
    // checking that file again on every call. The zone stays the same.
    static void SetUpProcess();

    // Asks the platform to open url (a browser or the store). Nothing opens here: the call is
    // logged and kept, and openedUrls() lists every URL asked for since the last reset.
    static void OpenURL(const std::string& url);
    static std::vector<std::string> openedUrls();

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

// The screen's dimming: SystemSetting follows the device's own setting, NeverSleep keeps the screen
// on, a positive value is seconds without input.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
  public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    static int sleepTimeout();
    static void SetSleepTimeout(int t);
};

class SystemInfo {
  public:
    // The device's unique identifier: 32 lower-case hexadecimal digits, made from the system's
    // randomness when first asked for and kept in the persistent folder's engine files, so it stays
    // the same across runs, as a phone's does. A device whose identifier cannot be kept still has one
    // for the run.
    static std::string deviceUniqueIdentifier();
    // Test and player seam: the identifier from now on (empty: the kept one again).
    static void SetDeviceUniqueIdentifier(std::string id);
};

}  // namespace engine
