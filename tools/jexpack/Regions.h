#pragma once
// jexpack regions: the world map's region polygons built from a cell map.
#include <string>

#include "dungeon/TiledPolygons.h"

namespace jexpack {

// A cell map: one line a row, the top row first; '.' land, '~' sea, '#' blocked; every row as long
// as the first; a last line break is optional. Throws ToolError naming the line that is wrong.
jex::TiledImport::TiledPolygons BuildRegions(const std::string& cellMap, const std::string& what);

// Writes the stored form of the regions of the map file to out; returns the line to print.
std::string RunRegions(const std::string& mapPath, const std::string& out);

}  // namespace jexpack
