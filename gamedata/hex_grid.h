/*
 * Keeps a table of map values in one flat block, a column's rows lying side by side, and checks
 * bounds on lookup; until Allocate has run the grid is empty and Find gives null.
 */
#pragma once
// One value per hex of the map, indexed [column][row].
#include <cstddef>
#include <vector>

template <typename T>
class HexGrid {
public:
    void Allocate(int columns, int rows, const T& initial) {
        columns_ = columns > 0 ? columns : 0;
        rows_ = rows > 0 ? rows : 0;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), initial);
    }
    void Free() {
        cells_.clear();
        cells_.shrink_to_fit();
        columns_ = rows_ = 0;
    }
    void Fill(const T& value) {
        for (T& cell : cells_) cell = value;
    }

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool IsInside(int c, int r) const { return c >= 0 && c < columns_ && r >= 0 && r < rows_; }
    // Null off the grid.
    T* Find(int c, int r) { return IsInside(c, r) ? &cells_[Index(c, r)] : nullptr; }
    const T* Find(int c, int r) const { return IsInside(c, r) ? &cells_[Index(c, r)] : nullptr; }

private:
    // With 4 rows, column 2 row 1 lands at 2 * 4 + 1 = 9; the caller must have checked IsInside
    // first.
    std::size_t Index(int c, int r) const { return static_cast<std::size_t>(c) * rows_ + r; }

    std::vector<T> cells_;
    int columns_ = 0;
    int rows_ = 0;
};
