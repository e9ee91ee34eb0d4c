/*
 * Runs a single-threaded poll loop that takes framed requests from loopback TCP clients and queues
 * the answers. Run calls Accept for new sockets, Read for input and Flush for output. Read cuts
 * whole frames out of the input buffer and gives each to Handle, which decodes it and calls Send;
 * Send only appends to the output buffer, so bytes leave in Flush. The constructor sets up the
 * packet library and the listening socket that Run depends on, and Run closes a connection when
 * Read or Flush returns false.
 */
#include "tools/jexgameserver/GameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "net/PbprocApi.h"

namespace jex::gameserver {

namespace {

constexpr std::uint8_t kFlag = 0x1C;
// Bytes in front of the body; the length field counts only what follows them.
constexpr std::size_t kHeader = 8;

int Number(const std::string& name, const std::string& value, int lo, int hi) {
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it cannot use, so "12x" gives used 2 against a size of 3
    // and is refused; 70000 for a port parses whole but fails the range test.
    if (used != value.size() || v < lo || v > hi)
        throw std::invalid_argument(name + " takes a number from " + std::to_string(lo) + " to " +
                                    std::to_string(hi) + ", not '" + value + "'");
    return v;
}

void NonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--skip-index") {
            o.skipIndex = true;
            continue;
        }
        if (i + 1 >= args.size()) throw std::invalid_argument("unknown or incomplete argument '" + a + "'");
        const std::string& v = args[++i];
        if (a == "--port")
            o.port = Number(a, v, 0, 65535);
        else if (a == "--little-endian")
            o.littleEndian = Number(a, v, 0, 1) != 0;
        else if (a == "--expected-flag")
            o.expectedFlag = static_cast<std::uint8_t>(Number(a, v, 0, 255));
        else if (a == "--compress")
            o.compress = Number(a, v, 0, 1) != 0;
        else if (a == "--magic-code")
            o.magicCode = static_cast<std::uint8_t>(Number(a, v, 0, 255));
        else
            throw std::invalid_argument("unknown argument '" + a + "'");
    }
    return o;
}

struct GameServer::Connection {
    int fd = -1;
    std::vector<std::uint8_t> in;
    std::vector<std::uint8_t> out;
    std::uint16_t sent = 0;   // frames sent so far
    std::uint16_t index = 0;  // the index of the last frame sent
    int pushes = 0;
};

GameServer::GameServer(const Options& options) : options_(options) {
    pbproc::api::pbproc_set_little_endian(options.littleEndian);
    pbproc::api::pbproc_set_expected_flag(options.expectedFlag);
    pbproc::api::pbproc_set_encode_compress(options.compress);
    pbproc::api::pbproc_set_magic_code(options.magicCode);

    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(options.port));
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 16) != 0) {
        // The reason is taken before close, which may change errno. The destructor does not run
        // for a constructor that throws, so the socket is closed here.
        std::string why = std::strerror(errno);
        if (listen_ >= 0) ::close(listen_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port) + ": " + why);
    }
    // With port 0 the kernel picks a port at bind, so the real number is read back for port().
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Accept loops until accept fails, and on a blocking socket that last call would hang the
    // whole server.
    NonBlocking(listen_);
}

GameServer::~GameServer() {
    for (auto* c : connections_) {
        ::close(c->fd);
        delete c;
    }
    ::close(listen_);
}

