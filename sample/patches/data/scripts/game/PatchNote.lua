-- The data patch's copy of the module: the line it logs shows that the patched scripts run.
local Notice = require "game.Notice"

return {
    Tell = function() JexDebug.Log("main: the data patch's scripts are running; notice:", Notice.Text()) end,
}
