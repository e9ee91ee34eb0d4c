#pragma once
// The crash-reporting service as far as the system calls it: a stand-in that records what it is told,
// so that the start-up's set-up can be checked and the player can show it. No report leaves the process.
//
//   jexsdk::CrashReporter::SetDebugMode(false);
//   jexsdk::CrashReporter::Init(jex::build::kCrashReporterAppId);
//   jexsdk::CrashReporter::EnableExceptionHandler(true);
//   jexsdk::CrashReporter::Log(jexsdk::CrashReporter::Level::Info, "started");
//   jexsdk::CrashReporter::SetSceneTag(3450);
//   const auto& r = jexsdk::CrashReporter::record();  // what it was told
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jexsdk {

class CrashReporter {
  public:
    enum class Level { Verbose, Debug, Info, Warning, Error };

    struct Record {
        bool debugMode = false;
        std::string appId;  // as of the last Init
        int initCount = 0;  // the start-up sets the service up again after each restart of the road
        bool exceptionHandler = false;
        std::vector<std::pair<Level, std::string>> logs;
        std::optional<int> sceneTag;
    };

    static void SetDebugMode(bool on);
    // Starts the service for the application known to it as appId.
    static void Init(const std::string& appId);
    static void EnableExceptionHandler(bool on);
    // A line kept with the next report.
    static void Log(Level level, const std::string& message);
    // The service's tag for where the game is; its meaning is the service's.
    static void SetSceneTag(int tag);

    // What the service was told since the process started (or the last static reset).
    static const Record& record();
};

}  // namespace jexsdk
