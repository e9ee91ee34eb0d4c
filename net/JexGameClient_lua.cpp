/*
 * Exposes the JexGameClient component to scripts, which reach it through the static property
 * Instance. The small functions fit default arguments, byte vectors and static members to calls on
 * a component. They keep no state and forward straight to the client.
 */
#include <string>
#include <string_view>

#include "net/JexGameClient.h"
#include "net/NetBindings.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {

// A function pointer carries no default arguments, so the call without a delay needs its own
// overload; delayTime is then 0.
void Connect2(JexGameClient& c, const std::string& ip, int port) {
    c.ConnectToServer(ip, port);
}
void Connect3(JexGameClient& c, const std::string& ip, int port, double delayTime) {
    c.ConnectToServer(ip, port, delayTime);
}
// The payload arrives as a Lua string of any bytes.
void Send(JexGameClient& c, std::string_view data, std::uint16_t msgID) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    c.SendMessage(std::vector<std::uint8_t>(p, p + data.size()), msgID);
}
// The C++ function is static; the unused component parameter lets scripts call it on the instance
// like the other methods.
bool IsEditor(JexGameClient&) {
    return JexGameClient::IsEditor();
}
int SelectedServer(JexGameClient&) {
    return JexGameClient::SelectedServer();
}

}  // namespace

void RegisterJexGameClient(lua_State* L) {
    jexlua::Class<JexGameClient, engine::Component>(L, "JexGameClient")
        .StaticProperty<&JexGameClient::Instance>("Instance")
        .Property<&JexGameClient::isConnected>("isConnected")
        .Overloads<&Connect2, &Connect3>("ConnectToServer")
        .Method<&Send>("SendMessage")
        .Method<&JexGameClient::Close>("Close")
        .Method<&JexGameClient::Dispose>("Dispose")
        .Method<&IsEditor>("IsEditor")
        .Method<&SelectedServer>("SelectedServer")
        .Field<&JexGameClient::OnConnectCallback>("OnConnectCallback")
        .Field<&JexGameClient::OnClose>("OnClose")
        .Field<&JexGameClient::OnGetServerMessage>("OnGetServerMessage");
}

}  // namespace jex
