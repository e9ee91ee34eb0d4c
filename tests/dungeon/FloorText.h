#pragma once
// Floors written as text for the tests: '#' Wall, '.' Floor, 'D' Door, 'I' Item, 'S' StairsDown,
// ' ' Empty; one string a row.
#include <string>
#include <vector>

#include "dungeon/Grid.h"
#include "dungeon/TileType.h"

namespace jextest {

inline jex::TileType TileOf(char c) {
    switch (c) {
        case '#':
            return jex::TileType::Wall;
        case '.':
            return jex::TileType::Floor;
        case 'D':
            return jex::TileType::Door;
        case 'I':
            return jex::TileType::Item;
        case 'S':
            return jex::TileType::StairsDown;
        default:
            return jex::TileType::Empty;
    }
}

inline char CharOf(jex::TileType t) {
    switch (t) {
        case jex::TileType::Wall:
            return '#';
        case jex::TileType::Floor:
            return '.';
        case jex::TileType::Door:
            return 'D';
        case jex::TileType::Item:
            return 'I';
        case jex::TileType::StairsDown:
            return 'S';
        default:
            return ' ';
    }
}

// Writes the rows into g (sized to fit) through its SetItem.
inline void Draw(jex::Grid<jex::TileType>& g, const std::vector<std::string>& rows) {
    g.SetSize(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), jex::TileType::Empty);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) g.SetItem(x, y, TileOf(rows[y][x]));
}

inline std::vector<std::string> Picture(const jex::Grid<jex::TileType>& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < g.SizeY(); ++y) {
        std::string r;
        for (int x = 0; x < g.SizeX(); ++x) r += CharOf(g.GetItem(x, y));
        rows.push_back(r);
    }
    return rows;
}

}  // namespace jextest
