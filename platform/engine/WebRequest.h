#pragma once
// Web requests over libcurl's multi interface. Every transfer is driven from the main loop: the
// input step of each frame advances them and delivers the finished ones, and between frames the
// player's idle wait keeps sockets moving. http, https, file:// and the package's
// jar:file://<package>!/assets/... form are understood.
//
//   auto req = WebRequest::Get(url);
//   co_await req->Send();
//   if (req->error()) Log::Warning(*req->error()); else Use(req->data());
//
// A large body streams to a file instead, with a ceiling and its SHA-256 taken on the way:
//
//   auto req = WebRequest::Download(url, persistent + "/res.zip", maxBytes);
//   co_await req->Send();   // meanwhile req->downloadProgress()
//   if (!req->error()) Check(*req->sha256());
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace engine {

// The parts of a multipart/form-data body, in the order they were added.
class WebForm {
  public:
    struct Part {
        std::string name;
        std::vector<std::uint8_t> data;
        std::string fileName;  // set for files only
        std::string mimeType;  // set for files only
    };

    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string fieldName, std::vector<std::uint8_t> data,
                       std::string fileName = "file.dat", std::string mimeType = "application/octet-stream");

    const std::vector<Part>& parts() const { return parts_; }

  private:
    std::vector<Part> parts_;
};

class WebRequest;
using WebRequestPtr = std::shared_ptr<WebRequest>;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Private {};

  public:
    enum class Result {
        InProgress,
        Success,
        ConnectionError,  // the transfer itself failed: connection, TLS, missing file, cut short
        ProtocolError,    // a complete response with a status of 400 or more
        Aborted,
    };

    static WebRequestPtr Get(std::string url);
    static WebRequestPtr Post(std::string url, std::vector<std::uint8_t> body,
                              std::string contentType = "application/octet-stream");
    static WebRequestPtr Post(std::string url, std::string_view body,
                              std::string contentType = "application/octet-stream");
    static WebRequestPtr Post(std::string url, const WebForm& form);
    // A GET whose body goes to path (SetDownloadFile) under the ceiling maxBytes (SetMaxBytes, 0 for
    // none), with no time-out: it ends only with the transfer, an abort or the ceiling.
    static WebRequestPtr Download(std::string url, std::string path, std::uint64_t maxBytes);

    // The CA bundle that https peers are verified against. Empty: the JEX_CA_BUNDLE environment
    // variable when set, else libcurl's own default. Read when a request is sent; reset between tests.
    static void SetCaBundle(std::string path);

    WebRequest(Private, std::string method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Before Send. Throws std::invalid_argument for a name that is no HTTP token or a value with a
    // line break, which would let outside text forge headers.
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Seconds for the whole transfer; 0 waits forever. Before Send.
    void SetTimeout(int seconds);
    // Before Send: the body goes to path as it arrives instead of into data(), which stays empty. It
    // is written to a temporary file beside path, renamed onto path once the transfer has succeeded
    // and removed on any failure (an error status, a cut, an abort, the ceiling, a full disk), so
    // path never holds part of a body. Its folder must exist. The body's SHA-256 is taken as it
    // streams. The file is put in place unsynced: it is a download to be read at once, not data
    // that must outlive a power cut.
    void SetDownloadFile(std::string path);
    // Before Send: the body may hold at most maxBytes (0: no ceiling). A larger announced length
    // refuses the transfer at once; bytes past the ceiling abort it. Either ends it as a
    // ConnectionError saying so.
    void SetMaxBytes(std::uint64_t maxBytes);

    // Starts the transfer; the operation finishes in the input step of a later frame. Once only.
    AsyncOperationPtr Send();

    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    // Nothing on success; libcurl's text for a failed transfer, the status line (such as
    // "HTTP/1.1 404 Not Found") for an error status, "Request aborted" after Abort.
    const std::optional<std::string>& error() const { return error_; }
    long responseCode() const { return responseCode_; }

    // The response body (also for error statuses); empty for a download to a file.
    const std::vector<std::uint8_t>& data() const { return data_; }
    // The SHA-256 of the body written to the download file, once that has succeeded.
    const std::optional<std::array<std::uint8_t, 32>>& sha256() const { return sha256_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    // As of the last input step: bytes over the announced length, 0 while that is unknown.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const { return downloaded_; }

    // Headers of the final response, names lower-cased; repeated headers joined with ", ".
    std::optional<std::string> responseHeader(std::string_view name) const;
    const std::map<std::string, std::string>& responseHeaders() const { return responseHeaders_; }

    // Ends the transfer at once with "Request aborted"; nothing once the request has finished.
    void Abort();
    // Aborts if still running and frees the transfer and its buffers.
    void Dispose();

  private:
    friend struct WebRequestAccess;
    struct Transfer;

    std::string method_;
    std::string url_;
    std::vector<std::uint8_t> body_;
    std::string contentType_;
    std::optional<WebForm> form_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    int timeoutSeconds_ = 0;
    bool sent_ = false;
    std::optional<std::string> downloadPath_;
    std::uint64_t maxBytes_ = 0;

    std::unique_ptr<Transfer> transfer_;
    std::weak_ptr<AsyncOperation> operation_;

    Result result_ = Result::InProgress;
    std::optional<std::string> error_;
    long responseCode_ = 0;
    std::string statusLine_;
    std::vector<std::uint8_t> data_;
    std::map<std::string, std::string> responseHeaders_;
    std::uint64_t downloaded_ = 0;
    std::uint64_t received_ = 0;  // body bytes so far, counted as they arrive
    std::int64_t downloadTotal_ = -1;
    std::optional<std::array<std::uint8_t, 32>> sha256_;
};

// What Send returns: awaitable by routines, and it keeps its request alive.
class WebRequestOperation : public AsyncOperation {
  public:
    explicit WebRequestOperation(WebRequestPtr request) : request_(std::move(request)) {}

  private:
    WebRequestPtr request_;
};

}  // namespace engine
