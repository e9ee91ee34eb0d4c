/*
 * Runs web and file transfers on one shared libcurl multi handle, moved on by the engine's Input
 * stage and, between frames, by its idle waiter. Send builds a transfer through
 * WebRequestAccess::Start and queues the request as running, or as failed early; Pump turns what
 * has finished into results and then marks the operations done. libcurl's callbacks write straight
 * into the WebRequest through a raw pointer, so the shared pointers in State keep a request alive
 * while its transfer runs. Nothing here takes a lock, so requests must be made, pumped and aborted
 * on one thread.
 */
#include "platform/engine/WebRequest.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Wakeup.h"

namespace engine {

namespace {

constexpr const char* kAborted = "Request aborted";
// Beyond this many hops libcurl gives up with an error, which Complete reports as a
// ConnectionError.
constexpr long kMaxRedirects = 32;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsTokenChar(unsigned char c) {
    // The test for 0 is needed because strchr also finds the terminating NUL of its string, which
    // would let a NUL pass as a token character.
    return c != 0 && (std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

// file:// URLs are percent-decoded by libcurl, so a path holding '%', '#', '?' or spaces must be
// encoded to name the file it names.
std::string FileUrl(const std::filesystem::path& p) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : p.generic_string()) {
        if (c != 0 && (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: '#' is 0x23 and becomes "%23". The loop variable is
            // unsigned, so bytes from 0x80 up, as in UTF-8 names, still index within the table.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The package's assets folder is the only place a jar: URL may reach; ".." or a symlink must not
// lead out of it.
std::optional<std::string> ResolveJarUrl(const std::string& url) {
    auto resolved = ResolvePackagePath(url);
    if (!resolved) return std::nullopt;
    std::error_code ec;
    // Both paths are made canonical before they are compared, so links are followed first. With
    // the root /app/assets, a target of /app/assets2/x gives "../assets2/x" and is refused, where
    // a plain prefix test on the text would accept it. The weak form allows a path that does not
    // exist, so a missing file is reported by the transfer instead.
    auto root =
        std::filesystem::weakly_canonical(std::filesystem::absolute(Application::dataPath()) / "assets", ec);
    if (ec) return std::nullopt;
    auto target = std::filesystem::weakly_canonical(std::filesystem::absolute(*resolved), ec);
    if (ec) return std::nullopt;
    auto rel = target.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return FileUrl(target);
}

void EnsureCurlGlobal() {
    static const bool initialised = [] {
        // Done once per process; ResetWebRequests drops the multi handle but leaves this set-up in
        // place.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

struct State {
    CURLM* multi = nullptr;
    bool hooked = false;  // pump and idle waiter installed since the last reset
    std::vector<WebRequestPtr> running;
    // Requests that never reached libcurl, with their error: they finish in the next pump too.
    std::vector<std::pair<WebRequestPtr, std::string>> failedEarly;
    std::string caBundle;

    ~State();
};

void Pump();
void IdleWait(std::chrono::steady_clock::time_point deadline);
void ResetWebRequests();

// Whatever touches the state first (a setting as much as a request) must also be undone by the
// next reset.
State& S() {
    static State s;
    static const bool registered = RegisterStaticReset(ResetWebRequests);
    (void)registered;
    return s;
}

// Called whenever a request is made: after a reset the engine has forgotten our hook and waiter.
void EnsureStarted() {
    auto& s = S();
    if (s.hooked) return;
    EnsureCurlGlobal();
    Engine::AddHook(Engine::Stage::Input, Pump);
    Engine::SetIdleWaiter(IdleWait);
    s.hooked = true;
}

CURLM* Multi() {
    auto& s = S();
    // Made on first use, and again after a reset, which cleans the old handle up and sets the
    // pointer to null.
    if (!s.multi) s.multi = curl_multi_init();
    if (!s.multi) throw std::runtime_error("curl_multi_init failed");
    return s.multi;
}

}  // namespace

// What one attempt holds in libcurl and on disk. It lives on the heap and never moves, which
// matters because libcurl keeps the address of errorBuffer.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    bool attached = false;  // added to the multi handle
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // A download to a file: the new version of the file and the digest of what went into it.
    std::unique_ptr<AtomicFileWriter> file;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest{nullptr, EVP_MD_CTX_free};
    // Why the body callback stopped the transfer, when it did.
    std::optional<std::string> stopped;

    ~Transfer() {
        // The order matters: the easy handle leaves the multi handle before it is cleaned up, and
        // the form and header list go last because the easy handle points to them. The file and
        // digest are members, destroyed after this body, so no callback can still reach them.
        if (attached && S().multi) curl_multi_remove_handle(S().multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
    }
};

struct WebRequestAccess {
    static std::string OverCeiling(const WebRequest& r) {
        return "the body is larger than the limit of " + std::to_string(r.maxBytes_) + " bytes: " + r.url_;
    }

    // Returning less than given makes libcurl end the transfer with CURLE_WRITE_ERROR.
    static size_t OnBody(char* ptr, size_t size, size_t n, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        // Set by the time this runs: Start stores the transfer in the request before returning,
        // and callbacks come only from a later curl_multi_perform.
        auto& t = *r->transfer_;
        const size_t len = size * n;
        if (t.file) {
            // An error page is no part of the file.
            long code = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
            // The bytes are reported as taken but are neither stored, counted nor hashed. A
            // request without a download file skips this test and keeps the error page in data_.
            if (code >= 400) return len;
        }
        // Checked before the block is stored, so the limit is never passed: with a limit of 100
        // and 90 received, a block of 20 is refused whole and the count stays at 90. This also
        // covers bodies whose length was not announced, which the size option set in Start cannot
        // refuse in advance.
        if (r->maxBytes_ > 0 && r->received_ + len > r->maxBytes_) {
            t.stopped = OverCeiling(*r);
            return 0;
        }
        r->received_ += len;
        if (!t.file) {
            r->data_.insert(r->data_.end(), ptr, ptr + len);
            return len;
        }
        try {
            t.file->Write(std::span(reinterpret_cast<const std::uint8_t*>(ptr), len));
        } catch (const std::system_error& e) {
            // The failure is kept as text and signalled by the short count, because an exception
            // must not unwind through libcurl's C code. Complete later prefers this text to
            // libcurl's general write error.
            t.stopped = e.what();
            return 0;
        }
        // Hashed only after the write succeeded, so the digest covers the same bytes as the file.
        EVP_DigestUpdate(t.digest.get(), ptr, len);
        return len;
    }

    static size_t OnHeader(char* ptr, size_t size, size_t n, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        // libcurl does not end header lines with a NUL, so the length has to come from size and n.
        std::string_view line(ptr, size * n);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // Each response of a redirect chain (and an interim 100) starts afresh.
            r->statusLine_ = std::string(line);
            r->responseHeaders_.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            auto name = Lower(line.substr(0, colon));
            auto value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
            // Names are stored in lower case and repeats are joined in order of arrival: "X-Tag:
            // a" followed by "x-tag: b" leaves "x-tag" with the value "a, b".
            auto [it, fresh] = r->responseHeaders_.try_emplace(name, value);
            if (!fresh) it->second.append(", ").append(value);
        }
        return size * n;
    }

    // Builds the easy handle; an error text when the request cannot start at all.
    static std::optional<std::string> Start(WebRequest& r) {
        std::string url = r.url_;
        if (url.starts_with("jar:")) {
            auto fileUrl = ResolveJarUrl(url);
            if (!fileUrl) return "Cannot resolve destination host: " + url;
            url = *fileUrl;
        }

        // Owned locally until the very end, so an early return frees whatever was built so far and
        // leaves the request without a transfer.
        auto t = std::make_unique<WebRequest::Transfer>();
        t->easy = curl_easy_init();
        if (!t->easy) return "curl_easy_init failed";
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A server's redirect must never turn a web request into a read of a local file.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Limits the whole transfer, redirects included, and not just the connecting. With 0 the
        // option is left alone, so there is no limit.
        if (r.timeoutSeconds_ > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 1000L * r.timeoutSeconds_);
        if (r.maxBytes_ > 0)
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes_));
        if (r.downloadPath_) {
            try {
                // Opened before the transfer is attached, so a path that cannot be written fails
                // the request without any network traffic.
                t->file = std::make_unique<AtomicFileWriter>(*r.downloadPath_);
            } catch (const std::system_error& err) {
                return err.what();
            }
            t->digest.reset(EVP_MD_CTX_new());
            if (!t->digest || EVP_DigestInit_ex(t->digest.get(), EVP_sha256(), nullptr) != 1)
                return "cannot start a SHA-256 digest";
        }

        // A path from SetCaBundle wins over the environment variable, and with neither libcurl's
        // own default applies. It is read at each Send, so a later change does not touch requests
        // already under way.
        std::string ca = S().caBundle;
        if (ca.empty())
            if (const char* env = std::getenv("JEX_CA_BUNDLE")) ca = env;
        if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());

        bool hasContentType = false, hasExpect = false;
        for (auto& [name, value] : r.requestHeaders_) {
            hasContentType = hasContentType || Lower(name) == "content-type";
            hasExpect = hasExpect || Lower(name) == "expect";
            // libcurl takes "Name:" with nothing after it as an order to leave that header out;
            // "Name;" is its form for sending the header with an empty value.
            auto line = value.empty() ? name + ";" : name + ": " + value;
            t->headers = curl_slist_append(t->headers, line.c_str());
        }
        if (r.method_ == "POST") {
            if (r.form_) {
                // libcurl writes the multipart Content-Type itself, since it has to name the
                // boundary, so contentType_ is not used for forms.
                t->mime = curl_mime_init(e);
                for (auto& p : r.form_->parts()) {
                    curl_mimepart* part = curl_mime_addpart(t->mime);
                    curl_mime_name(part, p.name.c_str());
                    curl_mime_data(part, reinterpret_cast<const char*>(p.data.data()), p.data.size());
                    if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
                    if (!p.mimeType.empty()) curl_mime_type(part, p.mimeType.c_str());
                }
                curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
            } else {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_.size()));
                // libcurl reads the body in place and makes no copy, so body_ must not change
                // while the transfer is attached. An empty vector may give a null pointer, which
                // libcurl would take as a request to fetch the body through its read callback;
                // hence the literal.
                curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                                 r.body_.empty() ? "" : reinterpret_cast<const char*>(r.body_.data()));
                if (!hasContentType)
                    t->headers = curl_slist_append(t->headers, ("Content-Type: " + r.contentType_).c_str());
            }
            // Waiting for "100 Continue" only costs a round trip (or a second, with servers that
            // never answer it) before every larger upload.
            if (!hasExpect) t->headers = curl_slist_append(t->headers, "Expect:");
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

        // Attached last, when all options are set. The flag then tells the destructor to detach
        // the handle; if adding fails it stays false and only the handle itself is cleaned up.
        if (CURLMcode mc = curl_multi_add_handle(Multi(), e); mc != CURLM_OK) return curl_multi_strerror(mc);
        t->attached = true;
        r.transfer_ = std::move(t);
        return std::nullopt;
    }

