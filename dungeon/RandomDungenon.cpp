/*
 * Builds a floor in fixed stages over two parallel grids: one of tile types and one of region ids,
 * where -1 means no region. Rooms and mazes are carved under a running region number, and the
 * connecting stage then reads those ids to find walls worth opening as doors. Dead ends are
 * filled, rooms get a spur, and box candidates are collected last from the finished layout.
 * RandomBoxs and RemoveExtraWalls work on the result of Generate and are called separately. All
 * stages share one random source, so adding, dropping or reordering a draw changes everything that
 * follows.
 */
#include "dungeon/RandomDungenon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "dungeon/BuriedWalls.h"
#include "dungeon/Direction.h"
#include "dungeon/GridLimits.h"
#include "foundation/Extensions.h"
#include "foundation/SmallList.h"

namespace jex {

namespace {
bool IsOpen(TileType t) {
    return t == TileType::Floor || t == TileType::Door;
}

// A wall cell between regions and the region ids around it, in order of first appearance.
struct Connector {
    Vector2Int pos;
    std::vector<std::int32_t> regions;
};
}  // namespace

// The upper end is excluded: RandomRooms(5, 8) yields 5, 6 or 7.
void RandomDungenon::RandomRooms(int min, int max) {
    _NumRoomTries = random.Next(min, max);
}

// Writes both grids together, so a carved cell carries the id of the latest StartRegion. Call
// StartRegion first, or the cell joins the previous region.
void RandomDungenon::Carve(const Vector2Int& p) {
    _DungenonData.SetItem(p.x, p.y, TileType::Floor);
    _DungenonRegions.SetItem(p.x, p.y, _CurrentRegion);
}

void RandomDungenon::MarkRegion(int x, int y, int width, int height) {
    for (int i = x; i < x + width; ++i)
        for (int j = y; j < y + height; ++j) _DungenonRegions.SetItem(i, j, _CurrentRegion);
}

void RandomDungenon::fill(TileType type, int x, int y, int width, int height) {
    for (int i = x; i < x + width; ++i)
        for (int j = y; j < y + height; ++j) _DungenonData.SetItem(i, j, type);
}

void RandomDungenon::Generate(int width, int height) {
    // Stage 1, preparation.
    CheckGridCells(width, height, "A rooms-and-mazes floor");
    // CheckGridCells lets sides below 1 through, so they are turned away here, before any member
    // changes.
    if (width < 1 || height < 1)
        throw std::invalid_argument("A rooms-and-mazes floor needs both sides at least 1");
    _DungenonWidth = width;
    _DungenonHeight = height;
    _DungenonBounds = RectInt(0, 0, width, height);
    _DungenonData = Grid<TileType>();
    _DungenonData.SetSize(width, height, TileType::Empty);
    _DungenonRegions = Grid<std::int32_t>();
    _DungenonRegions.SetSize(width, height, -1);
    _CurrentRegion = -1;
    // Empty is only the default given to the grid. The stages take Wall as uncarved rock, so the
    // cells must be Wall before the first room is placed.
    FillArray(TileType::Wall, _DungenonData);
    FillArray(std::int32_t{-1}, _DungenonRegions);

    // The order matters. Mazes take only the rock that rooms left, doors need the region ids of
    // both, dead ends can be judged only once doors count as exits, and spurs must see which room
    // sides have been opened.
    AddRoom();           // stage 2
    GrowInEmptySpace();  // stage 3
    ConnectRegions();    // stage 4
    EmitDungenonDataChanged();
    RemoveDeadEnds();    // stage 5
    FillRooms();         // stage 6
    GenerateBoxSlots();  // stage 7
}

void RandomDungenon::AddRoom() {
    static constexpr std::array<int, 2> kExtra{0, 2};
    const int W = _DungenonWidth, H = _DungenonHeight;
    int misses = 0;
    // _NumRoomTries is the number of rooms to place, not of attempts. A rejected placement still
    // uses up its four draws, and only an unbroken run of misses ends the loop early.
    while (static_cast<int>(_Rooms.size()) < _NumRoomTries && misses < kMaxRoomMisses) {
        const int extra = random.Next(std::span<const int>(kExtra));
        const int axis = random.Next(0, 2);
        const int width = axis == 0 ? 3 + extra : 3;
        const int height = axis == 0 ? 3 : 3 + extra;
        // Twice a whole number plus one is always odd: with W = 51 and width = 3, a draw of 7.9
        // gives 2 * 7 + 1 = 15. Odd corners and odd sides leave at least one wall cell between
        // rooms that do not overlap: a room over columns 1 to 3 can be followed at column 5 at the
        // earliest.
        const int x =
            2 * static_cast<int>(std::trunc(random.Next(0.f, static_cast<float>(W - width) * 0.5f))) + 1;
        const int y =
            2 * static_cast<int>(std::trunc(random.Next(0.f, static_cast<float>(H - height) * 0.5f))) + 1;
        const RectInt room(x, y, width, height);
        // The column and row just past the room must lie inside the outermost ones, so that a wall
        // and the map's border remain beyond it.
        if (!(y + height < H - 1 && x + width < W - 1) ||
            std::any_of(_Rooms.begin(), _Rooms.end(),
                        [&](const RectInt& r) { return room.IntersectsWith(r); })) {
            ++misses;
            continue;
        }
        misses = 0;
        _Rooms.push_back(room);
        StartRegion();
        for (int i = x; i < x + width; ++i)
            for (int j = y; j < y + height; ++j) Carve({i, j});
    }
}

void RandomDungenon::GrowInEmptySpace() {
    for (int y = 1; y < _DungenonHeight; y += 2)
        for (int x = 1; x < _DungenonWidth; x += 2)
            if (At(x, y) == TileType::Wall) GrowMaze({x, y});
}

// Depth-first carving with cells as the stack: it extends from the newest cell and steps back when
// that cell has no way on. Moves are two cells long, so corridors stay on odd coordinates with
// rock between them.
void RandomDungenon::GrowMaze(const Vector2Int& start) {
    StartRegion();
    Carve(start);
    SmallList<Vector2Int> cells;
    cells.Add(start);
    std::optional<Vector2Int> last;
    std::array<Vector2Int, 4> open;
    while (cells.Count() > 0) {
        const Vector2Int c = cells.Last();
        int n = 0;
        // The test three cells out keeps the target off the map's edge; the test two cells out
        // keeps the maze from running into a room or an earlier corridor.
        for (const auto& d : Direction::CARDINAL)
            if (_DungenonBounds.Contains(c + d * 3) && At(c + d * 2) == TileType::Wall) open[n++] = d;
        if (n == 0) {
            cells.RemoveEnd();
            last.reset();
            continue;
        }
        Vector2Int d;
        // The search stops at n because entries of open past it are left over from earlier cells.
        const bool lastOpen = last && std::find(open.begin(), open.begin() + n, *last) != open.begin() + n;
        // The winding draw happens only when going straight on is possible. At 0 percent only a
        // draw of 0 leads to a fresh choice, about one step in a hundred, and that choice may pick
        // the same direction again.
        if (lastOpen && !(_WindingPercent >= random.Next(0, 100))) {
            d = *last;
        } else {
            d = open[static_cast<std::size_t>(random.Next(0, n))];
            last = d;
        }
        Carve(c + d);
        Carve(c + d * 2);
        cells.Add(c + d * 2);
    }
}

// Looks at the ring of cells just outside the room, corners included in the first loop; a single
// cell that is not Wall counts as an opening.
bool RandomDungenon::IsRoomOpened(const RectInt& room) const {
    for (int i = room.X - 1; i <= room.X + room.Width; ++i)
        if (At(i, room.Y - 1) != TileType::Wall || At(i, room.Y + room.Height) != TileType::Wall) return true;
    for (int j = room.Y; j < room.Y + room.Height; ++j)
        if (At(room.X - 1, j) != TileType::Wall || At(room.X + room.Width, j) != TileType::Wall) return true;
    return false;
}

void RandomDungenon::ConnectRegions() {
    const int W = _DungenonWidth, H = _DungenonHeight;
    std::vector<Connector> connectors;
    for (int x = 1; x <= W - 2; ++x)
        for (int y = 1; y <= H - 2; ++y) {
            const Vector2Int p(x, y);
            if (At(p) != TileType::Wall) continue;
            Connector c{p, {}};
            for (const auto& d : Direction::CARDINAL) {
                const std::int32_t r = _DungenonRegions.GetItem(p.x + d.x, p.y + d.y);
                if (r != -1 && std::find(c.regions.begin(), c.regions.end(), r) == c.regions.end())
                    c.regions.push_back(r);
            }
            if (c.regions.size() >= 2) connectors.push_back(std::move(c));
        }

    const std::size_t regionCount = static_cast<std::size_t>(_CurrentRegion + 1);
    // Maps each original region id to the region it now belongs to. Connectors keep their original
    // ids and are translated through mapped on each use.
    std::vector<std::int32_t> merged(regionCount);
    std::unordered_set<std::int32_t> openRegions;
    for (std::size_t i = 0; i < regionCount; ++i) {
        merged[i] = static_cast<std::int32_t>(i);
        openRegions.insert(static_cast<std::int32_t>(i));
    }
    auto mapped = [&](const Connector& c) {
        std::vector<std::int32_t> m;
        m.reserve(c.regions.size());
        for (auto r : c.regions) m.push_back(merged[static_cast<std::size_t>(r)]);
        return m;
    };

    while (!openRegions.empty() && !connectors.empty()) {
        const Connector& chosen =
            connectors[static_cast<std::size_t>(random.Next(0, static_cast<int>(connectors.size())))];
        AddJunction(chosen.pos);
        // chosen refers into connectors, whose kept elements are moved from further down, so what
        // is needed of it is taken here.
        const std::vector<std::int32_t> ids = mapped(chosen);
        const std::int32_t dest = ids.front();
        const std::vector<std::int32_t> sources(ids.begin() + 1, ids.end());
        auto isSource = [&](std::int32_t r) {
            return std::find(sources.begin(), sources.end(), r) != sources.end();
        };
        // Every region already merged into a source follows it, not only the source itself: a later
        // connector then sees its two sides as one region and is dropped instead of opening a second,
        // needless door.
        for (auto& m : merged)
            if (isSource(m)) m = dest;
        // The destination stays open even when a connector named it twice.
        for (auto r : sources)
            if (r != dest) openRegions.erase(r);

        // Leaving here also skips the extra-door draws below for the connectors still in the list.
        if (openRegions.size() == 1 &&
            std::all_of(_Rooms.begin(), _Rooms.end(), [&](const RectInt& r) { return IsRoomOpened(r); }))
            break;

        std::vector<Connector> kept;
        for (auto& c : connectors) {
            if (Extensions::ToHashSet(mapped(c)).size() > 1) {
                kept.push_back(std::move(c));
                continue;
            }
            // Both sides are already joined, so a door here makes a loop. With the default chance
            // of 20, draws 0 to 19 allow one, unless a door is directly beside it. The draw is
            // made before that test, whatever its outcome.
            const int a = random.Next(0, 100);
            if (a < _ExtraConnectorChance &&
                std::none_of(Direction::CARDINAL.begin(), Direction::CARDINAL.end(),
                             [&](const Vector2Int& d) { return At(c.pos + d) == TileType::Door; }))
                AddJunction(c.pos);
        }
        connectors = std::move(kept);
    }
}

void RandomDungenon::EmitDungenonDataChanged() {
    if (DungenonDataChangedEvent) DungenonDataChangedEvent(0, 0, At(0, 0));
}

// Sweeps until nothing changes, since filling a corridor's tip makes the next cell the new tip.
// Each change fills or spares a cell, and neither kind is looked at again, so the loop ends.
void RandomDungenon::RemoveDeadEnds() {
    const int W = _DungenonWidth, H = _DungenonHeight;
    std::unordered_set<Vector2Int> spared;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int x = 1; x <= W - 2; ++x)
            for (int y = 1; y <= H - 2; ++y) {
                const Vector2Int p(x, y);
                if (At(p) == TileType::Wall || spared.count(p)) continue;
                int exits = 0;
                bool besideSpared = false;
                for (const auto& d : Direction::CARDINAL) {
                    const Vector2Int n = p + d;
                    const bool isSpared = spared.count(n) != 0;
                    besideSpared = besideSpared || isSpared;
                    // A spared neighbour does not count as an exit. The next cell of its corridor
                    // therefore looks like a dead end too and is spared by besideSpared, which
                    // preserves the corridor back to its junction.
                    if (At(n) != TileType::Wall && !isSpared) ++exits;
                }
                if (exits != 1) continue;
                const int a = random.Next(0, 60);
                // Only 0 and 59 out of 0 to 59 pass, so a tip is spared in 2 of 60 draws. The draw
                // is made even when besideSpared already decides.
                if (a % 59 == 0 || besideSpared)
                    spared.insert(p);
                else
                    _DungenonData.SetItem(x, y, TileType::Wall);
                _DungenonRegions.SetItem(x, y, -1);
                changed = true;
            }
    }
}

