// The dungeon as scripts use it: real modules, written as games write them, that generate floors,
// draw cells and find paths, with the lists scripts and native code share.
#include <gtest/gtest.h>

#include <map>

#include "dungeon/DungeonBindings.h"
#include "dungeon/DungeonGenerator.h"
#include "dungeon/NodeLua.h"
#include "platform/engine/Random.h"
#include "platform/lua/EngineBindings.h"
#include "tests/dungeon/FloorText.h"
#include "tests/platform/LuaTestFixture.h"

namespace {

// Runs Lua chunks against the native dungeon bindings and compares what they return, or the error
// text they raise, with fixed strings. SetUp registers the native types in the Lua state and adds
// three small modules: one makes and reads floors, one writes cells, one finds paths. Tests call
// these through require or use the bound types directly; Eval gives a chunk's results joined by
// commas, ErrorOf its error message. Tests that generate floors with the default algorithm seed
// the engine's shared random state first, because the layout follows from it. The last test pushes
// a native list into Lua and changes it from both sides.
class DungeonLuaTest : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        // As the host's start does: the engine's types (Vector2, ...), then the dungeon's.
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jex::DungeonBindList()) r(lua->state());
        UseModules();
        // Requires the kinds module, which is added after this one; that works because the require
        // runs when a test first loads Floor. Leaving out the algorithm passes nil on to Generate.
        AddModule("game.dungeon.Floor", R"(
            local kinds = require "game.dungeon.kinds"
            local Floor = {}
            Floor.__index = Floor
            function Floor.new(w, h, algorithm)
                local self = setmetatable({}, Floor)
                self.generator = DungeonGenerator()
                self.grid = self.generator:Generate(w, h, algorithm)
                return self
            end
            function Floor:boxes(n, level) return self.grid:RandomBoxSlots(n, level) end
            function Floor:place(cell, kind) kinds.write(self.grid, cell, kind) end
            function Floor:open_cells()
                local n = 0
                for x = 0, self.grid.SizeX - 1 do
                    for y = 0, self.grid.SizeY - 1 do
                        if self.grid:GetItem(x, y) == TileType.Floor then n = n + 1 end
                    end
                end
                return n
            end
            return Floor
        )");
        // The kind goes to the native SetItem as it came, so a number outside TileType is refused
        // there and not in Lua.
        AddModule("game.dungeon.kinds", R"(
            local kinds = {}
            local function check(grid, cell, kind) grid:SetItem(cell.x, cell.y, kind) end
            function kinds.write(grid, cell, kind) check(grid, cell, kind) end
            return kinds
        )");
        // Reads nothing but floor.grid, so a plain table such as { grid = f } serves as a floor.
        // Both end nodes and the search use the same AStarGrid, which FindPath insists on.
        AddModule("game.dungeon.Walker", R"(
            local Walker = {}
            Walker.__index = Walker
            function Walker.new(floor)
                return setmetatable({ paths = AStarGrid(floor.grid) }, Walker)
            end
            function Walker:route(from, to)
                local g = self.paths
                return AStar.FindPath(g:GetNodeFromPosition(from.x, from.y), g:GetNodeFromPosition(to.x, to.y), g)
            end
            return Walker
        )");
    }
};

TEST_F(DungeonLuaTest, ModulesGenerateFloorsAndDrawCells) {
    engine::Random::InitState(21);
    // The second Generate reuses the generator's grid, so rawequal holds and f.grid now shows the
    // second floor; a script that wants to keep the first one must copy it. On 31 x 25 the box
    // cells must lie in x 1..29 and y 1..23, inside the outer ring. Boxes are drawn at level 1
    // before RandomMonsterSlot is asked, since handing out boxes is what fills the monster pool.
    EXPECT_EQ(Eval(R"((function()
        local Floor = require "game.dungeon.Floor"
        local f = Floor.new(31, 25)
        local again = f.generator:Generate(31, 25, nil)
        local boxes = f:boxes(2, 1)
        local ok = type(boxes) == "table" and #boxes >= 1
        for i, b in ipairs(boxes) do ok = ok and b.x > 0 and b.x < 30 and b.y > 0 and b.y < 24 end
        return rawequal(again, f.grid), f.grid.SizeX, f.grid.SizeY, ok, f.grid:RandomMonsterSlot() ~= nil
    end)())"),
              "true,31,25,true,true");
    // The same seed makes the same floor for scripts as for native code.
    engine::Random::InitState(5);
    auto cells = Eval("(require 'game.dungeon.Floor').new(24, 20):open_cells()");
    // Seeds again because the script's floor has used up draws; without this the native floor
    // would start from a later random state and the counts could differ.
    engine::Random::InitState(5);
    jex::DungeonGenerator gen;
    // std::nullopt matches the nil that Floor.new passes when no algorithm is named.
    auto g = gen.Generate(24, 20, std::nullopt);
    int open = 0;
    for (auto t : g->GetEnumerator()) open += t == jex::TileType::Floor;
    EXPECT_EQ(cells, std::to_string(open));
    // The algorithm name is accepted in capitals here and in small letters in the next test, so
    // its case does not matter.
    EXPECT_EQ(Eval("(require 'game.dungeon.Floor').new(10, 8, 'SQUARE').grid:GetItem(0, 0) == TileType.Wall"),
              "true");
}

