/*
 * Carves a level into a grid of wall cells and then lists where boxes may stand. Generate runs its
 * stages in a fixed order on one shared grid: rooms come first, since the corridors, the spokes
 * and the length of the walk are computed from the room list, then wide floor is filled, and the
 * box slots are read from the finished cells. The stages change the grid through Set, which
 * ignores positions outside it. They also share one random source, so an added, dropped or
 * reordered draw changes what follows.
 */
#include "dungeon/RandomLevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "dungeon/BuriedWalls.h"
#include "dungeon/Direction.h"

namespace jex {

namespace {
bool IsOpen(TileType t) {
    return t == TileType::Floor || t == TileType::Door;
}
}  // namespace

// Fewer than four values leave the remaining chances as they were. The walk reads running sums
// that Generate builds at its start, so a later change does not affect that floor.
void RandomLevelGenerator::SetDirectionChance(std::span<const float> chances) {
    for (std::size_t i = 0; i < 4 && i < chances.size(); ++i) _DirectionChance[i] = chances[i];
}

TileType RandomLevelGenerator::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _DungenonWidth || y >= _DungenonHeight || _DungenonData.empty())
        return TileType::Empty;
    return _DungenonData[Index(x, y)];
}

void RandomLevelGenerator::Set(int x, int y, TileType t) {
    if (x < 0 || y < 0 || x >= _DungenonWidth || y >= _DungenonHeight) return;
    _DungenonData[Index(x, y)] = t;
    // The listener stays silent until Generate sets _emit, so stages run on cells from LoadCells
    // alone raise no events. A cell that already has type t is still reported.
    if (_emit && DungenonDataChangedEvent) DungenonDataChangedEvent(x, y, t);
}

// Tests the whole rectangle, so the uncarved cells inside a room's ring count as well. The far
// edges are excluded here, unlike in RectInt::Contains.
bool RandomLevelGenerator::InRoom(const Vector2Int& p) const {
    for (const auto& r : _Rooms)
        if (r.X <= p.x && p.x < r.X + r.Width && r.Y <= p.y && p.y < r.Y + r.Height) return true;
    return false;
}

void RandomLevelGenerator::LoadCells(int width, int height, const std::vector<TileType>& cells) {
    _DungenonWidth = width;
    _DungenonHeight = height;
    _DungenonData = cells;
    _DungenonData.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), TileType::Wall);
    if (_BoxSlotsWaitFor.empty()) _BoxSlotsWaitFor.resize(4);
}

void RandomLevelGenerator::Generate(int width, int height) {
    // Stage 1, preparation.
    if (_BoxSlotsWaitFor.empty()) _BoxSlotsWaitFor.resize(4);
    _DungenonWidth = width;
    _DungenonHeight = height;
    _DungenonData.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), TileType::Wall);
    float c = 0;
    // Running sums turn one draw into a direction: the default chances become about 0.3, 0.5, 0.75
    // and 1.
    for (std::size_t i = 0; i < 4; ++i) _cumulative[i] = c = c + _DirectionChance[i];
    _emit = true;
    if (DungenonDataChangedEvent) DungenonDataChangedEvent(0, 0, At(0, 0));

    AddRooms();        // stage 2
    ConnectRooms();    // stage 3
    RandomStatus();    // stage 4
    RandomWalk();      // stages 5 and 6
    FillLargeFloor();  // stage 7
    GenerateBoxSlots();
}

void RandomLevelGenerator::AddRooms() {
    static constexpr std::array<int, 3> kSizes{0, 2, 4};
    const int W = _DungenonWidth, H = _DungenonHeight;
    const int wanted = random.Next(_MinRoomCount, _MaxRoomCount + 1);
    int failures = 0;
    while (failures < 10 && static_cast<int>(_Rooms.size()) < wanted) {
        const int side = std::min(5, std::min(W, H) - 4);
        const int extra = random.Next(std::span<const int>(kSizes));
        const int axis = random.Next(0, 2);
        const int width = axis == 0 ? side + extra : side;
        const int height = axis == 0 ? side : side + extra;
        const int x = random.Next(3, W - width - 3);
        const int y = random.Next(3, H - height - 3);
        // A position that does not fit is drawn again without counting as a failure, so the loop
        // relies on a map large enough to offer fitting ones. With W = 51 and width 9, x runs from
        // 3 to 38 and the room's end, at most 47, stays below 50.
        if (!(x >= 3 && y >= 3 && y + height < H - 1 && x + width < W - 1)) continue;
        const RectInt room(x, y, width, height);
        if (std::any_of(_Rooms.begin(), _Rooms.end(),
                        [&](const RectInt& r) { return room.IntersectsWith(r); })) {
            // Ten overlaps in a row end the search, so a floor may get fewer rooms than wanted.
            ++failures;
            continue;
        }
        _Rooms.push_back(room);
        for (int col = x; col < x + width; ++col) {
            Carve(col, y);
            Carve(col, y + height - 1);
        }
        for (int row = y; row < y + height; ++row) {
            Carve(x, row);
            Carve(x + width - 1, row);
        }
        failures = 0;
    }
}

