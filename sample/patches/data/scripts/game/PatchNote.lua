-- The data patch's copy of the module: the line it logs shows that the patched scripts run.
local PatchNote = {}

function PatchNote.Notice()
    local notice = AssetBundleManager.LoadAsset("uibase.u3d", "notice", Engine.TextAsset)
    return notice and notice.text:gsub("%s+$", "") or "none"
end

function PatchNote.Tell()
    JexDebug.Log("main: the data patch's scripts are running; notice:", PatchNote.Notice())
end

return PatchNote