TEST_F(DungeonLuaTest, KindsOutsideTheirEnumerationAreErrors) {
    EXPECT_NE(
        ErrorOf("local f = (require 'game.dungeon.Floor').new(10, 8, 'square') f:place(Vector2Int(1, 1), 9)")
            .find("9 is no TileType"),
        std::string::npos);
    // Positions in the message count from 1, as in Lua: in {0, 7, 0} the 7 is metas[2].
    EXPECT_NE(ErrorOf("AStarGrid(3, 1, {0, 7, 0})").find("metas[2]: 7 is no MetaType"), std::string::npos);
    EXPECT_NE(ErrorOf("Node(0, 0, -1)").find("is no MetaType"), std::string::npos);
    EXPECT_NE(ErrorOf("GridTileType():SetSize(2, 2, 8)").find("no TileType"), std::string::npos);
    EXPECT_NE(ErrorOf("DungeonGenerator():Generate(9, 30)").find("at least 10"), std::string::npos);
    EXPECT_NE(ErrorOf("DungeonGenerator():Generate(20, 20, 'maze')").find("maze"), std::string::npos);
    EXPECT_NE(ErrorOf("GridTileType():IsInBounds(0, 0)").find("Size has not been set"), std::string::npos);
    // ErrorOf answers "no error" when the chunk runs to its end. The grid has a size but no pools
    // yet, and writing a cell must still work.
    EXPECT_EQ(
        ErrorOf("local g = DungenonGrid() g:SetSize(3, 3, TileType.Wall) g:SetItem(1, 1, TileType.Floor)"),
        "no error");
}

TEST_F(DungeonLuaTest, PathsOnFloorsAreListsOfTheGridsOwnNodes) {
    engine::Random::InitState(8);
    // The path leaves out its start: from x 1 to x 4 it holds 2, 3, 4, so Count is 3 and the pairs
    // indices add up to 1 + 2 + 3 = 6. GetNodes runs row by row and counts from 1, so (4,1) on a
    // grid 6 wide sits at 4 + 1 * 6 + 1 = 11. rawequal shows that the path holds that very node,
    // not a copy, with the search's gCost and parent still on it.
    EXPECT_EQ(Eval(R"((function()
        local f = DungenonGrid()
        f:SetSize(6, 3, TileType.Wall)
        for x = 1, 4 do f:SetItem(x, 1, TileType.Floor) end
        local Walker = require "game.dungeon.Walker"
        local w = Walker.new({ grid = f })
        local path = w:route(Vector2Int(1, 1), Vector2Int(4, 1))
        local xs = {}
        for i, n in ipairs(path) do xs[#xs + 1] = n.x end
        local viaPairs = 0
        for i, n in pairs(path) do viaPairs = viaPairs + i end
        local nodes = w.paths:GetNodes()
        local last = path[path.Count]
        return path.Count, #path, table.concat(xs, " "), viaPairs, rawequal(last, nodes[4 + 1 * 6 + 1]),
               last.gCost, last.parent.x, path[0] == nil, path[path.Count + 1] == nil, tostring(last)
    end)())"),
              "3,3,2 3 4,6,true,3,3,true,true,x:4,y:1");
    EXPECT_NE(ErrorOf("local g = AStarGrid(2, 1, nil) g:GetNodes():Add(Node(0, 0, 0))").find("read-only"),
              std::string::npos);
    // Both grids are 2 x 1, so the foreign node's coordinates would be valid in either; what
    // counts is which grid owns the node.
    EXPECT_NE(ErrorOf("local a, b = AStarGrid(2, 1, nil), AStarGrid(2, 1, nil) "
                      "AStar.FindPath(a:GetNodeFromPosition(0, 0), b:GetNodeFromPosition(1, 0), a)")
                  .find("does not belong to the grid"),
              std::string::npos);
    EXPECT_NE(
        ErrorOf(
            "local a = AStarGrid(2, 1, nil) AStar.FindPath(Node(0, 0, 0), a:GetNodeFromPosition(1, 0), a)")
            .find("start node"),
        std::string::npos);
}

