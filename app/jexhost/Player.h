#pragma once
// The frame loop of the headless player.
#include <optional>
#include <string>

#include "app/jexhost/Options.h"

namespace jexhost {

struct RunResult {
    long frames = 0;
    double gameSeconds = 0;
    double realSeconds = 0;
    bool quit = false;  // the application asked to quit
    int signal = 0;     // the signal that ended the run, or 0
    // Why the game did not start: no script bundle, a failed script host, "main" missing or
    // failing. Empty when it started or the run ended before "main" was due.
    std::optional<std::string> failure;
};

// Sets the folders up, loads the scene "start" and steps frames until a limit, a quit or SIGINT /
// SIGTERM (a second one of those ends the process at once).
RunResult Run(const Options& o);

}  // namespace jexhost
