-- Says which scripts run and what the notice reads. The data patch brings its own copy of this
-- module and the resource patch its own notice, so the log shows whether either patch is in place.
local Notice = require "game.Notice"

return {
    Tell = function() JexDebug.Log("main: the packaged scripts are running; notice:", Notice.Text()) end,
}