    static void UpdateProgress(WebRequest& r) {
        if (!r.transfer_) return;
        CURL* e = r.transfer_->easy;
        curl_off_t v = 0;
        r.downloaded_ = r.received_;
        // libcurl gives -1 while the length is unknown, and downloadProgress turns that into 0.
        if (curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &v) == CURLE_OK) r.downloadTotal_ = v;
        if (auto op = r.operation_.lock()) op->SetProgress(r.downloadProgress());
    }

    static void Complete(WebRequest& r, CURLcode rc) {
        UpdateProgress(r);
        // Must be read before the transfer is reset at the end, which frees the easy handle.
        curl_easy_getinfo(r.transfer_->easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
        auto& t = *r.transfer_;
        if (rc != CURLE_OK) {
            r.result_ = WebRequest::Result::ConnectionError;
            // The most exact reason comes first: when our own callback stopped the transfer,
            // libcurl knows only that writing failed.
            if (t.stopped)
                r.error_ = *t.stopped;
            else if (rc == CURLE_FILESIZE_EXCEEDED)
                r.error_ = OverCeiling(r);
            else
                r.error_ = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc);
        } else if (r.responseCode_ >= 400) {
            r.result_ = WebRequest::Result::ProtocolError;
            // The status line is the error text, such as "HTTP/1.1 404 Not Found"; the bare code
            // stands in when no such line came.
            r.error_ = r.statusLine_.empty() ? "HTTP " + std::to_string(r.responseCode_) : r.statusLine_;
        } else {
            r.result_ = WebRequest::Result::Success;
            // May still turn the Success just set into a ConnectionError, when the digest or the
            // commit fails.
            if (t.file) FinishFile(r, t);
        }
        // A download that did not succeed leaves no file: the writer removes its temporary file.
        r.transfer_.reset();
    }