void RandomDungenon::FillRooms() {
    struct Spur {
        Vector2Int from;
        Vector2Int to;
    };
    std::vector<Spur> spurs;
    for (const auto& room : _Rooms) {
        const int X = room.X, Y = room.Y, Wd = room.Width, Ht = room.Height;
        spurs.clear();
        // Spurs start only where the cell outside is still Wall, so none grows from a doorway. The
        // room's corner cells are left out, which keeps a way round the spur.
        for (int i = X + 1; i <= X + Wd - 2; ++i) {
            if (At(i, Y - 1) == TileType::Wall) {
                // A side of 3 gives r = 1, a spur of two cells; a side of 5 gives r from 1 to 3.
                // At least one cell stays open at the far end. Each possible spur draws its
                // length, though only one is built.
                const int r = random.Next(1, Ht - 1);
                spurs.push_back({{i, Y}, {i, Y + r}});
            }
            if (At(i, Y + Ht) == TileType::Wall) {
                const int r = random.Next(1, Ht - 1);
                spurs.push_back({{i, Y + Ht - 1 - r}, {i, Y + Ht - 1}});
            }
        }
        for (int j = Y + 1; j <= Y + Ht - 2; ++j) {
            if (At(X - 1, j) == TileType::Wall) {
                const int r = random.Next(1, Wd - 1);
                spurs.push_back({{X, j}, {X + r, j}});
            }
            if (At(X + Wd, j) == TileType::Wall) {
                const int r = random.Next(1, Wd - 1);
                spurs.push_back({{X + Wd - 1 - r, j}, {X + Wd - 1, j}});
            }
        }
        if (spurs.empty()) continue;
        const Spur& s = spurs[static_cast<std::size_t>(random.Next(0, static_cast<int>(spurs.size())))];
        fill(TileType::Wall, s.from, s.to.x - s.from.x + 1, s.to.y - s.from.y + 1);
    }
}

