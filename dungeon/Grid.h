#pragma once
// A dense grid of cells with a default value, stored row by row: cell (x, y) at x + y * SizeX.
// Scripts know Grid<TileType> as "GridTileType"; the dungeon grid derives from it and keeps its pools
// of candidate cells up to date in SetItem.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "dungeon/GridLimits.h"
#include "dungeon/Vector2Int.h"

namespace jex {

template <class T>
class Grid {
  public:
    Grid() = default;
    virtual ~Grid() = default;
    Grid(const Grid&) = default;
    Grid& operator=(const Grid&) = default;

    // The default is replaced first, also when the size stays; a size below 1 raises after that. A
    // size beyond kMaxGridCells raises before anything changes.
    void SetSize(std::int32_t x, std::int32_t y, T defaultValue) {
        if (!(x == m_sizeX && y == m_sizeY)) CheckGridCells(x, y, "A grid");
        m_default = defaultValue;
        if (x == m_sizeX && y == m_sizeY) return;
        if (x < 1) throw std::invalid_argument("Size x is less than 1");
        if (y < 1) throw std::invalid_argument("Size y is less than 1");
        std::vector<T> cells(static_cast<std::size_t>(x) * static_cast<std::size_t>(y), defaultValue);
        if (!m_data.empty()) {
            const std::int32_t w = std::min(m_sizeX, x), h = std::min(m_sizeY, y);
            for (std::int32_t j = 0; j < h; ++j)
                for (std::int32_t i = 0; i < w; ++i)
                    cells[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * x] =
                        m_data[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * m_sizeX];
        }
        m_data = std::move(cells);
        m_sizeX = x;
        m_sizeY = y;
    }

    // Cells whose value differs from the default.
    std::int32_t Count() const {
        return static_cast<std::int32_t>(
            std::count_if(m_data.begin(), m_data.end(), [this](const T& v) { return !(v == m_default); }));
    }
    void Clear() { std::fill(m_data.begin(), m_data.end(), m_default); }
    std::int32_t SizeX() const { return m_sizeX; }
    std::int32_t SizeY() const { return m_sizeY; }
    const T& Default() const { return m_default; }

    T GetItem(std::int32_t x, std::int32_t y) const {
        return Validate(x, y) ? m_data[Index(x, y)] : m_default;
    }
    virtual void SetItem(std::int32_t x, std::int32_t y, T value) {
        if (Validate(x, y)) m_data[Index(x, y)] = value;
    }
    bool IsInBounds(std::int32_t x, std::int32_t y) const {
        if (m_data.empty()) throw std::logic_error("Size has not been set");
        return Inside(x, y);
    }
    bool Validate(std::int32_t x, std::int32_t y) const { return !m_data.empty() && Inside(x, y); }
    // Unchecked, and wrapping as 32-bit arithmetic does.
    std::int32_t CoordToIndex(std::int32_t x, std::int32_t y) const {
        return WrapAdd(x, WrapMul(y, m_sizeX));
    }
    // The cells in storage order (x fastest); empty for a grid without cells.
    const std::vector<T>& GetEnumerator() const { return m_data; }

  protected:
    bool Inside(std::int32_t x, std::int32_t y) const {
        return x >= 0 && x < m_sizeX && y >= 0 && y < m_sizeY;
    }
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_sizeX);
    }

    std::int32_t m_sizeX = -1;
    std::int32_t m_sizeY = -1;
    std::vector<T> m_data;
    T m_default{};
};

}  // namespace jex
