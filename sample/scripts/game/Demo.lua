-- What the sample does once it runs: shows a message box, tries what the system offers, logs in to
-- the game server the remote configuration names, closes its own box and quits. Each step logs a
-- line that starts with "main:", which the demo prints.
local class = require "game.class"
local Tour = require "game.Tour"
local Login = require "game.Login"

local Demo = class("Demo")

-- Seconds of game time that the login may take before the sample gives up on it.
local LOGIN_LIMIT = 8

function Demo:ctor(native)
    self.native = native
    self.frames = 0
    self.box = "opening"
    UI.Dialog.ShowMessage("Welcome to the sample game", function(view, state)
        JexDebug.Log("main: the message box closed with state", tostring(state))
        self.box = "closed"
    end)
    JexDebug.Log("main: a message box is shown", tostring(UI.Dialog.isShow))
    Tour.Run()
    self.login = Login(GameUtil.loginServer, GameUtil.loginServerPort)
    self.login:Start()
    self.started = Engine.Time.time
end

function Demo:Frame()
    self.frames = self.frames + 1
    if self.frames == 30 then
        JexDebug.Log("main: 30 frames, game time", string.format("%.2f", Engine.Time.time))
    end
    if self.box == "opening" and (self.login.done or Engine.Time.time - self.started > LOGIN_LIMIT) then
        if not self.login.done then JexDebug.Log("main: no answer from the game server; going on") end
        self.box = "closing"
        self.login:Stop()
        UI.Dialog.Hide()   -- closes the shown box with OK; its close callback runs at the end
    elseif self.box == "closed" then
        self.box = "done"
        JexDebug.Log("main: done after", self.frames, "frames; quitting")
        Engine.Application.Quit()
    end
end

return Demo