    static void FinishFile(WebRequest& r, WebRequest::Transfer& t) {
        std::array<std::uint8_t, 32> md{};
        unsigned int len = 0;
        try {
            // The digest is finished before the commit, so a digest failure leaves the file
            // uncommitted, and sha256_ is set only once both have succeeded.
            if (EVP_DigestFinal_ex(t.digest.get(), md.data(), &len) != 1 || len != md.size())
                throw std::runtime_error("cannot finish the SHA-256 digest of " + r.url_);
            t.file->Commit(AtomicFileWriter::Sync::Later);
        } catch (const std::exception& e) {
            r.result_ = WebRequest::Result::ConnectionError;
            r.error_ = e.what();
            return;
        }
        r.sha256_ = md;
    }

    static void Release(WebRequest& r) { r.transfer_.reset(); }
    static CURL* Easy(const WebRequest& r) { return r.transfer_ ? r.transfer_->easy : nullptr; }

    static void FinishAborted(WebRequest& r) {
        r.transfer_.reset();
        r.result_ = WebRequest::Result::Aborted;
        r.error_ = kAborted;
    }

    static void FailEarly(WebRequest& r, std::string error) {
        r.result_ = WebRequest::Result::ConnectionError;
        r.error_ = std::move(error);
    }

    static void Deliver(WebRequest& r) {
        // The operation is held weakly: if the caller did not keep it, the result is still in the
        // request and there is nothing to mark.
        if (auto op = r.operation_.lock()) op->MarkDone();
    }
};

