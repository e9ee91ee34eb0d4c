-- The notice of the bundle "uibase.u3d": one line of text, which the resource patch replaces.
local Notice = {}

function Notice.Text()
    local notice = AssetBundleManager.LoadAsset("uibase.u3d", "notice", Engine.TextAsset)
    return notice and notice.text:gsub("%s+$", "") or "none"
end

return Notice