TEST_F(DungeonLuaTest, WorldMapGridsFromKindArrays) {
    // Kinds are listed row by row, so columns 0 and 1 are land and 2 and 3 sea. Without the boat
    // there is no route. With it at (2,1) the way across leads through that cell, which makes 5
    // steps from (0,0) to (3,0) instead of the straight 3. A route to its own start is an empty
    // list, not nil. AddExcept comes after the routes so that it cannot alter them; it then takes
    // (0,1) out of GetConnections, which leaves 1, while GetNearbyWalkableNode4 still counts 2.
    EXPECT_EQ(Eval(R"((function()
        local g = AStarGrid(4, 2, { 0, 0, 2, 2,
                                    0, 0, 2, 2 })
        local function route(a, b, c, d) return AStar.FindPath(g:GetNodeFromPosition(a, b), g:GetNodeFromPosition(c, d), g) end
        local hidden = route(0, 0, 3, 0)
        g.IsBoatVisible = true
        g.BoatX, g.BoatY = 2, 1
        local p = route(0, 0, 3, 0)
        local same = route(1, 1, 1, 1)
        g:AddExcept(0, 1)
        g:AddEstimate(3, 0, 5)
        return hidden == nil, p.Count, g:GetBoatNode().sea, same.Count, g:IsExcept(0, 1), g:GetEstimateValue(3, 0),
               g.IsPolygonValid, g:GetConnectionPolygons(0, 0, 3, 0) == nil, g:PolygonIdOf(0, 0), g:PolygonTypeOf("x"),
               g:GetNearbyWalkableNode4(0, 0).Count, #g:GetNearbyWalkableNode(0, 0), g:GetUnwalkableNodeByDir(0, 0, 2).x,
               g:GetNearbyWalkableNodeByDir(0, 0, 9).x, g:GetConnections(g:GetNodeFromPosition(0, 0)).Count
    end)())"),
              "true,5,true,0,true,5,false,true,,1,2,3,2,0,1");
}

TEST_F(DungeonLuaTest, NodesAndPoints) {
    // Clearing b and collecting garbage shows that a.parent alone keeps the node alive, and that
    // reading it twice gives the same Lua object. SetWalkable(true) turns the sea node's Meta from
    // 2 to 0. Equal points compare equal with == though they are separate objects, and op_Equality
    // accepts nil on either side.
    EXPECT_EQ(
        Eval(R"((function()
        local a, b = Node(1, 2, 2), Node(3, 4, 0)
        a.parent = b
        b = nil
        collectgarbage()
        local p = a.parent
        a.gCost, a.hCost = 5, 7
        a:SetWalkable(true)
        local v = Vector2Int(2, 3)
        local w = Vector2Int(2, 3)
        return p.x, rawequal(p, a.parent), a.fCost, a.Meta, a.walkable, a.sea, a.cost, v == w, rawequal(v, w),
               Vector2Int.op_Equality(nil, nil), Vector2Int.op_Equality(v, nil), Vector2Int.op_Inequality(v, w),
               tostring(v + Vector2Int(1, -4)), tostring(Vector2Int.op_Multiply(v, 2)), v:GetHashCode(),
               v:Equals(w), v:Equals("x"), v:Equals(nil), Vector2Int().x, v:ToVector2().y
    end)())"),
        "3,true,12,0,true,false,0,true,false,true,false,false,(3, -1),(4, 6),793,true,false,false,0,3.0");
    EXPECT_EQ(Eval("(function() local v = Vector2Int(1, 1) v.x = 9 return tostring(v) end)()"), "(9, 1)");
    EXPECT_NE(ErrorOf("Node(1, 1, 0).x = 3").find("x"), std::string::npos);
}

TEST_F(DungeonLuaTest, ListsAreSharedWithNativeCode) {
    auto names = std::make_shared<jexlua::VectorList<std::string>>(std::vector<std::string>{"a", "c"});
    // The shared pointer is pushed as its list interface, so Lua and this test own the same list
    // and neither works on a copy.
    jexlua::Push(lua->state(), std::static_pointer_cast<jex::ListString>(names));
    lua_setglobal(lua->state(), "names");
    // Indices start at 1, and writing at Count + 1 appends. The list goes a c, a b c, a b c d, a b
    // c d e, A b c d e, then A b d e after Remove and b d e after RemoveAt(1). Remove tells
    // whether it found the value; IndexOf gives nil when it did not.
    EXPECT_EQ(Eval(R"((function()
        names:Insert(2, "b")
        names:Add("d")
        names[5] = "e"
        names[1] = "A"
        local removed = names:Remove("c")
        local missing = names:Remove("zz")
        names:RemoveAt(1)
        return names.Count, names[1], names:IndexOf("e"), names:IndexOf("zz") == nil, names:Contains("d"),
               removed, missing, tostring(names)
    end)())"),
              "3,b,3,true,true,true,false,list of 3");
    EXPECT_EQ(names->items, (std::vector<std::string>{"b", "d", "e"}));
    EXPECT_NE(ErrorOf("names[7] = 'x'").find("outside 1 .. 3"), std::string::npos);
    EXPECT_NE(ErrorOf("names:Insert(0, 'x')").find("outside"), std::string::npos);
    // Appended behind the bindings' back: scripts must see the fourth entry at once, so no count
    // or content may be cached on the Lua side.
    names->items.push_back("native");
    EXPECT_EQ(Eval("names[4], #names"), "native,4");
    EXPECT_EQ(Eval("(function() names:Clear() return names.Count end)()"), "0");
}

}  // namespace
