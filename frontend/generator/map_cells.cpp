/*
 * Holds the generator's hex grid and turns it into the text of a map file. AllocateMapCells sizes
 * the grid from g_mapDimensions and must run before code that reads or marks cells; the map passes
 * then fill it through the direction and hex-side helpers. MapFileText prints the grid one layer
 * after another and adds the labels with randomly drawn names, and WriteMapFile stores that text.
 * A side shared by two hexes is kept in both cells, so sides are changed in pairs.
 */
#include "frontend/generator/map_cells.h"

#include <algorithm>
#include <vector>

#include "frontend/common/game_text_file.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/generator_state.h"
#include "platform/core/game_files.h"
#include "platform/core/text_writer.h"

namespace frontend {

std::vector<MapCell> g_mapCells;
std::vector<MapLabelPosition> g_townLabels;
std::vector<MapLabelPosition> g_riverLabels;

namespace {

int W() { return g_mapDimensions.width; }
int H() { return g_mapDimensions.height; }
int ColumnOf(int index) { return index % W(); }
int RowOf(int index) { return index / W(); }
bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < W() && y < H(); }
MapCell& Cell(int index) { return g_mapCells[index]; }

// Map digits: 0-5 and 7-9, 10-12 as a-c, anything else '6'.
char LevelDigit(int v) {
    if ((v >= 0 && v <= 5) || (v >= 7 && v <= 9)) return static_cast<char>('0' + v);
    if (v >= 10 && v <= 12) return static_cast<char>('a' + v - 10);
    return '6';
}

const std::string& RandomName(const std::vector<std::string>& names) {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string kEmpty;
    if (names.empty()) return kEmpty;
    return names[Random(static_cast<int>(names.size())) - 1];
}

}  // namespace

std::vector<std::string> ReadRegionPlaceNames(int region) {
    std::vector<std::string> names;
    GameTextFile file;
    if (!file.Open(platform::StrPrintf("mapname%d.txt", region))) return names;
    std::string line;
    while (names.size() < 500 && file.ReadLine(line, 254)) names.push_back(line);
    return names;
}

// The row change of a slanted step depends on the column's parity. Direction 2 leads from column
// 3, row 5 to column 4, row 4, but from column 2, row 5 to column 3, row 5.
void StepXY(int x, int y, int direction, int& nx, int& ny) {
    bool odd = (x & 1) != 0;
    nx = x;
    ny = y;
    switch (direction) {
    case 1: ny = y - 1; break;
    case 2: nx = x + 1; ny = odd ? y - 1 : y; break;
    case 3: nx = x + 1; ny = odd ? y : y + 1; break;
    case 4: ny = y + 1; break;
    case 5: nx = x - 1; ny = odd ? y : y + 1; break;
    case 6: nx = x - 1; ny = odd ? y - 1 : y; break;
    default: break;
    }
}

// The second addition of 6 keeps the remainder positive for directions below 1: 0 becomes 6, -1
// becomes 5 and 7 becomes 1.
int WrapDirection(int direction) { return ((direction - 1) % 6 + 6) % 6 + 1; }

uint8_t DirectionBit(int direction) { return static_cast<uint8_t>(1u << (WrapDirection(direction) - 1)); }

int OppositeDirection(int direction) { return WrapDirection(direction + 3); }

// Ask HasNeighbour first, since nothing here checks the map edge. On a map 10 wide, direction 6
// from index 20 (column 0, row 2) gives 19, which is the far end of the row above.
int NeighbourCell(int index, int direction) {
    int nx, ny;
    StepXY(ColumnOf(index), RowOf(index), direction, nx, ny);
    return nx + W() * ny;
}

bool HasNeighbour(int index, int direction) {
    int nx, ny;
    StepXY(ColumnOf(index), RowOf(index), direction, nx, ny);
    return Inside(nx, ny);
}

// At the map edge there is no second cell to mark, so the bit is set in this cell alone.
void SetHexside(int index, int direction, int layer) {
    Cell(index).sides[layer] |= DirectionBit(direction);
    if (HasNeighbour(index, direction))
        Cell(NeighbourCell(index, direction)).sides[layer] |= DirectionBit(OppositeDirection(direction));
}

