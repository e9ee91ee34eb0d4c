#pragma once
// A loopback game server peer: listens on 127.0.0.1, reads and writes server frames through the
// packet library (net/PbprocApi.h) and answers a small fixed protocol (README, "jexgameserver").
// One thread, non-blocking sockets, any number of connections. Every connection counts the index
// of the frames it sends from 1; with skipIndex the second frame of each connection skips one.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace jex::gameserver {

// Message ids of the protocol.
enum : std::uint16_t {
    kLoginRequest = 1001,  // body: the account name
    kLoginReply = 1002,    // body: "welcome <name>"
    kEchoRequest = 1003,   // body: any bytes
    kEchoReply = 1004,     // body: the same bytes
    kPush = 2001,          // body: "push <n>", sent by the server after each login reply
};

struct Options {
    int port = 0;  // 0: a free port
    bool littleEndian = true;
    std::uint8_t expectedFlag = 0;
    bool compress = false;
    std::uint8_t magicCode = 0;
    bool skipIndex = false;
};

// Reads the command line (without the program name); throws std::invalid_argument naming the
// argument that is wrong.
Options ParseOptions(const std::vector<std::string>& args);

class GameServer {
  public:
    // Applies the packet library settings and listens; throws std::runtime_error when it cannot.
    explicit GameServer(const Options& options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    int port() const { return port_; }
    // Serves until stop becomes true (checked at least every 100 ms).
    void Run(const volatile std::sig_atomic_t& stop);

  private:
    struct Connection;
    void Accept();
    // False when the connection is to be dropped.
    bool Read(Connection& c);
    bool Flush(Connection& c);
    void Handle(Connection& c, const std::vector<std::uint8_t>& frame);
    void Send(Connection& c, std::uint16_t id, const std::string& body);

    Options options_;
    int listen_ = -1;
    int port_ = 0;
    std::vector<Connection*> connections_;
};

}  // namespace jex::gameserver
