#pragma once
// The frame loop of the headless player.
#include "app/jexhost/Options.h"

namespace jexhost {

struct RunResult {
    long frames = 0;
    double gameSeconds = 0;
    double realSeconds = 0;
    bool quit = false;  // the application asked to quit
};

// Sets the folders up, loads the scene "start" and steps frames until a limit or a quit.
RunResult Run(const Options& o);

}  // namespace jexhost
