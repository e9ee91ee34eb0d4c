#include "net/TcpClient.h"

#include <fmt/format.h>

#include <asio/bind_executor.hpp>
#include <asio/buffer.hpp>
#include <asio/dispatch.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <deque>
#include <stdexcept>
#include <utility>

#include "net/NetThreads.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace jex {

using asio::ip::tcp;

namespace {

// One connection attempt's socket. Opened on the main loop, then touched only on the strand.
struct Connection {
    explicit Connection(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    // Frames waiting to be written, the first one being written (strand only).
    std::deque<std::vector<std::uint8_t>> sends;
    // The server closed its side: no receive is armed again.
    std::atomic<bool> ended{false};
};

constexpr const char* kDisconnected = "NetWork, ReceiveCallback Error:{socket disconnect}";

// On the strand. A connection that was connected is shut down first, as its close says.
void ShutDown(Connection& c, bool wasConnected) {
    asio::error_code ec;
    if (wasConnected) {
        c.socket.shutdown(tcp::socket::shutdown_both, ec);
        // A socket the peer has already reset no longer reports itself connected: nothing to shut.
        if (ec && ec != asio::error::not_connected)
            engine::Log::Info(fmt::format("NetWork, Close err:{0}", ec.message()));
    }
    c.socket.close(ec);
    if (wasConnected) engine::Log::Info("-----NetWork, Close------");
}

}  // namespace

// What the completions share with the transport; they keep it alive until they have run.
struct TcpClient::Core : std::enable_shared_from_this<Core> {
    explicit Core(TcpClient* o) : strand(asio::make_strand(NetThreads::Context())), owner(o) {}

    asio::strand<asio::io_context::executor_type> strand;

    // Under m_Locked.
    TcpClient* owner;                    // the events' sender; null once disposed
    std::shared_ptr<Connection> client;  // the socket, or null; a completion of another is stale
    engine::Event<ISocketClient&, SocketMessageReceivedFromServer&> received;
    engine::Event<ISocketClient&, const CreateConnectionAsyncArgs&> connected;
    engine::Event<ISocketClient&, const SocketMessageArgs&> closed;

    std::atomic<bool> m_isWaitForConnect{false};
    std::atomic<bool> m_isConnected{false};
    std::atomic<bool> m_isReceiving{false};
    std::atomic<bool> m_isDispose{false};
    std::atomic<float> m_waitForConnectTimer{0};

    // The socket is forgotten; its shutdown and close are queued on the strand.
    void Forget(std::shared_ptr<Connection> c, bool wasConnected) {
        if (c) asio::dispatch(strand, [c = std::move(c), wasConnected] { ShutDown(*c, wasConnected); });
    }

    void Close() {
        std::shared_ptr<Connection> c;
        bool wasConnected;
        {
            std::lock_guard lock(m_Locked);
            wasConnected = m_isConnected.exchange(false);
            // A pending connect is cancelled with its socket: it never completes into a connection.
            c = std::move(client);
            client = nullptr;
        }
        m_isWaitForConnect = false;
        m_waitForConnectTimer = 0;
        m_isReceiving = false;
        Forget(std::move(c), wasConnected);
    }

    void CloseWithNotification(const std::string& reason) {
        std::lock_guard lock(m_Locked);
        Close();
        if (!m_isDispose && owner) closed.Invoke(*owner, SocketMessageArgs{reason});
    }

    // For completions: only the current connection may close the transport.
    void CloseWithNotification(const std::shared_ptr<Connection>& c, const std::string& reason) {
        std::lock_guard lock(m_Locked);
        if (client == c) CloseWithNotification(reason);
    }

    void RaiseConnect(bool ok) {
        std::lock_guard lock(m_Locked);
        if (!m_isDispose && owner) connected.Invoke(*owner, CreateConnectionAsyncArgs{ok});
    }

    void StartReceive() {
        std::lock_guard lock(m_Locked);
        if (!m_isConnected || m_isWaitForConnect || m_isReceiving || !client || client->ended) return;
        m_isReceiving = true;
        try {
            StateObject state;
            state.workSocket = client;
            asio::dispatch(strand, [self = shared_from_this(), c = client,
                                    state = std::move(state)]() mutable {
                std::uint8_t* into = state.buffer.get();
                c->socket.async_read_some(
                    asio::buffer(into, StateObject::BufferSize),
                    asio::bind_executor(self->strand, [self, state = std::move(state)](
                                                          const asio::error_code& ec, std::size_t n) mutable {
                        self->OnReceive(std::move(state), ec, n);
                    }));
            });
        } catch (const std::exception& e) {
            CloseWithNotification(fmt::format("NetWork, BeginReceive Error:{0}", e.what()));
        }
    }