void ClearHexside(int index, int direction, int layer) {
    Cell(index).sides[layer] &= static_cast<uint8_t>(~DirectionBit(direction));
    if (HasNeighbour(index, direction))
        Cell(NeighbourCell(index, direction)).sides[layer] &=
            static_cast<uint8_t>(~DirectionBit(OppositeDirection(direction)));
}

bool IsWaterCell(int index) { return Cell(index).terrain == 'w' || Cell(index).terrain == 'h'; }

bool HasRoadLikeSide(int index, int direction) {
    const MapCell& c = Cell(index);
    return ((c.sides[LAYER_ROAD] | c.sides[LAYER_RAIL] | c.sides[LAYER_UNPAVED] | c.sides[LAYER_PATH]) &
            DirectionBit(direction)) != 0;
}

void AllocateMapCells() {
    // The count is held at 0 or more, because a negative size would turn into a huge one in
    // assign.
    g_mapDimensions.cellCount = std::max(0, W() * H());
    g_mapCells.assign(g_mapDimensions.cellCount, MapCell{});
    for (MapCell& c : g_mapCells) {
        c.elevation = static_cast<int8_t>(g_baseLevel);
        c.artVariant = static_cast<int8_t>(Random(6));
    }
    g_townLabels.clear();
    g_riverLabels.clear();
}

void FreeMapCells() {
    g_mapCells.clear();
    g_mapCells.shrink_to_fit();
    g_townLabels.clear();
    g_riverLabels.clear();
}

std::string MapFileText() {
    const int w = W(), h = H();
    const int theatre = g_randomMapSettings.theatre;
    platform::TextWriter out;
    out.Printf("3\n%d %d\n0 20 1 1 0 %d\n", w, h, theatre);
    std::string row(static_cast<std::size_t>(w), ' ');
    // The grid is printed row by row with one character per cell; the row buffer is reused because
    // every row has the same width.
    auto grid = [&](auto cellChar) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) row[x] = cellChar(g_mapCells[x + w * y]);
            out << row << '\n';
        }
    };
    grid([](const MapCell& c) { return c.terrain; });
    grid([](const MapCell& c) { return LevelDigit(c.elevation); });
    // The editors read a version-3 map's Reef block only for theatres 3 and 4.
    const int layers = theatre == 3 || theatre == 4 ? kHexsideLayers : kHexsideLayers - 1;
    for (int layer = 0; layer < layers; ++layer) {
        out << "1\n";
        // Six direction bits give masks from 0 to 63, and adding 32 makes them printable: no sides
        // is a space, all six sides is an underscore.
        grid([layer](const MapCell& c) { return static_cast<char>(c.sides[layer] + 32); });
    }
    out << "1\n";
    grid([](const MapCell& c) { return LevelDigit(c.artVariant); });
    std::vector<std::string> names = ReadRegionPlaceNames(g_randomMapSettings.region);
    for (const MapLabelPosition& t : g_townLabels)
        out.Printf("%d.5 %d.5 1 1 0 %s\n", t.x, t.y, RandomName(names).c_str());
    // A river that starts in column 0 has its label moved to column 3.
    for (const MapLabelPosition& r : g_riverLabels)
        out.Printf("%d.5 %d.5 1 1 1 %s River\n", r.x == 0 ? 3 : r.x, r.y, RandomName(names).c_str());
    return out.str();
}

bool WriteMapFile(const std::string& path) {
    // MapFileText indexes width x height cells without a check, so a grid that was freed or is too
    // small has to be refused here.
    if (g_mapCells.size() < static_cast<std::size_t>(std::max(W() * H(), 0))) return false;
    if (!platform::WriteGameFileSafely(path, MapFileText())) {
        ShowGeneratorMessage("Write Error", "Error", GeneratorMessageIcon::kError);
        return false;
    }
    return true;
}

}  // namespace frontend