void RandomLevelGenerator::ConnectRooms() {
    // By Y, ascending; of two rooms on the same row the one placed second comes first. At most
    // _MaxRoomCount (2) rooms stand.
    if (_Rooms.size() == 2 && !(_Rooms[0].Y < _Rooms[1].Y)) std::swap(_Rooms[0], _Rooms[1]);
    if (_Rooms.size() > 2)
        std::stable_sort(_Rooms.begin(), _Rooms.end(),
                         [](const RectInt& a, const RectInt& b) { return a.Y < b.Y; });
    auto row = [this](int y, int fromX, int count) {
        for (int i = 0; i < count; ++i) Carve(fromX + i, y);
    };
    auto column = [this](int x, int fromY, int count) {
        for (int i = 0; i < count; ++i) Carve(x, fromY + i);
    };
    for (std::size_t i = 0; i + 1 < _Rooms.size(); ++i) {
        const RectInt& A = _Rooms[i];
        const RectInt& B = _Rooms[i + 1];
        const int aR = A.X + A.Width, bR = B.X + B.Width;
        if (aR < B.X) {
            const int ya = random.Next(A.Y, A.Y + A.Height);
            const int yb = random.Next(B.Y, B.Y + B.Height);
            // The corridor bends halfway across the gap. With aR = 8 and B.X = 15, dx is 7 and h
            // is 3: the first row covers x 8 to 10, the column stands at x 11, and the second row
            // covers 11 to 14, ending beside B. The + 1 makes the column include both rows.
            const int dx = B.X - aR, h = dx / 2;
            row(ya, aR, h);
            column(aR + h, std::min(ya, yb), std::max(ya, yb) - std::min(ya, yb) + 1);
            row(yb, aR + h, dx - h);
        } else if (bR < A.X) {
            const int yb = random.Next(B.Y, B.Y + B.Height);
            const int ya = random.Next(A.Y, A.Y + A.Height);
            const int dx = A.X - bR, h = dx / 2;
            row(yb, bR, h);
            column(bR + h, std::min(ya, yb), std::max(ya, yb) - std::min(ya, yb) + 1);
            row(ya, bR + h, dx - h);
        } else {
            const int xa = random.Next(A.X, aR);
            const int xb = random.Next(B.X, bR);
            // The rooms overlap or touch in x, so IntersectsWith has forced a free row between
            // them, and with A sorted first dy is at least 1. For dy = 1, h is 0 and the first
            // column is empty; the row and a second column of one cell make the link.
            const int aB = A.Y + A.Height, dy = B.Y - aB, h = dy / 2;
            column(xa, aB, h);
            row(aB + h, std::min(xa, xb), std::max(xa, xb) - std::min(xa, xb) + 1);
            column(xb, aB + h, dy - h);
        }
    }
}

void RandomLevelGenerator::RandomStatus() {
    if (_Rooms.empty()) return;
    const RectInt *left = &_Rooms[0], *top = &_Rooms[0], *right = &_Rooms[0], *bottom = &_Rooms[0];
    for (const auto& r : _Rooms) {
        if (r.X < left->X) left = &r;
        if (r.Y < top->Y) top = &r;
        if (r.X + r.Width > right->X + right->Width) right = &r;
        if (r.Y + r.Height > bottom->Y + bottom->Height) bottom = &r;
    }
    // The four draws come in this order whether or not their spoke is kept.
    std::array<RandomInformation, 4> spokes{};
    // The left and top spokes start on the room's own outline, the right and bottom ones a cell
    // past it, since X + Width and Y + Height already lie outside.
    spokes[0] = {{left->X, random.Next(left->Y, left->Y + left->Height)}, {-1, 0}};
    spokes[1] = {{random.Next(top->X, top->X + top->Width), top->Y}, {0, -1}};
    spokes[2] = {{right->X + right->Width, random.Next(right->Y, right->Y + right->Height)}, {1, 0}};
    spokes[3] = {{random.Next(bottom->X, bottom->X + bottom->Width), bottom->Y + bottom->Height}, {0, 1}};
    for (const auto& s : spokes) {
        if (!CanFill(s.position)) continue;
        Carve(s.position.x, s.position.y);
        Vector2Int pos = s.position;
        // A spoke only moves on, never back (rooms keep a free cell between them), so it ends at the
        // border; the bound only guards that reasoning.
        for (std::int64_t guard = std::int64_t{_DungenonWidth} * _DungenonHeight; guard > 0; --guard) {
            auto next = NextDirection(s.dir, pos);
            if (!next) break;
            Carve(next->x, next->y);
            pos = *next;
        }
    }
}

