-- Says which scripts run and what the notice of the bundle "uibase.u3d" reads. The data patch
-- brings its own copy of this module and the resource patch its own notice, so the log shows
-- whether either patch is in place.
local PatchNote = {}

function PatchNote.Notice()
    local notice = AssetBundleManager.LoadAsset("uibase.u3d", "notice", Engine.TextAsset)
    return notice and notice.text:gsub("%s+$", "") or "none"
end

function PatchNote.Tell()
    JexDebug.Log("main: the packaged scripts are running; notice:", PatchNote.Notice())
end

return PatchNote
