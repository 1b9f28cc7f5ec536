#include "mapview/tests/map_fixture.h"

#include <cstdio>

namespace mapview_testing {

using platform::gdi::Color;

std::string FlatSheet(int width, int height, Color body) {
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
    u32(10, 54);
    u32(14, 40);
    u32(18, static_cast<uint32_t>(width));
    u32(22, static_cast<uint32_t>(height));
    u16(26, 1);
    u16(28, 24);
    for (int y = 0; y < height; ++y) {
        const size_t row = 54 + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const Color c = (x == 0 && y == 0) ? platform::gdi::Rgb(255, 0, 255) : body;
            s[row + 3 * x] = static_cast<char>(platform::gdi::BlueOf(c));
            s[row + 3 * x + 1] = static_cast<char>(platform::gdi::GreenOf(c));
            s[row + 3 * x + 2] = static_cast<char>(platform::gdi::RedOf(c));
        }
    }
    return s;
}

void WriteSheet(const platform::testing::ScopedTempDir& dir, const std::string& name, int width, int height,
                Color body) {
    dir.Write(name, FlatSheet(width, height, body));
}

void DrawRecorder::ArtFileLoaded(const std::string& path) {
    loads.push_back(path.rfind(startDirectory, 0) == 0 ? path.substr(startDirectory.size()) : path);
}

void DrawRecorder::ArtPieceDrawn(ArtGroup group, int member, const platform::gdi::Rect& d, platform::gdi::Point s) {
    char line[160];
    std::snprintf(line, sizeof line, "%s m%d (%d,%d %dx%d) <- (%d,%d)", ArtGroupName(group), member, d.left, d.top,
                  d.Width(), d.Height(), s.x, s.y);
    draws.push_back(line);
    ++blits;
}

void DrawRecorder::IconDrawn(const std::string& sheet, int cell, const platform::gdi::Rect& d) {
    char line[160];
    std::snprintf(line, sizeof line, "icon %s %d (%d,%d %dx%d)", sheet.c_str(), cell, d.left, d.top, d.Width(),
                  d.Height());
    draws.push_back(line);
    ++blits;
}

void DrawRecorder::TextDrawn(const std::string& text, platform::gdi::Point at) {
    draws.push_back("text \"" + text + "\" at " + std::to_string(at.x) + "," + std::to_string(at.y));
    ++texts;
}

void DrawRecorder::Clear() {
    loads.clear();
    draws.clear();
    repaints.clear();
    fullRepaints = blits = texts = 0;
}

std::vector<std::string> DrawRecorder::Matching(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& d : draws)
        if (d.find(part) != std::string::npos) out.push_back(d);
    return out;
}

}  // namespace mapview_testing
