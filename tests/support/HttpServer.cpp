#include "tests/support/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#if defined(__SANITIZE_THREAD__)
// Debian's cpp-httplib is built without ThreadSanitizer. Its worker threads share function-local
// statics (regexes) whose fast initialisation check is invisible to the sanitizer, which then
// reports races between the workers that are not there. The price: a race in a route handler of a
// test, which runs on those threads, goes unreported too; handlers keep shared test data under a lock.
extern "C" const char* __tsan_default_suppressions() {
    // ThreadSanitizer calls this hook by its fixed name. A "race:" entry drops reports with a
    // matching function, file or library in their stacks.
    return "race:libcpp-httplib.so\n";
}
#endif

namespace jextest {

namespace {

// Turns a failed OpenSSL call into an exception that names the step, so a broken certificate is
// reported here and not later as a puzzling handshake error.
void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

std::shared_ptr<EVP_PKEY> NewKey() {
    EVP_PKEY* k = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    Check(k != nullptr, "key generation");
    // The shared pointer takes ownership and frees the key with OpenSSL's own function.
    return {k, EVP_PKEY_free};
}

// The context supplies the issuer and subject certificates that values such as "hash" and
// "keyid:always" are worked out from.
void AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    Check(ext != nullptr, value);
    Check(X509_add_ext(cert, ext, -1) == 1, "adding an extension");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// issuer null: the certificate signs itself.
std::shared_ptr<X509> NewCertificate(EVP_PKEY* key, const char* commonName, bool authority,
                                     const TlsIdentity* issuer) {
    std::shared_ptr<X509> cert(X509_new(), X509_free);
    X509* x = cert.get();
    Check(x != nullptr, "X509_new");
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    Check(X509_set_version(x, 2) == 1, "version");

    BIGNUM* serial = BN_new();
    // A random serial of up to 63 bits keeps apart certificates that share an issuer name, and
    // stays positive.
    Check(serial && BN_rand(serial, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "serial");
    Check(BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(x)) != nullptr, "serial");
    BN_free(serial);

    // Valid from an hour ago, which tolerates a slightly slow clock, until 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    // Must come before the extensions, since the subject key identifier is a hash of this key.
    Check(X509_set_pubkey(x, key) == 1, "public key");

    // This points into the certificate, so the entries added below change it in place.
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("jextest"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // Without an issuer the certificate is its own. The subject has to be complete by now, because
    // it is copied as the issuer name.
    X509* issuerCert = issuer ? issuer->certificate.get() : x;
    EVP_PKEY* signingKey = issuer ? issuer->key.get() : key;
    Check(X509_set_issuer_name(x, X509_get_subject_name(issuerCert)) == 1, "issuer");

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuerCert, x, nullptr, nullptr, 0);
    // Added before the authority key identifier, which copies the issuer's subject key identifier.
    // When self-signed, that issuer is this very certificate, and "always" makes a missing
    // identifier an error.
    AddExtension(x, &ctx, NID_subject_key_identifier, "hash");
    AddExtension(x, &ctx, NID_authority_key_identifier, "keyid:always");
    if (authority) {
        AddExtension(x, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(x, &ctx, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(x, &ctx, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(x, &ctx, NID_ext_key_usage, "serverAuth");
        // Clients compare the host in the URL with these entries. Url uses the address, so the IP
        // entry is the one that matters there.
        AddExtension(x, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Comes last because the signature covers everything set above. The call returns the
    // signature's length, hence > 0 and not == 1.
    Check(X509_sign(x, signingKey, EVP_sha256()) > 0, "signing");
    return cert;
}

}  // namespace

TlsIdentity MakeSelfSignedIdentity() {
    TlsIdentity id;
    id.key = NewKey();
    id.certificate = NewCertificate(id.key.get(), "127.0.0.1", false, nullptr);
    return id;
}

// The root has CA:TRUE and may sign certificates, which lets those from Issue verify for a client
// that trusts the bundle.
TestCertificateAuthority::TestCertificateAuthority() {
    root_.key = NewKey();
    root_.certificate = NewCertificate(root_.key.get(), "jextest root", true, nullptr);
}

TlsIdentity TestCertificateAuthority::Issue() const {
    TlsIdentity id;
    id.key = NewKey();
    id.certificate = NewCertificate(id.key.get(), "127.0.0.1", false, &root_);
    return id;
}

void TestCertificateAuthority::WriteBundle(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    bool ok = PEM_write_X509(f, root_.certificate.get()) == 1;
    // fclose runs even after a failed write, and its result counts: buffered data may only reach
    // the disk, or fail to, at this point.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

// Names compare without regard to case. An absent header and an empty one both give "".
std::string ReceivedRequest::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

void Gate::Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
}

void Gate::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    cv_.notify_all();
}

// Returns at once if the gate was opened earlier, and it stays open for later requests. If it was
// both opened and closed, open wins and the rest is sent.
bool Gate::Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return open_ || closed_; });
    return open_;
}

HttpServer::HttpServer() : server_(std::make_unique<httplib::Server>()) {
    // One request per connection: stopping then never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
}

HttpServer::HttpServer(const TlsIdentity& tls)
    : server_(std::make_unique<httplib::SSLServer>(tls.certificate.get(), tls.key.get())), tls_(true) {
    if (!server_->is_valid()) throw std::runtime_error("HTTPS test server: certificate not accepted");
    server_->set_keep_alive_max_count(1);
}

HttpServer::~HttpServer() {
    Stop();
}

HttpServer::Handler HttpServer::Recording(Handler h) {
    return [this, h = std::move(h)](const httplib::Request& req, httplib::Response& res) {
        {
            // The lock ends before the handler runs, so a slow handler does not hold up other
            // workers and one that calls received() does not deadlock. Recording first means a
            // client that has its answer can count on the request being listed. Requests that
            // match no route are not recorded.
            std::lock_guard lock(mutex_);
            received_.push_back({req.method, req.path, req.headers, req.body, req.params, req.files});
        }
        h(req, res);
    };
}

void HttpServer::Get(const std::string& pattern, Handler h) {
    // A joinable thread is the sign of a started server. Workers read the route tables without a
    // lock, so adding to them then would be a race.
    if (thread_.joinable()) throw std::logic_error("HttpServer: routes go in before Start");
    server_->Get(pattern, Recording(std::move(h)));
}

void HttpServer::Post(const std::string& pattern, Handler h) {
    if (thread_.joinable()) throw std::logic_error("HttpServer: routes go in before Start");
    server_->Post(pattern, Recording(std::move(h)));
}

void HttpServer::AddStatus(const std::string& path, int status, std::string body) {
    Get(path, [status, body = std::move(body)](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "text/plain");
    });
}

std::shared_ptr<Gate> HttpServer::AddGated(const std::string& path, std::string head, std::string rest,
                                           bool chunked) {
    auto gate = std::make_shared<Gate>();
    // Kept so that Stop can release a response the test never opened. One gate serves all requests
    // to the route.
    gates_.push_back(gate);
    Get(path, [gate, head = std::move(head), rest = std::move(rest), chunked](const httplib::Request&,
                                                                              httplib::Response& res) {
        const char* type = "application/octet-stream";
        if (chunked) {
            // Made per request, so each response starts at step 0. It sits behind a pointer
            // because the provider is called repeatedly and has to remember that head has gone
            // out.
            auto step = std::make_shared<int>(0);
            res.set_chunked_content_provider(type, [gate, head, rest, step](size_t, httplib::DataSink& sink) {
                // An empty chunk would end the body, so empty parts are not written.
                if ((*step)++ == 0) {
                    if (!head.empty()) sink.write(head.data(), head.size());
                    return true;
                }
                // False aborts the response without the final chunk, so the client sees a broken
                // body and not a short but complete one.
                if (!gate->Wait()) return false;
                if (!rest.empty()) sink.write(rest.data(), rest.size());
                sink.done();
                return true;
            });
        } else {
            res.set_content_provider(head.size() + rest.size(), type,
                                     [gate, head, rest](size_t offset, size_t, httplib::DataSink& sink) {
                                         // offset counts the bytes already sent. With a head of 3
                                         // bytes and a rest of 5, the call at 0 sends 3, and the
                                         // call at 3 waits for the gate and sends 5, which
                                         // completes the announced 8.
                                         if (offset < head.size()) {
                                             sink.write(head.data() + offset, head.size() - offset);
                                             return true;
                                         }
                                         if (!gate->Wait()) return false;
                                         sink.write(rest.data(), rest.size());
                                         return true;
                                     });
        }
    });
    return gate;
}

void HttpServer::AddCutShort(const std::string& path, std::string sent, std::size_t declaredLength) {
    Get(path, [sent = std::move(sent), declaredLength](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(declaredLength, "application/octet-stream",
                                 [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                     // With 3 bytes sent of 10 declared, the first call writes 3
                                     // and the second, at offset 3, gives up with 7 missing.
                                     // declaredLength must exceed the size of sent, or the
                                     // response is complete.
                                     if (offset > 0 || sent.empty()) return false;  // closes the connection
                                     sink.write(sent.data(), sent.size());
                                     return true;
                                 });
    });
}

void HttpServer::Start() {
    if (thread_.joinable()) return;
    // Binding happens here and not on the new thread, so port_ is set before anyone can ask for
    // it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("HttpServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so Stop could otherwise hang in join.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("HttpServer: did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void HttpServer::Stop() {
    if (!thread_.joinable()) return;
    // The gates stay closed afterwards; a waiting worker gets false and ends its response. After
    // the join the thread is no longer joinable, so a second Stop, such as the destructor's, does
    // nothing.
    for (auto& g : gates_) g->Close();
    server_->stop();
    thread_.join();
}

std::string HttpServer::Url(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> HttpServer::received() const {
    // Returns a copy made under the lock, so the test can walk through it while workers add more.
    std::lock_guard lock(mutex_);
    return received_;
}

int RefusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("RefusedPort: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports. The socket is never
    // put into listening state.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    ::close(fd);
    if (!ok) throw std::runtime_error("RefusedPort: bind failed");
    // The address holds the port in network byte order.
    return ntohs(addr.sin_port);
}

}  // namespace jextest
