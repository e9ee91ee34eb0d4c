/*
 * Answers requests with files below one root folder and plays faults on the paths that match a
 * rule. The constructor opens the root, routes every path to Handle and binds the port; Run then
 * accepts connections. Handle picks the fault, opens the file and leaves a content provider with
 * httplib, which calls it to send the body after Handle has returned. One mutex guards the fault
 * rules, the release counter and the stop flag, which request threads share with the control
 * calls; stalled bodies wait on its condition variable.
 */
#include "tools/jexserve/ContentServer.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/OpenBeneath.h"
#include "platform/engine/UniqueFd.h"

namespace jexserve {

namespace {

// Upper limit of the read buffer in Send, so that a large file is not held in memory whole.
constexpr std::size_t kChunk = 256 * 1024;

// The suffix test is case-sensitive. Its length check comes first because size() - n would wrap
// round for a path shorter than the suffix.
std::string ContentType(const std::string& path) {
    auto ends = [&](const char* suffix) {
        std::size_t n = std::strlen(suffix);
        return path.size() >= n && path.compare(path.size() - n, n, suffix) == 0;
    };
    if (ends(".json")) return "application/json";
    if (ends(".txt")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// An open file that the content provider reads from the threads of the server.
struct OpenFile {
    // The providers hold the OpenFile by shared_ptr, so the descriptor stays open until the last
    // of them is gone, well after Handle returns.
    engine::UniqueFd fd;
    // Read once, when the file is opened; it is the length announced to the client.
    std::size_t size = 0;
};

// Writes bytes [offset, end) of the file to the sink; false when reading or sending fails.
bool Send(const OpenFile& f, std::size_t offset, std::size_t end, httplib::DataSink& sink) {
    // offset must not lie past end, as the unsigned difference would wrap. A range of 600 KiB gets
    // a 256 KiB buffer and, with full reads, goes out as 256, 256 and 88.
    std::vector<char> buf(std::min(kChunk, end - offset));
    while (offset < end) {
        // pread takes its position as an argument and leaves the descriptor's own untouched, so no
        // call depends on where an earlier one stopped.
        ssize_t n =
            ::pread(f.fd.get(), buf.data(), std::min(buf.size(), end - offset), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before the expected end, for instance because it was shortened
        // after its size was read.
        if (n <= 0) return false;
        if (!sink.write(buf.data(), static_cast<std::size_t>(n))) return false;
        offset += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The first '=' splits, so a pattern may hold more of them: "stall=*.zip" gives Stall and "*.zip".
// An empty pattern is refused at once, an empty kind by the last line.
Fault ParseFault(const std::string& text) {
    std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq + 1 == text.size())
        throw ServeError("fault '" + text + "' is not KIND=PATTERN");
    std::string kind = text.substr(0, eq);
    std::string pattern = text.substr(eq + 1);
    if (kind == "404") return {FaultKind::NotFound, pattern};
    if (kind == "500") return {FaultKind::ServerError, pattern};
    if (kind == "stall") return {FaultKind::Stall, pattern};
    if (kind == "cut") return {FaultKind::Cut, pattern};
    throw ServeError("fault '" + text + "': the kind is one of 404, 500, stall, cut");
}

ContentServer::ContentServer(ServeOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    // O_DIRECTORY makes the open fail when the root is not a folder.
    rootFd_ = ::open(options_.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd_ < 0) throw ServeError(options_.root + ": cannot open the folder: " + std::strerror(errno));
    if (options_.port < 0 || options_.port > 65535) throw ServeError("the port is 0 to 65535");
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    // A response goes out as its headers, then its body: with Nagle's rule on, the headers of a second
    // response on a kept-alive connection wait for the client's delayed acknowledgement of the first
    // (40 ms on Linux loopback).
    server_->set_tcp_nodelay(true);
    // Both ways of binding end in one convention: a positive port_ on success, anything else on
    // failure.
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        ::close(rootFd_);
        throw ServeError("cannot listen on 127.0.0.1" +
                         (options_.port ? ":" + std::to_string(options_.port) : std::string()));
    }
}

ContentServer::~ContentServer() {
    Stop();
    if (rootFd_ >= 0) ::close(rootFd_);
}

void ContentServer::Run() {
    server_->listen_after_bind();
}

// stopping_ is never reset, so a stall that begins after this is dropped as well.
void ContentServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Stalled providers are woken before the server is stopped, as each of them holds a server
    // thread until its wait ends.
    released_.notify_all();
    server_->stop();
}

void ContentServer::ReleaseStalls() {
    {
        std::lock_guard lock(mutex_);
        // A counter, not a flag, so that one release does not free later stalls: a stall with
        // ticket 0 goes on when the count reaches 1, while one that took ticket 1 waits for 2.
        ++releases_;
        std::erase_if(options_.faults, [](const Fault& f) { return f.kind == FaultKind::Stall; });
    }
    released_.notify_all();
}

void ContentServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    options_.faults.clear();
}

std::optional<FaultKind> ContentServer::Match(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // The order of the rules matters: with "404=*.zip" before "cut=*", a zip gets 404. The pattern
    // must cover the whole path with its leading slash, so "a.zip" does not match "/a.zip" but
    // "*a.zip" does.
    for (const auto& f : options_.faults)
        if (::fnmatch(f.pattern.c_str(), path.c_str(), 0) == 0) return f.kind;
    return std::nullopt;
}

bool ContentServer::WaitForRelease(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so a release that came between taking the ticket
    // and this call is not missed.
    released_.wait(lock, [&] { return stopping_ || releases_ > ticket; });
    return !stopping_;
}

// The 404 and 500 faults are answered before the file is looked for, so they also work for paths
// that do not exist. Stall and cut need a real file, whose size they announce.
void ContentServer::Handle(const httplib::Request& req, httplib::Response& res) {
    auto log = [&](int status, const char* what) {
        if (options_.log) options_.log(req.method + " " + req.path + " " + std::to_string(status) + what);
    };
    std::optional<FaultKind> fault = Match(req.path);
    if (fault == FaultKind::NotFound || fault == FaultKind::ServerError) {
        res.status = fault == FaultKind::NotFound ? 404 : 500;
        res.set_content(res.status == 404 ? "not found\n" : "server error\n", "text/plain");
        log(res.status, " (fault)");
        return;
    }

    // The decoded path, below the root; OpenBeneath refuses "..", links and anything else that leads out.
    std::size_t start = req.path.find_first_not_of('/');
    // "//a/b.txt" becomes "a/b.txt", and "/" becomes the empty string.
    std::string rel = start == std::string::npos ? std::string() : req.path.substr(start);
    auto file = std::make_shared<OpenFile>();
    struct stat st {};
    // A name with a NUL byte would end early as a C string, so it is never opened and falls into
    // the 404 below. O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    if (rel.find('\0') == std::string::npos)
        file->fd = engine::OpenBeneath(rootFd_, rel, O_RDONLY | O_NONBLOCK);
    if (!file->fd || ::fstat(file->fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        log(404, "");
        return;
    }
    file->size = static_cast<std::size_t>(st.st_size);
    // Rounded down: 5 bytes give 2, and a file of one byte gives 0, so nothing is sent before the
    // cut or the stall.
    const std::size_t half = file->size / 2;
    if (fault == FaultKind::Cut) {
        res.set_content_provider(file->size, ContentType(rel),
                                 [file, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // Returning false closes the connection with the body unfinished.
                                     if (offset < half) Send(*file, offset, half, sink);
                                     return false;
                                 });
        log(200, " (cut)");
        return;
    }
    if (fault == FaultKind::Stall) {
        // Taken here and not in the provider, so a release that comes while the first half is
        // still being sent already counts for this response.
        std::uint64_t ticket = 0;
        {
            std::lock_guard lock(mutex_);
            ticket = releases_;
        }
        res.set_content_provider(
            file->size, ContentType(rel),
            [this, file, half, ticket](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // httplib calls the provider again from the new offset until the announced length
                // is out. For 10 bytes the first call sends 0 to 5, and the second starts at 5,
                // waits, then sends the rest.
                if (offset < half) return Send(*file, offset, half, sink);
                if (!WaitForRelease(ticket)) return false;
                return Send(*file, offset, file->size, sink);
            });
        log(200, " (stall)");
        return;
    }
    res.set_content_provider(file->size, ContentType(rel),
                             [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return Send(*file, offset, std::min(file->size, offset + length), sink);
                             });
    log(200, "");
}

}  // namespace jexserve