std::optional<Vector2Int> RandomLevelGenerator::NextDirection(const Vector2Int& dir,
                                                              const Vector2Int& pos) const {
    std::array<Vector2Int, 3> candidates{dir, dir.x != 0 ? Vector2Int(0, -1) : Vector2Int(-1, 0),
                                         dir.x != 0 ? Vector2Int(0, 1) : Vector2Int(1, 0)};
    for (const auto& c : candidates) {
        const Vector2Int n = pos + c;
        // A candidate outside the fillable area ends the spoke at once, without a try at the
        // remaining ones. Only a cell inside a room leads to the next candidate, which takes the
        // spoke sideways around that room.
        if (!CanFill(n)) return std::nullopt;
        if (InRoom(n)) continue;
        return n;
    }
    return std::nullopt;
}

void RandomLevelGenerator::RandomWalk() {
    const int W = _DungenonWidth, H = _DungenonHeight;
    // Stage 5: a start on floor.
    Vector2Int start;
    do {
        const int x = random.Next(1, W - 1);
        const int y = random.Next(1, H - 1);
        start = {x, y};
    } while (At(start) != TileType::Floor);
    Carve(start.x, start.y);
    _walker = start;

    // Stage 6.
    const std::int32_t d = WrapMul(W - 2, H - 2);
    // Fewer rooms give a longer walk. For 51 by 51, d is 49 * 49 = 2401: with two rooms k is 1 and
    // the target lies in 168 to 335, with one room k is 2 and it lies in 336 to 671.
    const int k = _MaxRoomCount + 1 - static_cast<int>(_Rooms.size());
    const int lower = static_cast<int>(std::trunc(static_cast<double>(d) * 0.07 * k));
    const int upper = static_cast<int>(std::trunc(static_cast<double>(d) * 0.14 * k));
    const int target = random.Next(lower, upper);
    int carved = 0;
    while (target > 0 && carved < target) {
        const float r = random.Next(0.f, 1.f);
        int direction = 0;
        // The first running sum not below r wins: with the default chances, 0.4 gives index 1. If
        // r lies above all four sums, index 0 stands.
        for (int i = 0; i < 4; ++i)
            if (r <= _cumulative[static_cast<std::size_t>(i)]) {
                direction = i;
                break;
            }
        const int steps = random.Next(1, 5);
        for (int s = 0; s < steps; ++s) {
            const Vector2Int next = _walker + Direction::CARDINAL[static_cast<std::size_t>(direction)];
            if (!CanFill(next)) break;
            _walker = next;
            // Steps over existing floor or through a room move the walker but do not count, so the
            // target is a number of new cells outside the rooms.
            if (At(next) != TileType::Floor && !InRoom(next)) {
                Carve(next.x, next.y);
                ++carved;
            }
        }
    }
}