    void OnConnect(const std::shared_ptr<Connection>& c, const asio::error_code& ec) {
        std::lock_guard lock(m_Locked);
        // Timed out, closed, disposed or replaced meanwhile: cancelled, nothing more to report.
        if (client != c || !m_isWaitForConnect) return;
        m_isWaitForConnect = false;
        if (ec) {
            CloseWithNotification(fmt::format("NetWork, ConnectCallback Error:{0}", ec.message()));
            return;
        }
        engine::Log::Info("Net,Connected");
        m_isConnected = true;
        RaiseConnect(true);
        StartReceive();
    }

    void OnReceive(StateObject state, const asio::error_code& ec, std::size_t n) {
        auto c = std::static_pointer_cast<Connection>(state.workSocket);
        ReceiveBuffer buffer = std::move(state.buffer);
        if (m_isDispose) {
            engine::Log::Info("-------socket is dispose-----");
            StateObject::RecycleBuffer(std::move(buffer));
            return;
        }
        std::lock_guard lock(m_Locked);
        if (client != c) {
            // The receive of a socket closed since: the close cancelled it, nothing went wrong.
            StateObject::RecycleBuffer(std::move(buffer));
            return;
        }
        if (!m_isReceiving) {
            engine::Log::Error("------socket is not receiving-----");
            StateObject::RecycleBuffer(std::move(buffer));
            return;
        }
        if (!m_isConnected) {
            StateObject::RecycleBuffer(std::move(buffer));
            CloseWithNotification(kDisconnected);
            return;
        }
        // The buffer goes back to the pool unless a handler took it, also when one throws.
        SocketMessageReceivedFromServer e{std::move(buffer), 0, {}};
        try {
            m_isReceiving = false;
            if (ec == asio::error::eof) {
                StateObject::RecycleBuffer(std::move(e.Message));
                EndOfStream(c);
                return;
            }
            if (ec) throw asio::system_error(ec);
            if (n < 1) {
                StateObject::RecycleBuffer(std::move(e.Message));
                return;  // the next frame's Update arms a new receive
            }
            e.BytesTransferred = static_cast<int>(n);
            if (owner) received.Invoke(*owner, e);
            StateObject::RecycleBuffer(std::move(e.Message));
            StartReceive();
        } catch (const std::exception& ex) {
            m_isReceiving = false;
            StateObject::RecycleBuffer(std::move(e.Message));
            CloseWithNotification(fmt::format("NetWork, ReceiveCallback Error:{0}", ex.what()));
        }
    }

    // The server closed its side. The close waits behind the bytes received before it: the end
    // travels through the received-bytes event to the reassembly's queue, whose drain closes.
    void EndOfStream(const std::shared_ptr<Connection>& c) {
        c->ended = true;
        SocketMessageReceivedFromServer e;
        e.EndOfStream = [weak = weak_from_this(), wc = std::weak_ptr<Connection>(c)] {
            auto self = weak.lock();
            auto conn = wc.lock();
            if (self && conn) self->CloseWithNotification(conn, kDisconnected);
        };
        if (owner) received.Invoke(*owner, e);
        if (e.EndOfStream) e.EndOfStream();  // nobody queued it: nothing to wait for
    }

    void Send(const std::shared_ptr<Connection>& c, std::vector<std::uint8_t> data) {
        if (!c->socket.is_open()) return;  // closed meanwhile
        c->sends.push_back(std::move(data));
        if (c->sends.size() == 1) WriteFront(c);
    }

    void WriteFront(const std::shared_ptr<Connection>& c) {
        asio::async_write(c->socket, asio::buffer(c->sends.front()),
                          asio::bind_executor(
                              strand, [self = shared_from_this(), c](const asio::error_code& ec,
                                                                     std::size_t) { self->OnSent(c, ec); }));
    }

    void OnSent(const std::shared_ptr<Connection>& c, const asio::error_code& ec) {
        if (ec) {
            c->sends.clear();
            CloseWithNotification(
                c, fmt::format("NetWork, SendMessageToServerComplete Error:{0}", ec.message()));
            return;
        }
        c->sends.pop_front();
        if (!c->sends.empty()) WriteFront(c);
    }
};

TcpClient::TcpClient() : core_(std::make_shared<Core>(this)) {}

TcpClient::~TcpClient() {
    Dispose();
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(m_Locked);
        c = std::move(core_->client);
        core_->client = nullptr;
    }
    core_->m_isConnected = false;
    core_->m_isReceiving = false;
    core_->Forget(std::move(c), false);
}