void GameServer::Run(const volatile std::sig_atomic_t& stop) {
    std::vector<pollfd> fds;
    while (!stop) {
        fds.clear();
        fds.push_back({listen_, POLLIN, 0});
        // POLLOUT is asked for only while output waits: an idle socket is nearly always writable,
        // and poll would return at once over and over.
        for (auto* c : connections_)
            fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
        // A signal that interrupts poll is no failure: revents stay 0 and the loop gets to test
        // stop.
        if (::poll(fds.data(), fds.size(), 100) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        if (fds[0].revents & POLLIN) Accept();
        std::vector<Connection*> keep;
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            Connection* c = connections_[i];
            // Accept may have just appended connections that have no entry in fds; they get no
            // events until the next round. Entry 0 is the listener, hence the offset of one.
            const short ev = i + 1 < fds.size() ? fds[i + 1].revents : 0;
            bool ok = true;
            if (ev & (POLLIN | POLLHUP | POLLERR)) ok = Read(*c);
            if (ok && !c->out.empty()) ok = Flush(*c);
            if (ok) {
                keep.push_back(c);
            } else {
                std::fprintf(stderr, "jexgameserver: connection closed\n");
                ::close(c->fd);
                delete c;
            }
        }
        connections_.swap(keep);
    }
}

void GameServer::Accept() {
    for (;;) {
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) return;
        NonBlocking(fd);
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        connections_.push_back(new Connection{fd, {}, {}, 0, 0, 0});
        std::fprintf(stderr, "jexgameserver: connection accepted\n");
    }
}

bool GameServer::Read(Connection& c) {
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            if (errno == EINTR) continue;
            return false;
        }
        c.in.insert(c.in.end(), buf, buf + n);
    }
    // Whole frames off the front; a stream that does not start with the flag is no client of ours.
    std::size_t at = 0;
    while (c.in.size() - at >= kHeader) {
        const std::uint8_t* h = c.in.data() + at;
        if (h[0] != kFlag) {
            std::fprintf(stderr, "jexgameserver: a frame without the flag byte; dropping the connection\n");
            return false;
        }
        // The length is low byte first whatever littleEndian says: bytes 0x05 and 0x01 give 261,
        // so a frame of 269 with the header.
        const std::size_t len = kHeader + (h[1] | h[2] << 8);
        if (c.in.size() - at < len) break;
        Handle(c, std::vector<std::uint8_t>(h, h + len));
        at += len;
    }
    // One erase for all the frames handled; an unfinished tail moves to the front and waits for
    // more bytes.
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool GameServer::Flush(Connection& c) {
    while (!c.out.empty()) {
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        // A full socket buffer keeps the connection and leaves the rest in out for a later round;
        // MSG_NOSIGNAL makes a gone peer an error here instead of a SIGPIPE that ends the process.
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.out.erase(c.out.begin(), c.out.begin() + n);
    }
    return true;
}

void GameServer::Handle(Connection& c, const std::vector<std::uint8_t>& frame) {
    std::uint16_t id = 0, index = 0;
    auto body = pbproc::api::decode(frame, id, index);
    // A refused frame is dropped and the connection lives on, unlike a missing flag byte in Read.
    if (!body) {
        std::fprintf(stderr, "jexgameserver: the packet library refused a frame (id %u, index %u)\n", id,
                     index);
        return;
    }
    std::string text(body->begin(), body->end());
    switch (id) {
        case kLoginRequest:
            std::fprintf(stderr, "jexgameserver: login %s\n", text.c_str());
            Send(c, kLoginReply, "welcome " + text);
            Send(c, kPush, "push " + std::to_string(++c.pushes));
            break;
        case kEchoRequest:
            Send(c, kEchoReply, text);
            break;
        default:
            std::fprintf(stderr, "jexgameserver: unknown message id %u\n", id);
    }
}

void GameServer::Send(Connection& c, std::uint16_t id, const std::string& body) {
    ++c.sent;
    // With skipIndex the indexes run 1, 3, 4, 5; without it 1, 2, 3, 4. The cast wraps 65535 to 0.
    c.index = static_cast<std::uint16_t>(c.index + ((options_.skipIndex && c.sent == 2) ? 2 : 1));
    auto frame =
        pbproc::api::encode({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, id, c.index);
    if (!frame) {
        std::fprintf(stderr, "jexgameserver: the packet library refused a reply (id %u)\n", id);
        return;
    }
    c.out.insert(c.out.end(), frame->begin(), frame->end());
}

}  // namespace jex::gameserver