namespace {

State::~State() {
    // Process exit: no callbacks any more, only the handles go back to libcurl in the right order.
    for (auto& r : running) WebRequestAccess::Release(*r);
    running.clear();
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
}

void Pump() {
    auto& s = S();
    std::vector<WebRequestPtr> finished;
    // The list is swapped out before it is walked. These failures wait for a pump so that the
    // caller of Send has its operation in hand before it is marked done.
    for (auto& [r, error] : std::exchange(s.failedEarly, {})) {
        WebRequestAccess::FailEarly(*r, std::move(error));
        finished.push_back(r);
    }
    if (s.multi && !s.running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(s.multi, &stillRunning);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            // Copied out of the message first: Complete removes the handle from the multi handle,
            // after which the memory behind m is no longer valid.
            CURL* easy = m->easy_handle;
            CURLcode rc = m->data.result;
            auto it = std::find_if(s.running.begin(), s.running.end(), [easy](const WebRequestPtr& r) {
                return WebRequestAccess::Easy(*r) == easy;
            });
            if (it == s.running.end()) continue;
            // Takes its own reference before the erase, which might otherwise drop the last one
            // while the request is being completed.
            WebRequestPtr r = *it;
            s.running.erase(it);
            WebRequestAccess::Complete(*r, rc);
            finished.push_back(std::move(r));
        }
        for (auto& r : s.running) WebRequestAccess::UpdateProgress(*r);
    }
    // Completion handlers may send, abort or dispose other requests: run them once the lists are
    // settled.
    for (auto& r : finished) WebRequestAccess::Deliver(*r);
}