void RandomLevelGenerator::FillLargeFloor() {
    const int W = _DungenonWidth, H = _DungenonHeight;
    std::vector<std::uint8_t> marked(_DungenonData.size(), 0);
    std::vector<Vector2Int> toFill;
    auto isMarked = [&](const Vector2Int& p) { return marked[Index(p.x, p.y)] != 0; };
    // A visit marks the cell when its eight neighbours are floor and its unmarked neighbours form
    // one arc, then visits the unmarked neighbours depth first. The stack keeps that order: a frame
    // is a marked cell and the next neighbour it is to look at.
    struct Frame {
        Vector2Int cell;
        int next;
    };
    std::vector<Frame> stack;
    auto enter = [&](const Vector2Int& p) {
        // At gives Empty outside the grid, so a border cell fails here, before isMarked could
        // index past the grid.
        for (const auto& d : Direction::ALL)
            if (At(p + d) != TileType::Floor) return false;
        std::array<Vector2Int, 8> open;
        std::size_t n = 0;
        for (const auto& d : Direction::ALL)
            if (!isMarked(p + d)) open[n++] = d;
        if (!Direction::ByPass(std::span<const Vector2Int>(open.data(), n))) return false;
        marked[Index(p.x, p.y)] = 1;
        toFill.push_back(p);
        return true;
    };
    for (int x = 1; x <= W - 2; ++x)
        for (int y = 1; y <= H - 2; ++y) {
            if (marked[Index(x, y)] || !enter({x, y})) continue;
            stack.push_back({{x, y}, 0});
            while (!stack.empty()) {
                Frame& f = stack.back();
                if (f.next == 8) {
                    stack.pop_back();
                    continue;
                }
                // The counter is advanced before the push, because push_back may move the frames
                // and leave f dangling.
                const Vector2Int n = f.cell + Direction::ALL[static_cast<std::size_t>(f.next++)];
                if (!isMarked(n) && enter(n)) stack.push_back({n, 0});
            }
        }
    // Filling waits until the search is over, so the floor tests above all saw the unchanged grid;
    // the marks alone carry the progress.
    for (const auto& p : toFill) Set(p.x, p.y, TileType::Wall);
}

void RandomLevelGenerator::GenerateBoxSlots() {
    for (auto& p : _BoxSlotsWaitFor) p.Clear();
    const int W = _DungenonWidth, H = _DungenonHeight;
    std::vector<TileType> copy = _DungenonData;
    auto cell = [&](const Vector2Int& p) { return copy[Index(p.x, p.y)]; };
    for (int x = 1; x <= W - 2; ++x)
        for (int y = 1; y <= H - 2; ++y) {
            const Vector2Int p(x, y);
            if (cell(p) == TileType::Item) continue;
            bool nearItem = false;
            for (const auto& d : Direction::ALL)
                if (cell(p + d) == TileType::Item) nearItem = true;
            if (nearItem) continue;
            int m = 0;
            for (const auto& d : Direction::CARDINAL)
                if (IsOpen(cell(p + d))) ++m;
            if (m == 0) continue;
            // Wall cells pass in about one of twenty cases. The draw is made only for walls that
            // got past the tests above, so moving those tests changes the random sequence.
            if (cell(p) == TileType::Wall && random.Next(0, 20) != 0) continue;
            std::array<Vector2Int, 8> open;
            std::size_t n = 0;
            for (const auto& d : Direction::ALL)
                if (cell(p + d) != TileType::Wall) open[n++] = d;
            // m runs from 1 to 4 here, so m - 1 picks one of the four lists. A cell with a single
            // open side is taken even if its non-wall neighbours do not form one arc.
            if (Direction::ByPass(std::span<const Vector2Int>(open.data(), n)) || m == 1) {
                _BoxSlotsWaitFor[static_cast<std::size_t>(m - 1)].Add(p);
                // Marked in the copy only: later cells see the mark and keep away, so no two slots
                // touch, even diagonally, while the floor itself stays as it is.
                copy[Index(x, y)] = TileType::Item;
            }
        }
}

void RandomLevelGenerator::RemoveExtraWalls() {
    for (const auto& p :
         BuriedWalls(_DungenonWidth, _DungenonHeight, [this](int x, int y) { return At(x, y); }))
        Set(p.x, p.y, TileType::Empty);
}

void RandomLevelGenerator::FillRound(TileType type, int x, int y) {
    for (const auto& d : Direction::ALL) {
        const Vector2Int n = Vector2Int(x, y) + d;
        if (IsOpen(At(n))) Set(n.x, n.y, type);
    }
}

bool RandomLevelGenerator::DiagonalHas(const Vector2Int&, int x, int y, std::span<const TileType> tts) const {
    for (const auto& o : Direction::INTERCARDINAL) {
        const int dx = x + o.x, dy = y + o.y;
        if (dx < 2 || dy < 2 || dx >= _DungenonWidth || dy >= _DungenonHeight) continue;
        const TileType v = At(dx, dy);
        // The cells (dx, y) and (x, dy) touch both the centre and the diagonal. A listed type on
        // the diagonal counts only when it differs from both of them, so that it meets the centre
        // at the corner alone.
        if (std::find(tts.begin(), tts.end(), v) != tts.end() && v != At(dx, y) && v != At(x, dy))
            return true;
    }
    return false;
}

}  // namespace jex