void RandomDungenon::GenerateBoxSlots() {
    _BoxSlotsWaitFor = OrderedSet<Vector2Int>();
    const int W = _DungenonWidth, H = _DungenonHeight;
    // Accepted slots are marked as Item in this copy alone. The marks stop two slots from
    // touching, even diagonally, while the real floor stays unchanged until RandomBoxs.
    Grid<TileType> copy = _DungenonData;
    auto cell = [&](const Vector2Int& p) { return GetDungenonGrid(copy, p); };
    for (int x = 1; x <= W - 2; ++x)
        for (int y = 1; y <= H - 2; ++y) {
            const Vector2Int p(x, y);
            if (cell(p) == TileType::Item ||
                std::any_of(Direction::ALL.begin(), Direction::ALL.end(),
                            [&](const Vector2Int& d) { return cell(p + d) == TileType::Item; }))
                continue;
            int m = 0;
            for (const auto& d : Direction::CARDINAL)
                if (IsOpen(cell(p + d))) ++m;
            if (m != 1 && m != 2) continue;
            bool candidate = false;
            if (cell(p) != TileType::Wall) {
                std::array<Vector2Int, 8> open;
                std::size_t n = 0;
                for (const auto& d : Direction::ALL)
                    if (IsOpen(cell(p + d))) open[n++] = d;
                candidate = Direction::ByPass(std::span<const Vector2Int>(open.data(), n));
            } else if (m == 1) {
                std::array<Vector2Int, 4> walls;
                std::size_t n = 0;
                for (const auto& d : Direction::CARDINAL)
                    if (cell(p + d) == TileType::Wall) walls[n++] = d;
                candidate = n == 3 && cell(p + walls[0] + walls[1]) == TileType::Wall &&
                            cell(p + walls[1] + walls[2]) == TileType::Wall;
            }
            if (!candidate) continue;
            _BoxSlotsWaitFor.insert(p);
            copy.SetItem(x, y, TileType::Item);
        }
}

