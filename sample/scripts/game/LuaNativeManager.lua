-- The native bridge's script: the phone's answers arrive here by name.
local class = require "game.class"

local LuaNativeManager = class("LuaNativeManager")

function LuaNativeManager:on_start()
    JexDebug.Log("LuaNativeManager: on Wi-Fi", tostring(self.this:isWifi()))
end

function LuaNativeManager:SpeechResult(text)
    JexDebug.Log("LuaNativeManager: recognised", text)
end

return LuaNativeManager()
