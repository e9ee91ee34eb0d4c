-- The application's life cycle, as the game manager forwards it. Written in class style: the module
-- returns an instance whose methods live in its class.
local class = require "game.class"

local LuaGameManager = class("LuaGameManager")

function LuaGameManager:on_start()
    JexDebug.Log("LuaGameManager: started on", self.sceneObject.name)
end

function LuaGameManager:on_app_pause(paused)
    JexDebug.Log("LuaGameManager: paused", paused)
end

function LuaGameManager:on_app_quit()
    JexDebug.Log("LuaGameManager: quit")
end

return LuaGameManager()
