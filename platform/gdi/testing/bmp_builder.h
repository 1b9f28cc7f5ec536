#pragma once
// Hand-made BMP files for the readers' edge cases and for the pictures of a
// test's game folder: BmpBytes from a character grid in any layout, and
// EightBitBmp from a colour function. The independent files come from
// ImageMagick (image_magick.h).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/testing/pixel_grid.h"

struct BmpLayout {
    int bitCount = 24;
    uint32_t colorsUsed = 0;  // 0: the depth's full table (indexed depths)
    uint16_t planes = 1;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    uint32_t extraGap = 0;  // bytes between the table and the rows
    bool topDown = false;
};

inline void PutU16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 255);
    s[at + 1] = static_cast<char>(v >> 8);
}
inline void PutU32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 255);
}

// A BMP of a character grid (pixel_grid.h letters). Indexed depths get a table
// of the grid's colours in order of appearance (padded with grey entries).
inline std::string BmpBytes(const std::vector<std::string>& rows, const BmpLayout& layout = {}) {
    using namespace platform::gdi;
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    std::vector<Color> table;
    if (layout.bitCount <= 8) {
        for (const auto& r : rows)
            for (char c : r) {
                const Color col = platform::gdi::testing::GridColor(c);
                bool found = false;
                for (Color t : table) found = found || t == col;
                if (!found) table.push_back(col);
            }
        const size_t full = layout.colorsUsed ? layout.colorsUsed : (1u << layout.bitCount);
        while (table.size() < full) table.push_back(Rgb(9, 9, 9));
    }
    const size_t stride = (static_cast<size_t>(layout.bitCount) * w + 31) / 32 * 4;
    const size_t tableAt = 14 + layout.headerSize;
    const size_t bitsAt = tableAt + 4 * table.size() + layout.extraGap;
    std::string s(bitsAt + stride * h, '\0');
    s[0] = 'B';
    s[1] = 'M';
    PutU32(s, 2, static_cast<uint32_t>(s.size()));
    PutU32(s, 10, static_cast<uint32_t>(bitsAt));
    PutU32(s, 14, layout.headerSize);
    PutU32(s, 18, static_cast<uint32_t>(w));
    PutU32(s, 22, static_cast<uint32_t>(layout.topDown ? -h : h));
    PutU16(s, 26, layout.planes);
    PutU16(s, 28, static_cast<uint16_t>(layout.bitCount));
    PutU32(s, 30, layout.compression);
    PutU32(s, 46, layout.colorsUsed);
    for (size_t i = 0; i < table.size(); ++i) {
        s[tableAt + 4 * i] = static_cast<char>(BlueOf(table[i]));
        s[tableAt + 4 * i + 1] = static_cast<char>(GreenOf(table[i]));
        s[tableAt + 4 * i + 2] = static_cast<char>(RedOf(table[i]));
    }
    for (int y = 0; y < h; ++y) {
        const int stored = layout.topDown ? y : h - 1 - y;
        const size_t row = bitsAt + stride * stored;
        for (int x = 0; x < w; ++x) {
            const Color c = platform::gdi::testing::GridColor(rows[y][x]);
            if (layout.bitCount == 24) {
                s[row + 3 * x] = static_cast<char>(BlueOf(c));
                s[row + 3 * x + 1] = static_cast<char>(GreenOf(c));
                s[row + 3 * x + 2] = static_cast<char>(RedOf(c));
                continue;
            }
            if (layout.bitCount > 8) continue;  // other depths: rows left zero
            int index = 0;
            while (table[index] != c) ++index;
            if (layout.bitCount == 8) {
                s[row + x] = static_cast<char>(index);
            } else if (layout.bitCount == 4) {
                s[row + x / 2] = static_cast<char>(s[row + x / 2] | (x % 2 ? index : index << 4));
            } else if (layout.bitCount == 1) {
                s[row + x / 8] = static_cast<char>(s[row + x / 8] | (index << (7 - x % 8)));
            }
        }
    }
    return s;
}

namespace platform::gdi::testing {

struct PaletteRgb {
    uint8_t r, g, b;
    bool operator<(const PaletteRgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// An uncompressed bottom-up 8-bit BMP of at most 256 colours, its table in
// the order the colours first appear in the file's rows.
inline std::string EightBitBmp(int w, int h, const std::function<PaletteRgb(int, int)>& colour) {
    std::map<PaletteRgb, int> index;
    std::string table, rows;
    const int stride = (w + 3) & ~3;
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            PaletteRgb c = colour(x, y);
            auto it = index.find(c);
            if (it == index.end()) {
                it = index.emplace(c, static_cast<int>(index.size())).first;
                table += {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), 0};
            }
            rows.push_back(static_cast<char>(it->second));
        }
        rows.append(stride - w, '\0');
    }
    auto le = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    const uint32_t pixelsAt = 14 + 40 + static_cast<uint32_t>(table.size());
    std::string b = "BM" + le(pixelsAt + static_cast<uint32_t>(rows.size())) + le(0) + le(pixelsAt);
    b += le(40) + le(w) + le(h) + std::string{1, 0, 8, 0} + le(0) + le(static_cast<uint32_t>(rows.size())) + le(0) +
         le(0) + le(static_cast<uint32_t>(index.size())) + le(0);
    return b + table + rows;
}

}  // namespace platform::gdi::testing
