-- The application's life cycle, as the game manager forwards it.
local LuaGameManager = {}

function LuaGameManager.on_start(self)
    JexDebug.Log("LuaGameManager: started on", self.sceneObject.name)
end

function LuaGameManager.on_app_pause(self, paused)
    JexDebug.Log("LuaGameManager: paused", paused)
end

function LuaGameManager.on_app_quit(self)
    JexDebug.Log("LuaGameManager: quit")
end

return LuaGameManager
