#pragma once
// The far side of the transport's tests: plain blocking sockets on 127.0.0.1, every wait bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace jextest {

class Socket {
  public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() { Close(); }
    Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Socket& operator=(Socket&& o) noexcept {
        if (this != &o) {
            Close();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void SendAll(const std::vector<std::uint8_t>& bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("peer: send failed");
            sent += static_cast<std::size_t>(n);
        }
    }
    // Exactly n bytes, or fewer when the stream ends or `seconds` pass.
    std::vector<std::uint8_t> Receive(std::size_t n, double seconds) const {
        std::vector<std::uint8_t> got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (got.size() < n) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            std::uint8_t buf[65536];
            ssize_t r = ::recv(fd_, buf, std::min(sizeof buf, n - got.size()), 0);
            if (r <= 0) break;
            got.insert(got.end(), buf, buf + r);
        }
        return got;
    }

    // Whether the other side closes within `seconds` (before any byte comes).
    bool AtEnd(double seconds) const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
        std::uint8_t b;
        return ::recv(fd_, &b, 1, 0) <= 0;
    }

  private:
    int fd_;
};

// A listening socket on 127.0.0.1 and a free port. backlog 0 keeps an accept queue of one: once a
// connection waits in it, further connects stay pending (their handshakes are dropped).
class Listener {
  public:
    explicit Listener(int backlog = 16) : sock_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a = Loopback(0);
        if (!sock_.valid() || ::bind(sock_.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(sock_.fd(), backlog) != 0)
            throw std::runtime_error("peer: cannot listen on 127.0.0.1");
        socklen_t len = sizeof a;
        ::getsockname(sock_.fd(), reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    int port() const { return port_; }
    // The next connection, or an invalid socket when none comes within `seconds`.
    Socket Accept(double seconds) const {
        pollfd p{sock_.fd(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return Socket();
        return Socket(::accept(sock_.fd(), nullptr, nullptr));
    }

    static sockaddr_in Loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        return a;
    }

  private:
    Socket sock_;
    int port_ = 0;
};

// A plain client connection to 127.0.0.1:port that has completed its handshake.
inline Socket ConnectTo(int port) {
    Socket s(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in a = Listener::Loopback(port);
    if (::connect(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("peer: cannot connect");
    return s;
}

// A port on 127.0.0.1 where nothing listens (bound once, then let go).
inline int ClosedPort() {
    Listener l;
    return l.port();
}

}  // namespace jextest
