/*
 * Builds a complete uncompressed BMP in a string, sized once and zero-filled, so only the non-zero
 * header fields and the pixels are written afterwards.
 */
#pragma once
// Art sheets of one colour for tests and benchmarks of the map view: a 24-bit
// BMP whose top-left pixel is the key colour (magenta).
#include <string>

#include "platform/gdi/gdi_types.h"

namespace mapview_testing {

inline std::string FlatSheet(int width, int height, platform::gdi::Color body) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::string s(54 + stride * height, '\0');
    auto u16 = [&](size_t at, uint32_t v) {
        s[at] = static_cast<char>(v & 255);
        s[at + 1] = static_cast<char>((v >> 8) & 255);
    };
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 255);
    };
    s[0] = 'B';
    s[1] = 'M';
    u32(2, static_cast<uint32_t>(s.size()));
    // Pixels start after the 14-byte file header and the 40-byte info header, hence 54.
    u32(10, 54);
    u32(14, 40);
    u32(18, static_cast<uint32_t>(width));
    u32(22, static_cast<uint32_t>(height));
    u16(26, 1);
    u16(28, 24);
    for (int y = 0; y < height; ++y) {
        // A positive height means rows are stored bottom-up, so y = 0, with the key pixel, goes
        // last in the file.
        const size_t row = 54 + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const platform::gdi::Color c = (x == 0 && y == 0) ? platform::gdi::Rgb(255, 0, 255) : body;
            s[row + 3 * x] = static_cast<char>(platform::gdi::BlueOf(c));
            s[row + 3 * x + 1] = static_cast<char>(platform::gdi::GreenOf(c));
            s[row + 3 * x + 2] = static_cast<char>(platform::gdi::RedOf(c));
        }
    }
    return s;
}

}  // namespace mapview_testing
