local s = ("key=value; other=2"):gsub("(%w+)=(%w+)", "%2=%1")
local parts = {}
for w in s:gmatch("[^;]+") do parts[#parts + 1] = w:match("^%s*(.-)%s*$") end
local f = load("return ...", "=chunk", "t")
return table.concat(parts, ","), f(utf8.char(72, 228)), load(string.dump(f)), string.pack("<i4", 7):byte(1, -1)
