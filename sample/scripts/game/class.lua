-- A small class helper: class(name[, super]) gives a class table; calling it makes an instance,
-- which finds its methods (and the superclass's) through its metatable, and runs ctor when there
-- is one. The host finds a component's event functions the same way: t.on_start as the script sees it.
local function class(name, super)
    local cls = {__name = name, super = super}
    cls.__index = cls
    return setmetatable(cls, {
        __index = super,
        __call = function(c, ...)
            local o = setmetatable({}, c)
            if o.ctor then o:ctor(...) end
            return o
        end,
    })
end

return class
