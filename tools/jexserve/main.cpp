// jexserve: the loopback content server (the asset domain) of the demo, the tests and the benchmarks.
//   jexserve --root DIR [--port N] [--fault KIND=PATTERN ...] [--quiet]
// Prints the port it listens on (on 127.0.0.1) as the first line of its output, then serves until
// it is interrupted or terminated. SIGUSR1 releases the stalled responses (and drops the stall
// rules); SIGUSR2 drops every fault rule.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tools/jexserve/ContentServer.h"

namespace {

constexpr const char* kUsage =
    "usage: jexserve --root DIR [--port N] [--fault KIND=PATTERN ...] [--quiet]\n"
    "  --port 0 (the default) takes a free port; the port is the first line printed.\n"
    "  --fault: KIND is 404, 500, stall or cut; PATTERN a glob on the request path (\"*\" for all).\n"
    "  SIGUSR1 releases stalled responses and drops the stall rules; SIGUSR2 drops every rule.\n";

struct UsageError {
    std::string why;
};

jexserve::ServeOptions Parse(int argc, char** argv) {
    jexserve::ServeOptions o;
    bool haveRoot = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") throw UsageError{};
        if (opt == "--quiet") {
            quiet = true;
            continue;
        }
        if (opt != "--root" && opt != "--port" && opt != "--fault") throw UsageError{"unknown option " + opt};
        if (i + 1 >= argc) throw UsageError{opt + " needs a value"};
        std::string value = argv[++i];
        if (opt == "--root") {
            if (haveRoot) throw UsageError{"--root given twice"};
            o.root = value;
            haveRoot = true;
        } else if (opt == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || port < 0 || port > 65535) throw UsageError{"--port is 0 to 65535"};
            o.port = static_cast<int>(port);
        } else {
            o.faults.push_back(jexserve::ParseFault(value));
        }
    }
    if (!haveRoot) throw UsageError{"--root is required"};
    if (!quiet) o.log = [](const std::string& line) { std::fprintf(stderr, "jexserve: %s\n", line.c_str()); };
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        auto options = Parse(argc, argv);
        // The signals are taken by one thread of ours; every thread started later inherits the mask.
        sigset_t set;
        sigemptyset(&set);
        for (int s : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2}) sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);

        jexserve::ContentServer server(std::move(options));
        std::atomic<bool> stopAsked = false, finished = false;
        std::thread signals([&] {
            for (;;) {
                int sig = 0;
                if (sigwait(&set, &sig) != 0) continue;
                if (sig == SIGUSR1) {
                    server.ReleaseStalls();
                } else if (sig == SIGUSR2) {
                    server.ClearFaults();
                } else {
                    // A stop that comes before the server's accept loop runs is not seen: it is
                    // repeated until Run has returned.
                    stopAsked = true;
                    while (!finished) {
                        server.Stop();
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    return;
                }
            }
        });
        std::printf("%d\n", server.port());
        std::fflush(stdout);
        server.Run();
        finished = true;
        // Run may end on its own (the socket failed): the signal thread is ended the way a user would.
        if (!stopAsked) pthread_kill(signals.native_handle(), SIGTERM);
        signals.join();
        return 0;
    } catch (const UsageError& e) {
        if (e.why.empty()) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "jexserve: %s\n%s", e.why.c_str(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jexserve: %s\n", e.what());
        return 1;
    }
}