int TcpClient::add_SocketMessageReceivedFromServer(ReceivedHandler h) {
    std::lock_guard lock(m_Locked);
    return core_->received.Add(std::move(h));
}
void TcpClient::remove_SocketMessageReceivedFromServer(int id) {
    std::lock_guard lock(m_Locked);
    core_->received.Remove(id);
}
int TcpClient::add_ConnectHandler(ConnectResultHandler h) {
    std::lock_guard lock(m_Locked);
    return core_->connected.Add(std::move(h));
}
void TcpClient::remove_ConnectHandler(int id) {
    std::lock_guard lock(m_Locked);
    core_->connected.Remove(id);
}
int TcpClient::add_CloseHandler(CloseResultHandler h) {
    std::lock_guard lock(m_Locked);
    return core_->closed.Add(std::move(h));
}
void TcpClient::remove_CloseHandler(int id) {
    std::lock_guard lock(m_Locked);
    core_->closed.Remove(id);
}

void TcpClient::Dispose() {
    std::shared_ptr<Connection> pending;
    {
        std::lock_guard lock(m_Locked);
        core_->m_isDispose = true;
        core_->owner = nullptr;
        core_->received.Clear();
        core_->connected.Clear();
        core_->closed.Clear();
        // A disposed transport can never connect later.
        if (core_->m_isWaitForConnect.exchange(false)) {
            core_->m_waitForConnectTimer = 0;
            pending = std::move(core_->client);
            core_->client = nullptr;
        }
    }
    core_->Forget(std::move(pending), false);
}

void TcpClient::Close() {
    core_->Close();
}

void TcpClient::Update() {
    if (core_->m_isWaitForConnect) {
        // Single precision, as the time-out is counted: steps of 0.25 s reach 10.0 exactly.
        float t = core_->m_waitForConnectTimer.load() + static_cast<float>(engine::Time::deltaTime());
        core_->m_waitForConnectTimer = t;
        if (t > ConnectTimeOut) {
            std::lock_guard lock(m_Locked);
            // The connect may have completed on a pool thread since the check above.
            if (core_->m_isWaitForConnect.exchange(false))
                core_->CloseWithNotification("NetWork, Connect TimeOut.");
        }
        return;
    }
    bool hasSocket;
    {
        std::lock_guard lock(m_Locked);
        hasSocket = core_->client != nullptr;
    }
    if (hasSocket) core_->StartReceive();
}

void TcpClient::Connect(const std::string& serverAddress, int port) {
    if (core_->m_isWaitForConnect) {
        engine::Log::Error(fmt::format("NetWork, Connect Error. ( connecting {0}:{1}, please waiting... )",
                                       serverAddress, port));
        return;
    }
    mServerAddress = serverAddress;
    mPort = port;
    core_->m_isWaitForConnect = true;
    core_->m_isConnected = false;
    try {
        if (port < 0 || port > 65535)
            throw std::invalid_argument(fmt::format("port {0} is out of range", port));
        auto& io = NetThreads::Context();
        tcp::resolver resolver(io);
        auto addresses =
            resolver.resolve(serverAddress, std::to_string(port), tcp::resolver::numeric_service);
        if (addresses.empty()) throw std::runtime_error(fmt::format("no address for {0}", serverAddress));
        tcp::endpoint target = addresses.begin()->endpoint();

        auto c = std::make_shared<Connection>(io);
        c->socket.open(target.protocol());
        c->socket.set_option(tcp::no_delay(true));
        std::shared_ptr<Connection> earlier;
        {
            std::lock_guard lock(m_Locked);
            earlier = std::exchange(core_->client, c);
            core_->m_isReceiving = false;
            core_->m_waitForConnectTimer = 0;
        }
        // A socket of an earlier connect is not left open behind the new one.
        core_->Forget(std::move(earlier), false);
        asio::post(core_->strand, [core = core_, c, target] {
            c->socket.async_connect(
                target, asio::bind_executor(
                            core->strand, [core, c](const asio::error_code& ec) { core->OnConnect(c, ec); }));
        });
    } catch (const std::exception& e) {
        core_->Close();
        core_->RaiseConnect(false);
        engine::Log::Info(fmt::format("NetWork, Connect Error. ({0})", e.what()));
    }
}

void TcpClient::SendMessageToServer(std::optional<std::vector<std::uint8_t>> data) {
    if (!data || core_->m_isWaitForConnect) return;
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(m_Locked);
        c = core_->client;
    }
    if (!c) return;
    try {
        asio::post(core_->strand,
                   [core = core_, c, d = std::move(*data)]() mutable { core->Send(c, std::move(d)); });
    } catch (const std::exception& e) {
        core_->CloseWithNotification(fmt::format("NetWork, SendMessage Error:{0}", e.what()));
    }
}

bool TcpClient::isConnected() const {
    return core_->m_isConnected;
}
bool TcpClient::isWaitForConnect() const {
    return core_->m_isWaitForConnect;
}
bool TcpClient::isReceiving() const {
    return core_->m_isReceiving;
}
bool TcpClient::isDispose() const {
    return core_->m_isDispose;
}
float TcpClient::waitForConnectTimer() const {
    return core_->m_waitForConnectTimer;
}

}  // namespace jex
