// jexgameserver: a loopback game server peer for the demo, the tests and the benchmarks.
//   jexgameserver [--port N] [--little-endian 0|1] [--expected-flag N] [--compress 0|1]
//                 [--magic-code N] [--skip-index]
// Prints the port it listens on (on 127.0.0.1) as the first line of its output, then serves until
// it is interrupted or terminated.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/jexgameserver/GameServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        auto options = jex::gameserver::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        jex::gameserver::GameServer server(options);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("%d\n", server.port());
        std::fflush(stdout);
        server.Run(g_stop);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jexgameserver: %s\n", e.what());
        return 1;
    }
}
