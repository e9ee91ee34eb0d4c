local t = {1, 2, 3, n = "x"}
local s = 0
for i, v in ipairs(t) do s = s + i * v end
setmetatable(t, {__index = function(_, k) return k end, __len = function() return 7 end})
return s + #t, t.missing, string.format("%d %s %q", s, tostring(t.n), "a\0b")
