#pragma once
// Maps written as short texts, flat-coloured art sheets, a recorder of the
// drawing choke points and a created map window of a chosen client size.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/hex_map.h"
#include "mapview/drawing_messages.h"
#include "mapview/terrain_view.h"
#include "mapview/testing/flat_sheet.h"
#include "platform/core/text_reader.h"
#include "platform/testing/scoped_temp_dir.h"

namespace mapview_testing {

// A map file of version 3 (all 20 hex-side layers for theatres 3 and 4).
// terrain and elevation hold one string per row, one letter per column.
struct MapSpec {
    MapSpec(std::vector<std::string> rows = {" "}) : terrain(std::move(rows)) {}
    std::vector<std::string> terrain;          // map letters (' ' Open, 'w' Water ...)
    std::vector<std::string> elevation;        // '0'..'9', 'a'.. ; empty: all 0
    std::map<int, std::vector<std::string>> sides;  // layer -> rows of set characters (mask + 32)
    std::vector<std::string> variants;         // empty: no variant grid
    std::vector<std::string> labels;           // "fx fy a b c text"
    int theatre = -1;
    int compassColumn = -1, compassRow = -1, compassValue = 0;
};

inline std::string MapText(const MapSpec& m) {
    const int rows = static_cast<int>(m.terrain.size()), columns = static_cast<int>(m.terrain[0].size());
    std::ostringstream t;
    t << "3\n" << columns << ' ' << rows << "\n0 25 " << m.compassColumn << ' ' << m.compassRow << ' ' << m.compassValue
      << ' ' << m.theatre << "\n";
    for (const auto& r : m.terrain) t << r << "\n";
    for (int r = 0; r < rows; ++r) t << (m.elevation.empty() ? std::string(columns, '0') : m.elevation[r]) << "\n";
    const int layers = (m.theatre == 3 || m.theatre == 4) ? 20 : 19;
    for (int layer = 0; layer < layers; ++layer) {
        auto it = m.sides.find(layer);
        if (it == m.sides.end()) {
            t << "0 layer\n";
            continue;
        }
        t << "1 layer\n";
        for (const auto& r : it->second) t << r << "\n";
    }
    if (m.variants.empty()) {
        t << "0\n";
    } else {
        t << "1\n";
        for (const auto& r : m.variants) t << r << "\n";
    }
    for (const auto& l : m.labels) t << l << "\n";
    return t.str();
}

inline void ReadMap(CHexMap& map, const MapSpec& spec) {
    platform::TextReader in(MapText(spec));
    ASSERT_TRUE(map.Read(in));
}

// Rows of n copies of one terrain letter.
inline std::vector<std::string> Rows(int columns, int rows, char letter = ' ') {
    return std::vector<std::string>(rows, std::string(columns, letter));
}

// A set character of a side mask.
inline char SideChar(int mask) { return static_cast<char>(mask + 32); }

// Writes the sheet into the folder.
void WriteSheet(const platform::testing::ScopedTempDir& dir, const std::string& name, int width, int height,
                platform::gdi::Color body);

// The choke points as lines of text.
class DrawRecorder : public DrawObserver {
public:
    void ArtFileLoaded(const std::string& path) override;
    void ArtPieceDrawn(ArtGroup group, int member, const platform::gdi::Rect& dest, platform::gdi::Point source) override;
    void IconDrawn(const std::string& sheet, int cell, const platform::gdi::Rect& dest) override;
    void TextDrawn(const std::string& text, platform::gdi::Point at) override;
    void SpriteDrawn(const std::string& name, const platform::gdi::Rect& dest, platform::gdi::Point source) override;
    void RectRepainted(const platform::gdi::Rect& r) override { repaints.push_back(r); }
    void FullRepaintDone() override { ++fullRepaints; }
    void Clear();
    // The draw lines that contain a text.
    std::vector<std::string> Matching(const std::string& part) const;

    std::string startDirectory;  // cut from loaded paths
    std::vector<std::string> loads;
    std::vector<std::string> draws;  // "group m(member) (l,t wxh) <- (x,y)", "icon ...", "text ..."
    std::vector<platform::gdi::Rect> repaints;
    int fullRepaints = 0;
    int blits = 0;
    int texts = 0;
};

// A map window with a client area of w x h and a back surface of that size,
// created in the current folder, timers stopped (tests call OnTimer).
template <class View>
class CreatedView {
public:
    template <class... Args>
    CreatedView(int w, int h, Args&&... args) : view(std::forward<Args>(args)..., w, h) {
        view.SetDrawObserver(&recorder);
        recorder.startDirectory = view.GetStartDirectory() + "\\";
        view.SetAutoScroll(true);
        EXPECT_TRUE(view.Create(nullptr, QRect(0, 0, w, h)));
        view.KillTimer(0);
        view.KillTimer(1);
        recorder.Clear();
    }
    ~CreatedView() { view.SetDrawObserver(nullptr); }
    DrawRecorder recorder;
    View view;
};

}  // namespace mapview_testing
