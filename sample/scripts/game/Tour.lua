-- A short tour of what the system offers scripts: files and preferences, the configuration, the
-- asset bundles, a dungeon floor with a path across it, and easing.
local Tour = {}

local function files()
    FileUtil.WriteBytesFile("sample/notes.txt", "written by the sample")
    local text = FileUtil.ReadBytesFile("sample/notes.txt")
    JexDebug.Log("main: files", text, #text, "bytes")
    local runs = Engine.Prefs.GetInt("sample.runs", 0) + 1
    Engine.Prefs.SetInt("sample.runs", runs)
    JexDebug.Log("main: run number", runs)
end

local function bundles()
    local boot = AssetBundleManager.GetLoadedAssetBundle("bootstrap/bootstrap.u3d")
    JexDebug.Log("main: start-up bundle open", tostring(boot ~= nil), "remote versions",
                 GameConfig.remoteConfig.subVersion, GameConfig.remoteConfig.resVersion)
end

local function dungeon()
    Engine.Random.InitState(1705)
    local floor = DungeonGenerator():Generate(31, 31, nil)
    local from, to = floor:RandomMonsterSlot(), floor:RandomMonsterSlot()
    if not (from and to) then
        JexDebug.Log("main: dungeon floor without free cells")
        return
    end
    local grid = AStarGrid(floor)
    local path = AStar.FindPath(grid:GetNodeFromPosition(from.x, from.y), grid:GetNodeFromPosition(to.x, to.y), grid)
    JexDebug.Log("main: dungeon path of", path and #path or 0, "steps")
end

local function easing()
    JexDebug.Log("main: ease", string.format("%.3f %.3f", Ease.Spring(0.5), Ease.QuadIn(0.5)))
end

function Tour.Run()
    for _, step in ipairs({files, bundles, dungeon, easing}) do
        local ok, err = pcall(step)
        if not ok then JexLib.Log.LoggerHelper.Error("main: a tour step failed: " .. tostring(err)) end
    end
end

return Tour
