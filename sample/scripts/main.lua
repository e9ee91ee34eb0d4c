-- The sample game's entry script: runs once the script bundle is loaded.
JexDebug.Log("main: the script host is running", CurrentBundleVersion.version)

local manager = JexGameManager.Instance
local native = NativeManager.Instance   -- the phone's side: Wi-Fi, package downloads, speech
local config = GameConfig.localConfig   -- the packaged configuration (jexpack config writes it)
if config then
    JexDebug.Log("main: platform", GameUtil.gamePlatform, "content from", config.assetDomain)
end
local frames = 0
JexLuaManager.Instance.updateFn = function()
    frames = frames + 1
    if frames == 30 then
        JexDebug.Log("main: 30 frames, game time", string.format("%.2f", Engine.Time.time))
    end
end
return manager ~= nil
