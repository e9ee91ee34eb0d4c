// RSAHelper as a game's scripts use it: a login module that seals a password for the server with the
// server's public key, behind a small class that another module requires.
#include <gtest/gtest.h>

#include "foundation/RSAHelper.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;

namespace {

// Runs two Lua modules in the script host and checks from C++ what they saw. The main script
// requires CipherBox, whose instance holds the key pair, seals with its public key text, and
// appends each outcome to the global events as one line. The test installs both sources before it
// starts Lua, then compares those lines in order.
const char* kCipherBox = R"LUA(
local CipherBox = {}
CipherBox.__index = CipherBox

function CipherBox.new(bits)
    local self = setmetatable({}, CipherBox)
    self.helper = bits and RSAHelper.Create(bits) or RSAHelper()
    return self
end

function CipherBox:publicKey() return self.helper:GetPublicKey() end
function CipherBox:open(sealed) return self.helper:Decrypt(sealed, true) end

return CipherBox
)LUA";

// The raw literal hands \0 to Lua as two characters, so the C string does not end there and Lua
// makes the zero byte. Refused calls go through pcall, so the script runs on and notes false.
const char* kMain = R"LUA(
events = {}
local function note(...) local t = {} for i = 1, select("#", ...) do t[i] = tostring(select(i, ...)) end
    events[#events + 1] = table.concat(t, " ") end

local CipherBox = require "game.net.CipherBox"
local server = CipherBox.new(1024)
local pub = server:publicKey()
local sealed = RSAHelper.EncryptToBase64(pub, "pass\0word", true)
note("open", server:open(sealed) == "pass\0word", #sealed)

local client = RSAHelper(1024)
client:SetPublicKey(pub)
note("public only", client:Decrypt(sealed, true) == "")
local private = server.helper:GetPrivateKey()
note("one call", RSAHelper.DecryptToBase64(private, client:Encrypt("hi", false), false))

local ok, err = pcall(client.Encrypt, client, string.rep("x", 100), true)
note("too long", ok, err:find("too long for one block", 1, true) ~= nil)
ok, err = pcall(RSAHelper.EncryptToBase64, "<RSAKeyValue/>", "hi", true)
note("bad key", ok, err:find("no RSAKeyValue element", 1, true) ~= nil)
ok, err = pcall(function() return server:open("AAAA") end)
note("bad block", ok, err:find("decryption failed", 1, true) ~= nil)
)LUA";

class RSAScripts : public jextest::ScriptHostTest {};

}  // namespace

TEST_F(RSAScripts, ALoginModuleSealsAndOpensText) {
    InstallScripts({{"main", kMain}, {"game.net.CipherBox", kCipherBox}});
    StartLua();
    ASSERT_EQ(JexLuaManager::Instance()->mainState(), JexLuaManager::MainState::Ran)
        << JexLuaManager::Instance()->failure();
    // 172 is one 128-byte block of the 1024-bit key in Base64: 43 groups of up to 3 bytes, 4
    // characters each.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"open true 172", "public only true", "one call hi",
                                                      "too long false true", "bad key false true",
                                                      "bad block false true"}));
}