void IdleWait(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        auto now = steady_clock::now();
        if (now >= deadline || Wakeup::raised()) return;
        auto& s = S();
        // Cut down to whole milliseconds: with 0.6 ms left this is 0, and polling with a zero
        // timeout would spin until the deadline, so SleepUntil takes the rest.
        auto ms = duration_cast<milliseconds>(deadline - now).count();
        if (!s.multi || s.running.empty() || ms <= 0) {
            Wakeup::SleepUntil(deadline);
            return;
        }
        // Sockets keep moving between frames; what finishes here is delivered by the next pump. The
        // wake-up's descriptor ends the poll at once when a signal asks the player to stop.
        curl_waitfd wake{Wakeup::fd(), CURL_WAIT_POLLIN, 0};
        // Waits at most a second a turn, then lets libcurl work and checks the deadline again. If
        // there is no wake-up descriptor it is left out, and a raise is noticed only when the poll
        // returns.
        curl_multi_poll(s.multi, &wake, wake.fd >= 0 ? 1 : 0, static_cast<int>(std::min<long long>(ms, 1000)),
                        nullptr);
        int stillRunning = 0;
        curl_multi_perform(s.multi, &stillRunning);
    }
}

void ResetWebRequests() {
    auto& s = S();
    std::vector<WebRequestPtr> ended = std::move(s.running);
    for (auto& f : s.failedEarly) ended.push_back(f.first);
    s.running.clear();
    s.failedEarly.clear();
    // Ends early failures as aborted too, in place of their own error. It also detaches the easy
    // handles, which has to happen before the multi handle is cleaned up.
    for (auto& r : ended) WebRequestAccess::FinishAborted(*r);
    if (s.multi) curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    s.hooked = false;
    s.caBundle.clear();
    // Last, with the state already empty: a handler that sends a new request here gets a fresh
    // multi handle and installs the hook again, and this reset does not wipe it.
    for (auto& r : ended) WebRequestAccess::Deliver(*r);
}

}  // namespace

// ---- WebForm -----------------------------------------------------------------------------------

void WebForm::AddField(std::string name, std::string value) {
    // With file name and type left empty, Start sets neither on the part, so it goes out as a
    // plain form field.
    parts_.push_back({std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), {}, {}});
}

void WebForm::AddBinaryData(std::string fieldName, std::vector<std::uint8_t> data, std::string fileName,
                            std::string mimeType) {
    parts_.push_back({std::move(fieldName), std::move(data), std::move(fileName), std::move(mimeType)});
}

// ---- WebRequest --------------------------------------------------------------------------------

WebRequest::WebRequest(Private, std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {
    EnsureStarted();
}

// Defined here because destroying transfer_ needs the complete Transfer type.
WebRequest::~WebRequest() = default;

WebRequestPtr WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Private{}, "GET", std::move(url));
}

WebRequestPtr WebRequest::Post(std::string url, std::vector<std::uint8_t> body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(Private{}, "POST", std::move(url));
    r->body_ = std::move(body);
    r->contentType_ = std::move(contentType);
    return r;
}

WebRequestPtr WebRequest::Post(std::string url, std::string_view body, std::string contentType) {
    return Post(std::move(url), std::vector<std::uint8_t>(body.begin(), body.end()), std::move(contentType));
}

WebRequestPtr WebRequest::Download(std::string url, std::string path, std::uint64_t maxBytes) {
    auto r = Get(std::move(url));
    r->SetDownloadFile(std::move(path));
    r->SetMaxBytes(maxBytes);
    return r;
}