void RandomDungenon::RandomBoxs(int cnt) {
    _MonsterMustFillSlots.clear();
    // The ordered set gives the candidates in scan order, so equal draws pick equal cells. An
    // unordered container would break that, as would filling the gap with the last element instead
    // of erasing in place.
    std::vector<Vector2Int> candidates = _BoxSlotsWaitFor.items();
    // A cnt above the number of candidates uses them all; zero or less places nothing, though the
    // monster slots are still cleared.
    const int n = std::min(cnt, static_cast<int>(candidates.size()));
    for (int k = 0; k < n; ++k) {
        const auto at = static_cast<std::size_t>(random.Next(0, static_cast<int>(candidates.size())));
        const Vector2Int p = candidates[at];
        _DungenonData.SetItem(p.x, p.y, TileType::Item);
        for (const auto& d : Direction::CARDINAL)
            if (IsOpen(At(p + d))) _MonsterMustFillSlots.insert(p + d);
        // A placed box leaves the waiting set, so another call draws only from the remaining
        // slots.
        _BoxSlotsWaitFor.erase(p);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

// Best run after RandomBoxs: a box set into a wall cell means the rock behind it is no longer
// enclosed by rock, so it stays.
void RandomDungenon::RemoveExtraWalls() {
    for (const auto& p :
         BuriedWalls(_DungenonWidth, _DungenonHeight, [this](int x, int y) { return At(x, y); }))
        _DungenonData.SetItem(p.x, p.y, TileType::Empty);
}

}  // namespace jex
