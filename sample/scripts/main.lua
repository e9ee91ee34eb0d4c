-- The sample game's entry script: runs once the start-up has handed over to the script host.
local Demo = require "game.Demo"
local PatchNote = require "game.PatchNote"

JexDebug.Log("main: the script host is running", CurrentBundleVersion.version)
local _ = JexGameManager.Instance   -- the application's life cycle reaches game.LuaGameManager
local native = NativeManager.Instance   -- the phone's side: Wi-Fi, package downloads, speech
local config = GameConfig.localConfig   -- the packaged configuration (jexpack config writes it)
if config then
    JexDebug.Log("main: platform", GameUtil.gamePlatform, "content from", config.assetDomain)
end

PatchNote.Tell()   -- which scripts and which notice: the patches replace both

local demo = Demo(native)
JexLuaManager.Instance.updateFn = function() demo:Frame() end
return demo ~= nil
