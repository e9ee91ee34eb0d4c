#pragma once
// A blocking HTTP client for callers off the main loop (a worker thread that waits for a reply). The
// main loop's own requests go through WebRequest, which never blocks a frame.
//
//   std::string reply = HttpClient::Post(url, body, "application/json");   // throws HttpError
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A request that did not bring a complete reply with a status below 400.
class HttpError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class HttpClient {
  public:
    // POSTs body (its bytes, with a Content-Length of their count and the given Content-Type) to url,
    // http or https with the peer verified, and returns the whole reply body. Blocks the calling
    // thread until the reply is read, at most kTimeoutSeconds. Any thread.
    static std::string Post(const std::string& url, std::string_view body, const std::string& contentType);

    static constexpr long kTimeoutSeconds = 60;
};

}  // namespace engine
