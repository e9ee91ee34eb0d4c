/*
 * Builds region polygons from a text cell map and stores them as JSON. BuildRegions splits the
 * text into rows and validates every cell and the overall size before it feeds the first cell to
 * the polygon builder. RunRegions adds the file reading, the output folder and the atomic write
 * around it.
 */
#include "tools/jexpack/Regions.h"

#include <fmt/format.h>

#include <filesystem>
#include <vector>

#include "dungeon/GridLimits.h"
#include "platform/engine/AtomicFile.h"
#include "tools/jexpack/SafeTree.h"

namespace jexpack {

jex::TiledImport::TiledPolygons BuildRegions(const std::string& cellMap, const std::string& what) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < cellMap.size()) {
        std::size_t end = cellMap.find('\n', start);
        if (end == std::string::npos) end = cellMap.size();
        std::string row = cellMap.substr(start, end - start);
        // Lets maps with CRLF line ends pass; one '\r' is dropped per row.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(std::move(row));
        // Steps over the line break, so a final one adds no row: "..\n##\n" gives two rows. A
        // blank line at the end, as in "..\n\n", does add an empty row, which the width check
        // refuses.
        start = end + 1;
    }
    if (rows.empty() || rows[0].empty()) throw ToolError(what + ": the map has no cells");
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != rows[0].size())
            throw ToolError(fmt::format("{0}: line {1} has {2} cells, the first line {3}", what, y + 1,
                                        rows[y].size(), rows[0].size()));
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            char c = rows[y][x];
            if (c != '.' && c != '~' && c != '#')
                throw ToolError(fmt::format(
                    "{0}: line {1}, column {2}: '{3}' is none of '.' (land), '~' (sea), '#' (blocked)", what,
                    y + 1, x + 1, c));
        }
    }
    try {
        // Checked on 64-bit sizes, before the casts to 32 bits below could cut them.
        jex::CheckGridCells(static_cast<std::int64_t>(rows[0].size()), static_cast<std::int64_t>(rows.size()),
                            "A cell map");
    } catch (const std::length_error& e) {
        throw ToolError(what + ": " + e.what());
    }
    jex::TiledImport::TiledPolygons regions;
    regions.Width = static_cast<std::int32_t>(rows[0].size());
    regions.Height = static_cast<std::int32_t>(rows.size());
    for (std::int32_t y = 0; y < regions.Height; ++y)
        for (std::int32_t x = 0; x < regions.Width; ++x) {
            char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // The last branch can only be '#', since the scan above let just three characters
            // through.
            regions.Add(x, y,
                        c == '.'   ? jex::MetaType::None
                        : c == '~' ? jex::MetaType::Sea
                                   : jex::MetaType::Block);
        }
    // Comes before the return, so the region count RunRegions prints is taken after this clean-up.
    regions.CleanDeadPolygons();
    return regions;
}

std::string RunRegions(const std::string& mapPath, const std::string& out) {
    auto bytes = ReadWholeFile(mapPath);
    auto regions = BuildRegions(std::string(bytes.begin(), bytes.end()), mapPath);
    std::string text = regions.ToJson().dump() + "\n";
    try {
        std::filesystem::path parent = std::filesystem::path(out).parent_path();
        // A bare file name has an empty parent, and then there is no folder to make.
        if (!parent.empty()) std::filesystem::create_directories(parent);
        engine::WriteFileAtomic(out, text);
    } catch (const std::system_error& e) {
        // Filesystem errors derive from std::system_error, so a folder that cannot be made also
        // ends up here as a ToolError.
        throw ToolError(e.what());
    }
    return fmt::format("wrote {0}: {1} regions of a {2} x {3} map", out, regions._polygons.size(),
                       regions.Width, regions.Height);
}

}  // namespace jexpack
