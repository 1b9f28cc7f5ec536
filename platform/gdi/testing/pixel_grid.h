#pragma once
// Tiny bitmaps written as rows of characters, for tables of pixel cases.
// Colour letters: '.' white, '#' black, 'r' red, 'g' green, 'b' blue,
// 'y' yellow, 'c' cyan, 'm' magenta, 'k' grey (128), 'o' orange (255,128,0).
// A monochrome bitmap uses '.' for 1 (white) and '#' for 0 (black).
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"

namespace platform::gdi::testing {

inline Color GridColor(char c) {
    switch (c) {
    case '.': return kWhite;
    case '#': return kBlack;
    case 'r': return Rgb(255, 0, 0);
    case 'g': return Rgb(0, 255, 0);
    case 'b': return Rgb(0, 0, 255);
    case 'y': return Rgb(255, 255, 0);
    case 'c': return Rgb(0, 255, 255);
    case 'm': return Rgb(255, 0, 255);
    case 'k': return Rgb(128, 128, 128);
    case 'o': return Rgb(255, 128, 0);
    default: return Rgb(1, 2, 3);
    }
}

inline char GridChar(Color c) {
    for (char k : std::string(".#rgbycmko"))
        if (GridColor(k) == c) return k;
    return '?';
}

inline void FillGrid(Bitmap& bitmap, const std::vector<std::string>& rows) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) bitmap.SetPixel(x, y, GridColor(rows[y][x]));
}

inline Bitmap GridBitmap(const std::vector<std::string>& rows, BitmapFormat format = BitmapFormat::Color) {
    Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), format);
    FillGrid(b, rows);
    return b;
}

inline Bitmap SolidBitmap(int w, int h, Color c, BitmapFormat format = BitmapFormat::Color) {
    Bitmap b(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, c);
    return b;
}

inline std::vector<std::string> GridOf(const Bitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) row += GridChar(bitmap.GetPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// A memory context with the bitmap selected, for the life of the object.
class SelectedDc : public DeviceContext {
public:
    explicit SelectedDc(Bitmap& bitmap) : DeviceContext(DcHandle::CreateMemory()) { SelectBitmap(&bitmap); }
};

}  // namespace platform::gdi::testing
