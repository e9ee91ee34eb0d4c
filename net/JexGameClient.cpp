/*
 * Keeps one game server connection for the scripts, from connecting through numbered messages to
 * closing. The transport's handlers, on pool threads, only fill the reassembly and set flags and
 * counters in a shared block. Step, called repeatedly, drains the reassembly through
 * OnFrameReceived into the script callback and turns the flags into connect and close reports.
 * Each Connect first drops the transport and reassembly before it, then builds a new pair.
 */
#include "net/JexGameClient.h"

#include <fmt/format.h>

#include <exception>
#include <mutex>
#include <utility>

#include "net/PbprocApi.h"
#include "net/TcpClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/lua/LuaCall.h"
#include "script/JexSingleton.h"

namespace jex {

JEX_DEFINE_COMPONENT(JexGameClient, engine::Component, "JexGameClient", nullptr)

namespace {

JexGameClient::TransportFactory& Factory() {
    // Empty unless a test sets it; Connect then makes a TcpClient.
    static JexGameClient::TransportFactory f;
    return f;
}

}  // namespace

JexGameClient* JexGameClient::Instance() {
    return JexSingleton::GetSingleTon<JexGameClient>();
}

void JexGameClient::SetTransportFactoryForTests(TransportFactory f) {
    Factory() = std::move(f);
}

bool JexGameClient::isConnected() const {
    return shared_->isConnected;
}
std::uint16_t JexGameClient::messageIndex() const {
    return shared_->messageIndex;
}
std::uint16_t JexGameClient::receiveMessageIndex() const {
    return shared_->receiveMessageIndex;
}

void JexGameClient::ConnectToServer(const std::string& ip, int port, double delayTime) {
    // The lambda captures nothing: parameters are copied into the coroutine's frame, while
    // captures would die with the lambda when this method returns, before the delay is over.
    auto routine = [](JexGameClient* self, std::string ip, int port, double delay) -> engine::Routine {
        co_await engine::WaitForSeconds(delay);
        self->Connect(ip, port);
    };
    StartRoutine(routine(this, ip, port, delayTime), "JexGameClient.ConnectToServer");
}

void JexGameClient::DropTransport() {
    if (client) {
        client->Close();
        client->Dispose();  // takes the receive lock: no handler of it runs after this
        client.reset();
    }
    if (mMessageProcess) {
        // A drain under way keeps its own reference until it returns.
        mMessageProcess->Clear();
        std::lock_guard lock(TcpClient::m_Locked);
        mMessageProcess.reset();
    }
}

void JexGameClient::Connect(const std::string& ip, int port) {
    // Cleared first, so that OnFrameReceived ignores frames until the new attempt succeeds.
    shared_->isConnected = false;
    DropTransport();

    auto process = std::make_shared<SocketMessageProcess>();
    process->SetSendMessageCallback([this](std::vector<std::uint8_t> frame) { OnFrameReceived(frame); });
    std::shared_ptr<ISocketClient> transport = Factory() ? Factory()() : std::make_shared<TcpClient>();
    // Pool threads: the handlers hold the shared block and their own attempt's reassembly.
    transport->add_SocketMessageReceivedFromServer(
        [process](ISocketClient&, SocketMessageReceivedFromServer& e) { process->AddData(e); });
    transport->add_ConnectHandler([shared = shared_](ISocketClient&, const CreateConnectionAsyncArgs& e) {
        shared->isConnected = e.ConnectionOk;
        shared->connectStateChangeTimer = 0;
        shared->ResetIndexes();
        // Set last, so that Step finds the result, the zeroed timer and the reset indexes in
        // place.
        shared->isConnectStateChange = true;
    });
    transport->add_CloseHandler([shared = shared_](ISocketClient&, const SocketMessageArgs& e) {
        engine::Log::Info(e.Message);
        shared->isConnected = false;
        shared->ResetIndexes();
        shared->isClose = true;
    });
    {
        std::lock_guard lock(TcpClient::m_Locked);
        mMessageProcess = process;
    }
    client = transport;
    // Comes after the handlers and members are set, so that even an immediate result finds them.
    transport->Connect(ip, port);
}

void JexGameClient::SendMessage(const std::vector<std::uint8_t>& data, std::uint16_t msgID) {
    if (!client) return;
    const std::uint16_t index = ++shared_->messageIndex;  // wraps at 65,536
    client->SendMessageToServer(pbproc::api::encode(data, msgID, index));
}

void JexGameClient::OnFrameReceived(const std::vector<std::uint8_t>& frame) {
    if (!shared_->isConnected) return;
    std::uint16_t id = 0;
    std::uint16_t index = 0;
    auto payload = pbproc::api::decode(frame, id, index);
    // Counts frames that fail to decode too. A wrong index is only logged and the count is not
    // adjusted: if 5 is expected and 6 arrives, a following 7 is reported against 6.
    const std::uint16_t expect = ++shared_->receiveMessageIndex;
    if (expect != index)
        engine::Log::Error(
            fmt::format("MessageIndex Error. id:{0}, receive:{1}, expect:{2}", id, index, expect));
    if (!payload) return;
    if (!jexlua::IsNull(OnGetServerMessage)) OnGetServerMessage.Call(*payload, id);
}

void JexGameClient::Step() {
    try {
        // The drain keeps its reassembly alive: a callback may connect anew, close or dispose.
        std::shared_ptr<ISocketClient> transport = client;
        std::shared_ptr<SocketMessageProcess> process = mMessageProcess;
        if (transport) transport->Update();
        if (process) process->IncomingData();
    } catch (const std::exception& e) {
        // Also sets isClose, so the same Step goes on to report OnClose below.
        Close();
        engine::Log::Error(fmt::format("JexGameClient, Update Error. ({0})", e.what()));
    }
    // A callback destroyed the component (it was disposed then): nothing more to report.
    if (!alive()) return;
    if (shared_->isConnectStateChange) {
        shared_->connectStateChangeTimer =
            shared_->connectStateChangeTimer + static_cast<float>(engine::Time::deltaTime());
        if (shared_->connectStateChangeTimer > ConnectReportDelay) {
            // Cleared before the call, since the callback may connect anew and raise it again. The
            // state is read now, so a connection lost during the delay is reported as false.
            shared_->isConnectStateChange = false;
            if (!jexlua::IsNull(OnConnectCallback)) OnConnectCallback.Call(bool(shared_->isConnected));
        }
    }
    // Reads and clears in one step: several closes between two Steps give one OnClose, and one
    // arriving during the callback waits for the next Step.
    if (shared_->isClose.exchange(false)) {
        if (!jexlua::IsNull(OnClose)) OnClose.Call();
    }
}

// Keeps the transport and reassembly; DropTransport releases them. OnClose is due even if there
// was no client.
void JexGameClient::Close() {
    if (client) client->Close();
    shared_->isConnected = false;
    shared_->isClose = true;
    shared_->ResetIndexes();
}

void JexGameClient::Dispose() {
    Close();
    DropTransport();
    // Close has just raised isClose, and closing the transport may do so too, so the flags are
    // cleared only after both. Running Dispose again is harmless, as on quit and then on
    // destruction.
    shared_->isConnected = false;
    shared_->isConnectStateChange = false;
    shared_->isClose = false;
    OnConnectCallback = jexlua::LuaRef();
    OnClose = jexlua::LuaRef();
}

void JexGameClient::OnDestroy() {
    Dispose();
}

void JexGameClient::OnQuit() {
    Dispose();
}

}  // namespace jex
