#include "dungeon/DungeonGenerator.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "dungeon/RandomDungenon.h"
#include "dungeon/RandomLevelGenerator.h"

namespace jex {

namespace {
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace

DungeonGenerator::DungeonGenerator() : m_grid(std::make_shared<DungenonGrid>()) {}

std::shared_ptr<DungenonGrid> DungeonGenerator::Generate(int sizeX, int sizeY,
                                                         const std::optional<std::string>& algorithm) {
    CheckGridCells(sizeX, sizeY, "A dungeon floor");
    if (_Functors.empty()) _Functors.emplace_back("square", &DungeonGenerator::SquareGenerate);
    if (algorithm) {
        GenerateFunctor f = nullptr;
        for (const auto& [name, fn] : _Functors)
            if (SameIgnoringCase(name, *algorithm)) f = fn;
        if (!f) throw std::out_of_range(fmt::format("No dungeon algorithm is named \"{0}\"", *algorithm));
        (this->*f)(sizeX, sizeY);
    } else {
        RandomLevelGenerate(sizeX, sizeY);
    }
    return m_grid;
}

void DungeonGenerator::SquareGenerate(int szX, int szY) {
    DungenonGrid& g = *m_grid;
    g.SetSize(szX, szY, TileType::Floor);
    // A grid that held a floor before keeps its cells where the size stays: the inside starts fresh,
    // written directly so that the pools the square floor keeps (the monster pools) stay untouched.
    g.FillCells(TileType::Floor);
    g.SetSquare(true);
    for (int x = 0; x < szX; ++x) {
        g.SetItem(x, 0, TileType::Wall);
        g.SetItem(x, szY - 1, TileType::Wall);
    }
    for (int y = 0; y < szY; ++y) {
        g.SetItem(0, y, TileType::Wall);
        g.SetItem(szX - 1, y, TileType::Wall);
    }
    g.UpdateBoxSlotsWaitingFor(nullptr);
    g.UpdateEmptySlots();
}

void DungeonGenerator::RandomLevelGenerate(int szX, int szY) {
    DungenonGrid& g = *m_grid;
    CheckGridCells(szX, szY, "A dungeon floor");
    if (szX >= 1 && szY >= 1 && (szX < kMinRandomLevelSide || szY < kMinRandomLevelSide))
        throw std::invalid_argument(
            fmt::format("A random-level floor needs both sides at least {0} cells so that its rooms always "
                        "fit ({1} x {2} asked)",
                        kMinRandomLevelSide, szX, szY));
    g.SetSize(szX, szY, TileType::Empty);
    RandomLevelGenerator gen;
    static constexpr std::array<float, 4> kChances{0.2f, 0.3f, 0.25f, 0.25f};
    gen.SetDirectionChance(kChances);
    gen.Generate(szX, szY);
    // Every pool is replaced below, so the withdrawals that the copy would make from the old ones
    // are of no consequence: they are dropped first, which keeps the copy linear.
    g.DropPoolsBeforeRefill();
    for (int x = 0; x < szX; ++x)
        for (int y = 0; y < szY; ++y) {
            TileType t = gen.At(x, y);
            g.SetItem(x, y, t == TileType::Door ? TileType::Floor : t);
        }
    g.UpdateBoxSlotsWaitingFor(&gen.BoxSlotsWaitingFor());
    g.UpdateEmptySlots();
}

void DungeonGenerator::RoomAndMazeGenerate(int szX, int szY) {
    DungenonGrid& g = *m_grid;
    g.SetSize(szX, szY, TileType::Empty);
    RandomDungenon gen;
    gen.RandomRooms(2, 5);
    gen.SetWindingPercent(15);
    gen.SetExtraConnectorChance(20);
    gen.Generate(szX, szY);
    // Through SetItem, so that the box and monster pools the grid holds lose the cells that no
    // longer fit them; the pools themselves stay.
    for (int x = 0; x < szX; ++x)
        for (int y = 0; y < szY; ++y) {
            const TileType t = gen.At(x, y);
            g.SetItem(x, y, t == TileType::Door ? TileType::Floor : t);
        }
    g.UpdateEmptySlots();
}

}  // namespace jex
