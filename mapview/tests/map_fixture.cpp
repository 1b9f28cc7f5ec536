/*
 * Writes flat bitmaps for the tests and turns each art, icon, sprite or text notification into a
 * line of text, so a test can compare exact strings instead of pixels. Lines gather in call order
 * until Clear empties them, and Matching filters what has gathered so far.
 */
#include "mapview/tests/map_fixture.h"

#include <cstdio>

namespace mapview_testing {

using platform::gdi::Color;

void WriteSheet(const platform::testing::ScopedTempDir& dir, const std::string& name, int width, int height,
                Color body) {
    dir.Write(name, FlatSheet(width, height, body));
}

void DrawRecorder::ArtFileLoaded(const std::string& path) {
    // Cuts only a path that begins with startDirectory; rfind with position 0 looks nowhere else.
    // While startDirectory is empty the path is kept whole.
    loads.push_back(path.rfind(startDirectory, 0) == 0 ? path.substr(startDirectory.size()) : path);
}

void DrawRecorder::ArtPieceDrawn(ArtGroup group, int member, const platform::gdi::Rect& d, platform::gdi::Point s) {
    char line[160];
    // snprintf cuts a line at 159 characters rather than running past the buffer.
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

void DrawRecorder::SpriteDrawn(const std::string& name, const platform::gdi::Rect& d, platform::gdi::Point s) {
    char line[160];
    std::snprintf(line, sizeof line, "%s (%d,%d %dx%d) <- (%d,%d)", name.c_str(), d.left, d.top, d.Width(), d.Height(),
                  s.x, s.y);
    draws.push_back(line);
    ++blits;
}

void DrawRecorder::TextDrawn(const std::string& text, platform::gdi::Point at) {
    draws.push_back("text \"" + text + "\" at " + std::to_string(at.x) + "," + std::to_string(at.y));
    ++texts;
}

// Keeps startDirectory, so paths loaded after a Clear are still shortened.
void DrawRecorder::Clear() {
    loads.clear();
    draws.clear();
    repaints.clear();
    fullRepaints = blits = texts = 0;
}

// Returns copies, so the result outlasts a later Clear.
std::vector<std::string> DrawRecorder::Matching(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& d : draws)
        if (d.find(part) != std::string::npos) out.push_back(d);
    return out;
}

}  // namespace mapview_testing
