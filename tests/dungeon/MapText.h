#pragma once
// World-map cells written as text for the tests: '.' None (land), '#' Block, '~' Sea; one string a
// row. Region polygons are built from them the way jexpack builds them.
#include <memory>
#include <string>
#include <vector>

#include "dungeon/TileType.h"
#include "dungeon/TiledPolygons.h"

namespace jextest {

inline std::vector<jex::MetaType> Metas(const std::vector<std::string>& rows) {
    std::vector<jex::MetaType> out;
    for (const auto& r : rows)
        for (char c : r)
            out.push_back(c == '#'   ? jex::MetaType::Block
                          : c == '~' ? jex::MetaType::Sea
                                     : jex::MetaType::None);
    return out;
}

// Ids "r1", "r2", ... in the order regions are made.
inline std::shared_ptr<jex::TiledImport::TiledPolygons> Regions(const std::vector<std::string>& rows,
                                                                bool clean = true) {
    auto p = std::make_shared<jex::TiledImport::TiledPolygons>();
    p->Width = static_cast<int>(rows[0].size());
    p->Height = static_cast<int>(rows.size());
    auto counter = std::make_shared<int>(0);
    p->NewId = [counter] { return "r" + std::to_string(++*counter); };
    auto metas = Metas(rows);
    for (int y = 0; y < p->Height; ++y)
        for (int x = 0; x < p->Width; ++x) p->Add(x, y, metas[static_cast<std::size_t>(x + y * p->Width)]);
    if (clean) p->CleanDeadPolygons();
    return p;
}

}  // namespace jextest
