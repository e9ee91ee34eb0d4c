#pragma once
// The content server of the demo and the tests: a folder served over HTTP on 127.0.0.1 as the asset
// domain, with faults that a test can ask for by path pattern.
//
//   ContentServer server({.root = "build/cdn", .port = 0, .faults = {ParseFault("stall=*.zip")}});
//   std::printf("%d\n", server.port());
//   server.Run();  // until Stop, from another thread or a signal
//
// Only regular files below the root are served: a path is resolved beneath the root's folder without
// following any symbolic link, so neither ".." nor a link planted in the folder reaches outside it.
// GET and HEAD only; the query is ignored (the configuration's "?t=" stamp).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace jexserve {

class ServeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a fault rule does to the requests it matches.
enum class FaultKind {
    NotFound,     // "404": answers 404
    ServerError,  // "500": answers 500
    Stall,        // "stall": announces the whole length, sends the first half, holds until released
    Cut,          // "cut": announces the whole length, sends the first half, closes the connection
};

struct Fault {
    FaultKind kind;
    std::string pattern;  // a glob (fnmatch, "*" crosses "/") on the request's path, without the query
};

// "KIND=PATTERN", KIND one of 404, 500, stall, cut. Throws ServeError.
Fault ParseFault(const std::string& text);

struct ServeOptions {
    std::string root;
    int port = 0;  // 0: a free port
    std::vector<Fault> faults;
    std::function<void(const std::string&)> log;  // one line per request; may be empty
};

class ContentServer {
  public:
    // Binds 127.0.0.1 at once, so port() is known before Run. Throws ServeError.
    explicit ContentServer(ServeOptions options);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    int port() const { return port_; }
    // Serves until Stop.
    void Run();
    // Ends Run; stalled responses are dropped. Any thread.
    void Stop();

    // Stalled responses go on to their end, and the stall rules are dropped, so later requests are
    // served whole. Any thread.
    void ReleaseStalls();
    // Every fault rule is dropped; what is stalled stays so until released. Any thread.
    void ClearFaults();

  private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    // The first rule that matches path, or none.
    std::optional<FaultKind> Match(const std::string& path) const;
    // Waits until a release after ticket, or the stop; true for a release.
    bool WaitForRelease(std::uint64_t ticket);

    ServeOptions options_;
    std::unique_ptr<httplib::Server> server_;
    int rootFd_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::uint64_t releases_ = 0;  // each release ends the stalls begun before it
    bool stopping_ = false;
};

}  // namespace jexserve
