-- Logs in to the game server: the packet settings first (they must match the server's), then the
-- connection, the login request (1001) and an echo (1003); the replies are logged as they come.
local class = require "game.class"

local Login = class("Login")

local LOGIN, LOGIN_REPLY, PUSH, ECHO, ECHO_REPLY = 1001, 1002, 2001, 1003, 1004

function Login:ctor(host, port)
    self.host, self.port = host, port
    self.done = false
    self.replies = {}
end

function Login:Start()
    local api = pbproc.api
    api.pbproc_set_little_endian(true)
    api.pbproc_set_expected_flag(0)
    api.pbproc_set_encode_compress(false)
    api.pbproc_set_magic_code(0)
    local client = JexGameClient.Instance
    client.OnConnectCallback = function(ok)
        JexDebug.Log("main: connected to the game server", tostring(ok))
        if not ok then self.done = true return end
        client:SendMessage("sample", LOGIN)
        client:SendMessage("hello", ECHO)
    end
    client.OnClose = function()
        JexDebug.Log("main: the game server connection closed")
        self.done = true
    end
    client.OnGetServerMessage = function(bytes, id)
        JexDebug.Log("main: server says", id, bytes)
        self.replies[id] = bytes
        if self.replies[LOGIN_REPLY] and self.replies[PUSH] and self.replies[ECHO_REPLY] then self.done = true end
    end
    JexDebug.Log("main: connecting to", self.host, self.port)
    client:ConnectToServer(self.host, self.port)
end

function Login:Stop()
    JexGameClient.Instance:Dispose()
end

return Login