WebRequestPtr WebRequest::Post(std::string url, const WebForm& form) {
    auto r = std::make_shared<WebRequest>(Private{}, "POST", std::move(url));
    r->form_ = form;
    return r;
}

void WebRequest::SetCaBundle(std::string path) {
    S().caBundle = std::move(path);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (sent_) throw std::logic_error("SetRequestHeader after Send: " + url_);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(c); }))
        throw std::invalid_argument("bad request header name: " + name);
    // The length is given because the set contains a NUL, which would otherwise end it early. A
    // line break in a value would let it start a header of its own.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw std::invalid_argument("bad value for request header " + name);
    auto key = Lower(name);
    // Setting a header again replaces it whatever the case: "Accept" and then "accept" leaves one
    // entry, with the later spelling and value.
    std::erase_if(requestHeaders_, [&](const auto& h) { return Lower(h.first) == key; });
    requestHeaders_.emplace_back(name, value);
}

void WebRequest::SetTimeout(int seconds) {
    if (sent_) throw std::logic_error("SetTimeout after Send: " + url_);
    timeoutSeconds_ = std::max(0, seconds);
}

void WebRequest::SetDownloadFile(std::string path) {
    if (sent_) throw std::logic_error("SetDownloadFile after Send: " + url_);
    if (method_ != "GET") throw std::logic_error("SetDownloadFile on a " + method_ + ": " + url_);
    downloadPath_ = std::move(path);
}

void WebRequest::SetMaxBytes(std::uint64_t maxBytes) {
    if (sent_) throw std::logic_error("SetMaxBytes after Send: " + url_);
    maxBytes_ = maxBytes;
}

AsyncOperationPtr WebRequest::Send() {
    // sent_ alone would miss a request that was aborted before it was ever sent; isDone catches
    // that one.
    if (sent_ || isDone())
        throw std::logic_error("WebRequest sent twice, or after Abort or Dispose: " + url_);
    sent_ = true;
    // Repeated from the constructor, since a reset between making and sending the request takes
    // the hook away.
    EnsureStarted();
    auto op = std::make_shared<WebRequestOperation>(shared_from_this());
    operation_ = op;
    auto& s = S();
    if (auto err = WebRequestAccess::Start(*this)) {
        s.failedEarly.emplace_back(shared_from_this(), std::move(*err));
    } else {
        s.running.push_back(shared_from_this());
    }
    return op;
}

float WebRequest::downloadProgress() const {
    // A finished response counts as complete even if its length was never known, while an aborted
    // or failed one keeps its last fraction. Otherwise 750 of 1000 bytes gives 0.75.
    if (result_ == Result::Success || result_ == Result::ProtocolError) return 1.0f;
    if (downloadTotal_ <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded_) / downloadTotal_));
}

std::optional<std::string> WebRequest::responseHeader(std::string_view name) const {
    auto it = responseHeaders_.find(Lower(name));
    if (it == responseHeaders_.end()) return std::nullopt;
    return it->second;
}

void WebRequest::Abort() {
    if (isDone()) return;
    // Holds a reference throughout, because the entry erased next may be the last owner of this
    // request.
    auto self = shared_from_this();
    auto& s = S();
    std::erase(s.running, self);
    std::erase_if(s.failedEarly, [&](const auto& f) { return f.first == self; });
    WebRequestAccess::FinishAborted(*this);
    WebRequestAccess::Deliver(*this);
}

void WebRequest::Dispose() {
    // Has to come first, since a running transfer still reads body_ and writes data_. The result,
    // error text and digest stay readable afterwards; only the larger contents are given up.
    Abort();
    transfer_.reset();
    body_.clear();
    body_.shrink_to_fit();
    form_.reset();
    data_.clear();
    data_.shrink_to_fit();
    responseHeaders_.clear();
}

}  // namespace engine
