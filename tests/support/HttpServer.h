#pragma once
// An HTTP or HTTPS server on 127.0.0.1 with an ephemeral port, serving routes that a test registers
// from a thread of its own. Certificates are made at run time: a self-signed one that nobody
// trusts, or one issued by a test certificate authority whose PEM file the client can be told to
// trust.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace jextest {

// A certificate with its private key.
struct TlsIdentity {
    std::shared_ptr<X509> certificate;
    std::shared_ptr<EVP_PKEY> key;
};

// Valid for 127.0.0.1 and localhost, issued by itself.
TlsIdentity MakeSelfSignedIdentity();

class TestCertificateAuthority {
  public:
    TestCertificateAuthority();
    // A server certificate for 127.0.0.1 and localhost, signed by this authority.
    TlsIdentity Issue() const;
    // Writes the authority's certificate as a PEM bundle (what a client is told to trust).
    void WriteBundle(const std::string& path) const;

  private:
    TlsIdentity root_;
};

// What reached the server, copied out of the server thread.
struct ReceivedRequest {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
    httplib::Params params;
    httplib::MultipartFormDataMap files;  // form fields as well as files, by field name

    std::string header(const std::string& name) const;
};

// Holds a response part-way until the test opens it (or the server stops).
class Gate {
  public:
    void Open();

  private:
    friend class HttpServer;
    // False when the server stopped before the gate opened.
    bool Wait();
    void Close();

    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
    bool closed_ = false;
};

class HttpServer {
  public:
    using Handler = httplib::Server::Handler;

    HttpServer();                                 // plain HTTP
    explicit HttpServer(const TlsIdentity& tls);  // HTTPS
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;

    // Routes are registered before Start; handlers run on the server's threads.
    void Get(const std::string& pattern, Handler h);
    void Post(const std::string& pattern, Handler h);

    // Answers GET path with status and body.
    void AddStatus(const std::string& path, int status, std::string body = {});
    // Sends head at once, then rest once the returned gate opens. chunked: no Content-Length, so the
    // client cannot know how far along it is; otherwise the full length is announced up front.
    std::shared_ptr<Gate> AddGated(const std::string& path, std::string head, std::string rest, bool chunked);
    // Announces declaredLength bytes, sends only sent, then closes the connection.
    void AddCutShort(const std::string& path, std::string sent, std::size_t declaredLength);

    void Start();
    void Stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>" (https for a TLS server).
    std::string Url(std::string_view path) const;

    std::vector<ReceivedRequest> received() const;

  private:
    Handler Recording(Handler h);

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
    std::vector<std::shared_ptr<Gate>> gates_;
};

// A loopback port that nothing listens on: connecting to it is refused.
int RefusedPort();

}  // namespace jextest
