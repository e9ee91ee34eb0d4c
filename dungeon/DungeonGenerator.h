#pragma once
// How scripts make dungeon floors: Generate fills the generator's one grid by algorithm name
// ("square", any case) or, without a name, as a random-level floor, and returns that same grid.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/DungenonGrid.h"

namespace jex {

// Below this side the random level's rooms may never fit and its generation never end.
constexpr int kMinRandomLevelSide = 10;

class DungeonGenerator {
  public:
    DungeonGenerator();

    // Unknown names raise std::out_of_range before anything is done.
    std::shared_ptr<DungenonGrid> Generate(int sizeX, int sizeY, const std::optional<std::string>& algorithm);
    void SquareGenerate(int szX, int szY);
    // Sides below kMinRandomLevelSide are refused before any draw or change.
    void RandomLevelGenerate(int szX, int szY);
    // No algorithm name leads here. Sides below 1 raise the grid's size errors before any draw.
    void RoomAndMazeGenerate(int szX, int szY);

    const std::shared_ptr<DungenonGrid>& grid() const { return m_grid; }

  private:
    using GenerateFunctor = void (DungeonGenerator::*)(int, int);
    std::shared_ptr<DungenonGrid> m_grid;
    std::vector<std::pair<std::string, GenerateFunctor>> _Functors;
};

}  // namespace jex
