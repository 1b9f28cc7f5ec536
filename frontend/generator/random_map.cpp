/*
 * Builds a random hex map in g_mapCells from the settings in g_randomMapSettings and the size in
 * g_mapDimensions. A fixed run of passes shapes the ground, lays terrain and water, then adds
 * towns, roads and hex-side features, with later passes reading what earlier ones left in the
 * cells. Water, roads and towns are drawn by walkers that step from hex to hex and may start
 * further walkers. Some steps also write reduced values back into the settings. GenerateRandomMap
 * seeds the random numbers, runs the passes and writes the file.
 */
#include "frontend/generator/random_map.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/generator_state.h"
#include "frontend/generator/random_map_pieces.h"

namespace frontend {

int g_baseLevel = 0;

namespace {

RandomMapSettings& S() { return g_randomMapSettings; }
int W() { return g_mapDimensions.width; }
int H() { return g_mapDimensions.height; }
int Index(int x, int y) { return x + W() * y; }
int ColumnOf(int index) { return index % W(); }
int RowOf(int index) { return index / W(); }
bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < W() && y < H(); }
MapCell& Cell(int index) { return g_mapCells[index]; }
// Random counts from 1 up to its argument, so this holds for one of the two possible draws.
bool Half() { return Random(2) > 1; }
// A sixth of a turn to one side or the other: direction 6 becomes 1 or 5.
int Turned(int direction) { return WrapDirection(direction + (Half() ? 1 : -1)); }
bool HasSides(int index, int layer) { return Cell(index).sides[layer] != 0; }
// A walk that could wander on flat water for ever is cut off long before.
int StepLimit() { return 4 * W() * H() + 100; }

void Record(std::vector<MapLabelPosition>& list, int x, int y) {
    // Once the list is full a further name is dropped, while the town or river itself is still
    // built.
    if (list.size() < kMaxMapLabels) list.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
}

// A rectangle that starts left of and above a point; a cut at 0 makes it grow
// by the amount cut, the right and bottom edges cut it.
struct Rect {
    int left, top, width, height;
};
// With left -2 and width 5 the patch becomes left 0 and width 7. A patch wholly past the right or
// bottom edge ends with size 0, so loops over it do nothing.
Rect PatchRect(int left, int top, int width, int height) {
    if (left < 0) {
        width -= left;
        left = 0;
    }
    if (top < 0) {
        height -= top;
        top = 0;
    }
    width = std::min(width, W() - left);
    height = std::min(height, H() - top);
    return {left, top, std::max(width, 0), std::max(height, 0)};
}

// Picks the next direction of a stream, river or gully by comparing levels with the neighbours. A
// direction that leads off the map also counts as a way on, which lets a course run out over the
// edge. The result is 0 when no direction fits, and the callers then end the course.
int ChooseFlowDirection(int index, int direction, int baseDirection) {
    const int elevation = Cell(index).elevation;
    if (Half()) {
        int k = Random(3);
        // A middle draw is drawn again, so going straight on along the base direction has a chance
        // of 1 in 9 and each side direction 4 in 9.
        if (k == 2) k = Random(3);
        int t = WrapDirection(baseDirection + k - 2);
        // This try is for a course that has strayed from its base direction; it pulls it back
        // towards that direction, on level ground.
        if (direction != baseDirection && HasNeighbour(index, t) &&
            Cell(NeighbourCell(index, t)).elevation == elevation)
            return t;
    }
    const int order[4] = {direction, WrapDirection(direction - 1), direction, WrapDirection(direction + 1)};
    // Half of the time a level way is looked for first; if there is none, or the draw fails, the
    // search below wants higher ground.
    if (Half()) {
        for (int d : order)
            if (!HasNeighbour(index, d) || Cell(NeighbourCell(index, d)).elevation == elevation) return d;
    }
    for (int d : order)
        if (!HasNeighbour(index, d) || Cell(NeighbourCell(index, d)).elevation > elevation) return d;
    return 0;
}

// Walks a stream or river hex by hex, marking the sides it runs along. It can start side courses,
// but a river starts streams and gullies, a stream starts gullies and a gully starts nothing, so
// the calls nest at most three deep.
void WaterCourse(int x, int y, int direction, int layer) {
    if (!Inside(x, y)) return;
    const int startElevation = Cell(Index(x, y)).elevation;
    const int baseDirection = direction;
    int previous = direction;
    for (int step = 0; step < StepLimit(); ++step) {
        int index = Index(x, y);
        int before = direction;
        // In about two of three steps the direction is kept without looking at the levels; the
        // turn below can still change it.
        if (PercentChance(33)) {
            int d = ChooseFlowDirection(index, direction, baseDirection);
            if (!d) return;
            direction = d;
        }
        if (direction == before && PercentChance(25)) direction = Turned(direction);
        direction = WrapDirection(direction);
        bool water = IsWaterCell(index);
        if (!water) {
            // Ground near the course is cut down to the level where the course began. For a course
            // that starts on a lake hex that level is 0, because WaterBlock has already flattened
            // the hex.
            LowerArea(x - 1, y - 1, 1, startElevation);
            HexsidePath(index, previous, direction, layer);
        }
        if (!HasNeighbour(index, direction)) return;
        int next = NeighbourCell(index, direction);
        // A course ends before ground more than three levels above the base: with base level 2 it
        // may enter level 5 but not level 6.
        if (Cell(next).elevation > g_baseLevel + 3) return;
        if (HasSides(next, layer == LAYER_STREAM ? LAYER_STREAM : LAYER_GULLY)) return;
        if (!water) {
            if (layer == LAYER_STREAM) {
                if (PercentChance(S().gullies)) GullyWalker(x, y, Turned(direction));
            } else if (PercentChance(S().streams)) {
                StreamWalker(x, y, Turned(direction));
            } else if (PercentChance(S().gullies)) {
                GullyWalker(x, y, Turned(direction));
            }
        }
        x = ColumnOf(next);
        y = RowOf(next);
        previous = direction;
    }
}

// Roads: the next direction of a walker, and whether it ends by joining.
struct RoadStep {
    int direction = 0;
    bool join = false;
};

// Tries a list of rules in order, and the first that gives a direction wins: carry on over water,
// wander, join or leave the map, then level or gently sloping dry ground. A direction of 0 ends
// the road. The function draws random numbers but changes no cell, so RoadWalker can call it twice
// for one step.
RoadStep NextRoadDirection(int index, int direction, int layer) {
    const int elevation = Cell(index).elevation;
    auto exists = [&](int d) { return HasNeighbour(index, d); };
    auto next = [&](int d) { return NeighbourCell(index, d); };
    int answer = 0;
    if (layer == LAYER_ROAD && exists(direction)) {
        int n = next(direction);
        bool afterExists = HasNeighbour(n, direction);
        bool afterLand = afterExists && !IsWaterCell(NeighbourCell(n, direction));
        // A road starts over water if the hex behind the next one is land, so a single water hex
        // can be crossed. Once on water it keeps straight on as long as the map reaches two hexes
        // ahead.
        if ((IsWaterCell(index) && afterExists) || (IsWaterCell(n) && afterLand)) answer = direction;
    }
    // Railways do not wander. Unpaved roads and paths try it in half of the steps, roads in 20
    // percent (half of 40).
    if (!answer && layer != LAYER_RAIL && Half() && (layer != LAYER_ROAD || PercentChance(40))) {
        int t = WrapDirection(direction + Random(3) - 2);
        if (exists(t) && !IsWaterCell(next(t)) && Cell(next(t)).elevation == elevation) answer = t;
    }
    const int order[4] = {direction, WrapDirection(direction - 1), direction, WrapDirection(direction + 1)};
    if (!answer) {
        for (int d : order) {
            // Leaving the map is a valid end: RoadWalker marks the side at the edge and stops
            // there.
            if (!exists(d)) {
                answer = d;
                break;
            }
            if (Cell(next(d)).sides[layer] & DirectionBit(direction)) return {d, true};
        }
    }
    if (!answer && layer == LAYER_UNPAVED && Random(3) == 1) {
        for (int d : order)
            if (!exists(d) || (!IsWaterCell(next(d)) && Cell(next(d)).elevation == elevation)) {
                answer = d;
                break;
            }
    }
    if (!answer) {
        for (int d : order)
            if (!exists(d) || (!IsWaterCell(next(d)) && std::abs(Cell(next(d)).elevation - elevation) < 2)) {
                answer = d;
                break;
            }
    }
    if (!answer) return {};
    if (exists(answer)) {
        int n = next(answer);
        // A railway joins the first hex with rails it is about to enter, while roads and unpaved
        // roads join their own kind in half of the cases and may run on beside it.
        if (layer == LAYER_RAIL && HasSides(n, LAYER_RAIL)) return {answer, true};
        if (layer == LAYER_ROAD && Half() && HasSides(n, LAYER_ROAD)) return {answer, true};
        if (layer == LAYER_UNPAVED) {
            if (Half() && HasSides(n, LAYER_UNPAVED)) return {answer, true};
            if (Half() && HasSides(index, LAYER_ROAD)) return {};
        }
    }
    // Stops a walker that has come back to a side its own kind of road already crosses; otherwise
    // it could circle until the step limit.
    if (Cell(index).sides[layer] & DirectionBit(answer)) return {};
    return {answer, false};
}

// Needs the water sides to be final, so roads are built after the water passes. A side without a
// stream, river or gully gets no bridge.
void AddBridge(int index, int direction, int layer) {
    uint8_t bit = DirectionBit(direction);
    const MapCell& c = Cell(index);
    if (!((c.sides[LAYER_STREAM] | c.sides[LAYER_RIVER] | c.sides[LAYER_GULLY]) & bit)) return;
    int bridge = LAYER_HV_BRIDGE;
    switch (layer) {
    case LAYER_PATH: bridge = LAYER_MED_BRIDGE; break;
    // Draws of 8, 9 and 10 give the LAYER_LT_BRIDGE kind, a chance of 30 percent. For a road
    // below, draws from 3 to 10 give LAYER_MED_BRIDGE, a chance of 80 percent.
    case LAYER_UNPAVED: bridge = Random(10) > 7 ? LAYER_LT_BRIDGE : LAYER_HV_BRIDGE; break;
    case LAYER_ROAD: bridge = Random(10) > 2 ? LAYER_MED_BRIDGE : LAYER_HV_BRIDGE; break;
    default: break;
    }
    SetHexside(index, direction, bridge);
}

// The kind of an edge road: unpaved, road, path, then (sides only) rail.
int EdgeRoadKind(bool withRails) {
    if (PercentChance(S().unpavedRoads / 10)) return LAYER_UNPAVED;
    if (PercentChance(S().roads / 10)) return LAYER_ROAD;
    if (PercentChance(S().paths / 10)) return LAYER_PATH;
    if (withRails && PercentChance(S().rails / 20)) return LAYER_RAIL;
    return -1;
}

// The search length leaves out the text's closing zero, so a zero terrain byte would not count as
// a match.
bool NeighbourIs(int index, const char* letters, bool orWater) {
    for (int d = 1; d <= 6; ++d) {
        if (!HasNeighbour(index, d)) continue;
        int n = NeighbourCell(index, d);
        if ((orWater && IsWaterCell(n)) || std::char_traits<char>::find(letters, std::char_traits<char>::length(letters),
                                                                        Cell(n).terrain))
            return true;
    }
    return false;
}

}  // namespace

int MapBaseElevation() { return g_baseLevel; }

// Stacks one box per level around the point. With base level 2 and top 5, e runs 3, 2, 1, 0 and so
// feeds fewer dice into the box size as the level rises, which gives a hill that narrows upwards.
// The point may lie off the map, since the box is clipped.
void RaiseBlob(int x, int y, int top) {
    for (int level = g_baseLevel, e = top - g_baseLevel; level <= top; ++level, --e) {
        int g = RollDice(e, 4, 0), h = RollDice(e, 4, 0);
        int x0 = std::max(x - g / 2, 0), x1 = std::min(x - g / 2 + g, W() - 1);
        int y0 = std::max(y - h / 2, 0), y1 = std::min(y - h / 2 + h, H() - 1);
        // Levels end at 12, the highest a map can hold.
        int8_t raised = static_cast<int8_t>(std::min(level, 12));
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                MapCell& c = Cell(Index(cx, cy));
                // Each cell of the box has an even chance, which frays the edges; cells that are
                // already higher are kept, so hills can overlap.
                if (Random(2) > 1 && c.elevation < raised) c.elevation = raised;
            }
    }
}

// Hills of 50 give a height of 6, and on 2000 cells a count of 5 + 12 = 17 hills or ridges.
void RaiseElevation() {
    const int hills = S().hills;
    const int height = static_cast<int>(hills * 12 * 0.01);
    const int count = 5 + static_cast<int>((W() * H() / 400) * hills * 0.05);
    // Makes room for the hills below level 12. Base level 9 with height 6 would reach 15, so the
    // base becomes 6 and the highest top is 12.
    if (g_baseLevel + height >= 13) g_baseLevel = 12 - height;
    for (int i = 0; i < count; ++i) {
        bool chain = PercentChance(75);
        int x = Random(W()) - 1, y = Random(H()) - 1;
        int top = Random(height) + g_baseLevel;
        if (!chain) {
            RaiseBlob(x, y, top);
            continue;
        }
        // A ridge is a row of blobs with the same top along a path that changes direction now and
        // then.
        int steps = RollDice(4, 4, 0);
        int direction = Random(6);
        for (int s = 0; s < steps; ++s) {
            if (PercentChance(20)) direction = Random(6);
            RaiseBlob(x, y, top);
            int nx, ny;
            StepXY(x, y, direction, nx, ny);
            if (Inside(nx, ny)) {
                x = nx;
                y = ny;
            } else {
                // A ridge that leaves the map goes on from just outside the top left corner, where
                // its blobs can still touch the map. From there only direction 3 leads back in, to
                // column 0, row 0.
                x = -1;
                y = 0;
            }
        }
    }
}

void TerrainPatch(int x, int y, int size, char letter) {
    Rect r = PatchRect(x - size / 2, y - size / 2, size, size);
    for (int cy = r.top; cy < r.top + r.height; ++cy)
        for (int cx = r.left; cx < r.left + r.width; ++cx) {
            int roll = Random(4);
            // m is the distance to the nearest edge of the patch, from 0 on the left and top and
            // from 1 on the right and bottom. The letter is set with a chance of 25 percent at 0,
            // 50 at 1, 75 at 2 and for certain from 3 on.
            int m = std::min({cx - r.left, cy - r.top, r.left + r.width - cx, r.top + r.height - cy});
            if (m >= roll - 1) Cell(Index(cx, cy)).terrain = letter;
        }
}

void PlaceTerrainPatches() {
    const struct { int8_t density; char letter; } patches[] = {
        {S().forest, 'f'},   {S().vineyards, 'n'}, {S().cactus, 't'},       {S().hammada, 'd'},
        {S().scrub, 'g'},    {S().softSand, 'j'},  {S().wadi, 'k'},         {S().ricePaddy, 'l'},
        {S().floodedPaddy, 'p'}, {S().palmTrees, 'q'}, {S().ltJungle, 'y'}, {S().jungle, 'z'},
        {S().kunai, 'A'}};
    for (const auto& p : patches) {
        // Density 20 on 2000 cells gives 5 x 20 x 0.1 = 10 patches. A map under 400 cells gets
        // none, because the division is whole.
        int count = static_cast<int>((H() * W() / 400) * p.density * 0.1);
        for (int i = 0; i < count; ++i) {
            // The divisor runs from 6 to 10, so density 20 gives sizes 2 and 3, and a density
            // under 6 gives size 0, an empty patch. Patches of later letters overwrite earlier
            // ones.
            int size = p.density / (Random(5) + 5);
            int x = Random(W()) - 1, y = Random(H() - 1);
            TerrainPatch(x, y, size, p.letter);
        }
    }
}

// The block grows right and down from the cell and is cut at the map edge. Its level drops to 0,
// and stream and river sides are removed here; gully sides stay until ClearWaterHexsides.
void WaterBlock(int index, int n) {
    int x = ColumnOf(index), y = RowOf(index);
    for (int cy = y; cy < std::min(y + n, H()); ++cy)
        for (int cx = x; cx < std::min(x + n, W()); ++cx) {
            int i = Index(cx, cy);
            Cell(i).terrain = 'w';
            Cell(i).elevation = 0;
            for (int d = 1; d <= 6; ++d) {
                ClearHexside(i, d, LAYER_STREAM);
                ClearHexside(i, d, LAYER_RIVER);
            }
        }
}

// Cuts down higher ground and leaves lower ground as it is. With n 4 the area starts two cells
// left of and above the point and is 1 to 12 cells wide and high, so it reaches further right and
// down.
void LowerArea(int x, int y, int n, int level) {
    level = std::max(level, 0);
    Rect r = PatchRect(x - n / 2, y - n / 2, Random(3 * n), Random(3 * n));
    for (int cy = r.top; cy < r.top + r.height; ++cy)
        for (int cx = r.left; cx < r.left + r.width; ++cx) {
            MapCell& c = Cell(Index(cx, cy));
            if (c.elevation > level) c.elevation = static_cast<int8_t>(level);
        }
}

void HexsidePath(int index, int inDirection, int outDirection, int layer) {
    // Sides marked by a course entering while moving in (row) and leaving
    // through (column); 0 ends a list.
    static const int8_t kSides[6][6][4] = {
        {{5, 6}, {5, 6, 1}, {3, 4}, {4}, {}, {5}},
        {{6}, {6, 1}, {6, 1, 2}, {4, 5}, {5}, {}},
        {{}, {1}, {1, 2}, {1, 2, 3}, {5, 6}, {6}},
        {{1}, {}, {2}, {2, 3}, {2, 3, 4}, {1, 6}},
        {{1, 2}, {2}, {}, {3}, {3, 4}, {3, 4, 5}},
        {{4, 5, 6}, {2, 3}, {3}, {}, {4}, {4, 5}},
    };
    // A course that came in moving 1 and leaves through 2 takes row 0, column 1: sides 5, 6 and 1,
    // a line around the hex's western edge. An empty list marks nothing.
    int in = WrapDirection(inDirection) - 1, out = WrapDirection(outDirection) - 1;
    for (int8_t side : kSides[in][out]) {
        if (!side) break;
        SetHexside(index, side, layer);
    }
}

void StreamWalker(int x, int y, int direction) { WaterCourse(x, y, direction, LAYER_STREAM); }

void RiverWalker(int x, int y, int direction) { WaterCourse(x, y, direction, LAYER_RIVER); }

// A short course with a step count fixed at the start. It follows the same direction choice as
// rivers and streams but starts no side courses, and it ends before a hex that already has a
// stream, river or gully side.
void GullyWalker(int x, int y, int direction) {
    if (!Inside(x, y)) return;
    const int steps = RollDice(2, 2, 2);
    const int baseDirection = direction;
    int previous = direction;
    for (int i = 1; i <= steps; ++i) {
        int index = Index(x, y);
        if (PercentChance(33)) {
            int d = ChooseFlowDirection(index, direction, baseDirection);
            if (!d) return;
            direction = d;
        }
        if (!IsWaterCell(index)) HexsidePath(index, previous, direction, LAYER_GULLY);
        // The last step marks its sides and stops without moving on.
        if (i == steps || !HasNeighbour(index, direction)) return;
        int next = NeighbourCell(index, direction);
        if (Cell(next).elevation > g_baseLevel + 3) return;
        if (HasSides(next, LAYER_STREAM) || HasSides(next, LAYER_RIVER) || HasSides(next, LAYER_GULLY)) return;
        x = ColumnOf(next);
        y = RowOf(next);
        previous = direction;
    }
}

// The length is an upper limit, because the walk ends as soon as it would leave the map.
void LakeWalker(int x, int y, int length) {
    if (!Inside(x, y)) return;
    int direction = Random(6);
    for (int step = 0; step < length; ++step) {
        int index = Index(x, y);
        int n = Random(3) + 1;
        // The block comes before the river and stream calls: it sets this hex to level 0, which
        // they take as their starting level.
        WaterBlock(index, n);
        LowerArea(x - n / 2, y - n / 2, n, g_baseLevel - 1);
        // A draw of 1 to 5 can't make a full turn, so the lake changes direction at every step and
        // stays bunched up.
        direction = WrapDirection(direction + Random(5));
        if (PercentChance(16)) RiverWalker(x, y, Turned(direction));
        if (PercentChance(16)) StreamWalker(x, y, Turned(direction));
        if (!HasNeighbour(index, direction)) return;
        int next = NeighbourCell(index, direction);
        x = ColumnOf(next);
        y = RowOf(next);
    }
}

// Cuts a wide band of water across the map until it runs over an edge. A start on the edge sets a
// base direction away from that edge; a start inside draws one.
void MainRiver(int x, int y) {
    if (!Inside(x, y)) return;
    Record(g_riverLabels, x, y);
    // A bigWater of 45 gives blocks 3 wide; settings below 30 all give 1.
    const int w = std::max(S().bigWater / 10 - 1, 1);
    int base;
    if (x == 0)
        base = y < H() / 2 ? 2 : 3;
    else if (x == W() - 1)
        base = y < H() / 2 ? 6 : 5;
    else if (y == 0)
        base = 4;
    else if (y == H() - 1)
        base = 1;
    else
        base = Random(6);
    for (int step = 0; step < StepLimit(); ++step) {
        int index = Index(x, y);
        WaterBlock(index, w);
        LowerArea(x - w / 2, y - w / 2, w, g_baseLevel);
        bool onEdge = x == 0 || y == 0 || x == W() - 1 || y == H() - 1;
        int direction;
        // Away from the edges one step in ten may swing up to two directions from the base. The
        // other steps go straight or turn by at most one, so the river keeps its overall course.
        if (!onEdge && PercentChance(10))
            direction = base + Random(5) - 3;
        else if (PercentChance(60))
            direction = base;
        else
            direction = base + Random(3) - 2;
        direction = WrapDirection(direction);
        if (PercentChance(S().rivers / 20))
            RiverWalker(x, y, Turned(direction));
        else if (PercentChance(S().streams))
            StreamWalker(x, y, Turned(direction));
        // No direction points due east or west, so a river heading that way changes between the
        // two slanted ones at random.
        if (base == 2 || base == 3) base = Half() ? 2 : 3;
        if (base == 5 || base == 6) base = Half() ? 5 : 6;
        if (!HasNeighbour(index, direction)) return;
        int next = NeighbourCell(index, direction);
        x = ColumnOf(next);
        y = RowOf(next);
    }
}

// Lays the sea along the top of the map, column by column. Its depth changes by at most one row
// through the draw and is steered back when it falls below a twentieth or rises above a quarter of
// the height.
void CoastBand() {
    int depth = H() / 5;
    int fringe = Random(4) - 1;
    for (int x = 0; x < W(); ++x) {
        if (depth < H() / 20) ++depth;
        else if (depth > H() / 4) --depth;
        int d = Random(100);
        // The width of the 'h' fringe drifts between 0 and 3 cells from one column to the next.
        if (d <= 29 && fringe >= 1)
            --fringe;
        else if (fringe < 3 && d > 70)
            ++fringe;
        for (int row = 0; row < std::min(depth, H()); ++row) {
            MapCell& c = Cell(Index(x, row));
            // With depth 8 and fringe 2, rows 0 to 5 are 'w' and rows 6 and 7 are 'h'.
            c.terrain = fringe + row >= depth ? 'h' : 'w';
            LowerArea(x, row, Random(4), g_baseLevel - 1);
            c.elevation = 0;
        }
        if (depth >= 0 && depth < H()) {
            if (fringe != 0) Cell(Index(x, depth)).terrain = 'a';
            // Courses start on the first land hex below the sea and head south, away from it.
            if (PercentChance(S().rivers / 4))
                RiverWalker(x, depth, 4);
            else if (PercentChance(S().streams / 4))
                StreamWalker(x, depth, 4);
        }
        depth += Random(3) - 2;
    }
}

void PlaceWaterFeatures() {
    RandomMapSettings& s = S();
    if (s.riverSwitch) {
        // The reduced values are stored in the shared settings, since MainRiver and the walkers
        // read them from there. A second run on the same settings reduces them again.
        s.bigWater = static_cast<int8_t>(s.bigWater - s.bigWater / 5);
        s.gullies = static_cast<int8_t>(s.gullies - s.gullies / 5);
        s.streams = static_cast<int8_t>(s.streams - s.streams / 5);
    }
    // Lakes of 40 on a map of 100 x 80 give 320000 / 160000 = 2.
    const int lakes = s.lakes * W() * H() / 160000;
    for (int i = 0; i < lakes; ++i) {
        int x = Random(W()) - 1, y = Random(H()) - 1;
        LakeWalker(x, y, RollDice(s.lakes / 8, 4, 0));
    }
    // The point lies in the middle half of the map: for a width of 100 the column is 26 to 75.
    const int cx = W() / 2 - W() / 4 + Random(W() / 2), cy = H() / 2 - H() / 4 + Random(H() / 2);
    const int area = W() * H();
    if (s.coastSwitch) CoastBand();
    // A river alone starts at the top edge if there is a coast and at the left edge if not. With
    // both switches on, the river and the lake start from the same point and run into each other.
    if (!s.lakeSwitch && s.riverSwitch) {
        if (s.coastSwitch)
            MainRiver(W() / 2 - W() / 4 + Random(W() / 2), 0);
        else
            MainRiver(0, H() / 2 - Random(6));
    } else if (s.lakeSwitch && !s.riverSwitch) {
        LakeWalker(cx, cy, s.coastSwitch ? (area / 400) * 10 : (area * 100 / 400) * 10);
    } else if (s.lakeSwitch && s.riverSwitch) {
        MainRiver(cx, cy);
        LakeWalker(cx, cy, (area * s.bigWater / 400) * 10);
    }

    // Water courses that come in from the map edges.
    auto edgeCourse = [&](int x, int y, int direction) {
        if (PercentChance(s.rivers / 20))
            RiverWalker(x, y, direction);
        else if (PercentChance(s.streams / 5))
            StreamWalker(x, y, direction);
    };
    // Spreads the courses out: each row that is drawn takes 15 off the chance for the next and
    // each miss gives 5 back, up to 50. Two draws in a row leave 20 percent.
    int chance = 50;
    for (int y = 0; y < H(); ++y) {
        if (PercentChance(chance)) {
            chance -= 15;
            edgeCourse(0, y, Random(2) + 1);
            edgeCourse(W() - 1, y, Random(2) + 4);
        } else if (chance < 50) {
            chance += 5;
        }
    }
    chance = 50;
    for (int x = 0; x < W(); ++x) {
        if (PercentChance(chance)) {
            chance -= 15;
            edgeCourse(x, 0, 4);
            edgeCourse(x, H() - 1, 1);
        } else if (chance < 50) {
            chance += 5;
        }
    }
}

// Open water carries no stream, river or gully sides, and on land a side keeps one of the three,
// with river before stream before gully. The stream mask has to be cleaned first, as the gully
// line uses it.
void ClearWaterHexsides() {
    for (int i = 0; i < g_mapDimensions.cellCount; ++i) {
        if (IsWaterCell(i))
            for (int d = 1; d <= 6; ++d)
                for (int layer : {LAYER_STREAM, LAYER_RIVER, LAYER_GULLY}) ClearHexside(i, d, layer);
        MapCell& c = Cell(i);
        c.sides[LAYER_STREAM] &= static_cast<uint8_t>(~c.sides[LAYER_RIVER]);
        c.sides[LAYER_GULLY] &= static_cast<uint8_t>(~(c.sides[LAYER_RIVER] | c.sides[LAYER_STREAM]));
    }
}

// Lowers neighbours that stand too high, one level at a time. A step of 2 survives a visit with a
// chance of hills percent, a step of 3 with half of that, and a larger one is cut: from level 2, a
// neighbour at 7 goes to 6.
void ShapeSlopes() {
    const int hills = S().hills;
    const int count = g_mapDimensions.cellCount;
    // Every change lowers a neighbour or fills a pit; the bound only guards
    // against data that never settles.
    long budget = 64L * count + 1000;
    for (int i = 0; i < count && budget > 0; --budget) {
        const int e = Cell(i).elevation;
        bool changed = false;
        int neighbours = 0, higher = 0, lower = 0;
        for (int d = 1; d <= 6; ++d) {
            if (!HasNeighbour(i, d)) continue;
            ++neighbours;
            MapCell& n = Cell(NeighbourCell(i, d));
            int diff = n.elevation - e;
            if ((diff == 2 && !PercentChance(hills)) || (diff == 3 && !PercentChance(hills / 2)) || diff > 3) {
                --n.elevation;
                changed = true;
            }
            if (n.elevation > e) ++higher;
            if (n.elevation < e) ++lower;
        }
        // A hex with all six neighbours higher rises by one, and one with all six lower sinks by
        // one. Edge hexes have fewer neighbours and are left out.
        if (neighbours == 6 && higher == 6) {
            ++Cell(i).elevation;
            changed = true;
        } else if (neighbours == 6 && lower == 6) {
            --Cell(i).elevation;
            changed = true;
        }
        // A change can upset hexes up to two rows back, so the scan returns there: at width 40,
        // index 500 goes back to 418.
        i = changed ? std::max(i - (2 * W() + 2), 0) : i + 1;
    }
}

// Every hex with water, or with a river or stream side, rolls for the 5 x 5 box around it. Boxes
// overlap, so ground near much water gets more chances and can go from 'f' to 'm' and later to
// 's'.
void PlaceMarshNearWater() {
    const int marsh = S().marsh;
    for (int i = 0; i < g_mapDimensions.cellCount; ++i) {
        if (!IsWaterCell(i) && !HasSides(i, LAYER_RIVER) && !HasSides(i, LAYER_STREAM)) continue;
        int x = ColumnOf(i), y = RowOf(i);
        for (int cy = y - 2; cy <= y + 2; ++cy)
            for (int cx = x - 2; cx <= x + 2; ++cx) {
                if (!Inside(cx, cy)) continue;
                char& t = Cell(Index(cx, cy)).terrain;
                if (t == ' ' && PercentChance(marsh / 4))
                    t = 'm';
                else if (t == 'f' && PercentChance(marsh / 2))
                    t = 'm';
                else if (t == 'm' && PercentChance(marsh / 3))
                    t = 's';
            }
    }
}

// Grows a town from a budget n: open ground turns to 'v', 'v' to 'u' or 'c', and 'u' to 'i' or 'c'
// as the walk passes over it again. The start must lie on the map. A box is finished even when the
// budget runs out inside it.
void TownWalker(int x, int y, int n) {
    RandomMapSettings& s = S();
    while (n > 0) {
        for (int cy = y - 2; cy <= y + 2; ++cy)
            for (int cx = x - 2; cx <= x + 2; ++cx) {
                if (!Inside(cx, cy)) continue;
                int i = Index(cx, cy);
                // The reference stays good while the road walkers run, because they change cells
                // but do not resize the grid.
                char& t = Cell(i).terrain;
                switch (t) {
                case ' ': case 'f': case 'm': case 'r': case 's':
                    if (PercentChance(s.towns / 4)) {
                        t = 'v';
                        --n;
                    }
                    break;
                case 'c':
                    if (PercentChance(s.rails)) {
                        RoadWalker(cx, cy, Random(6), LAYER_RAIL);
                        // Every railway cuts the shared setting to a quarter, so 80 becomes 20,
                        // then 5. Later towns and the edge railways see the lower value.
                        s.rails = static_cast<int8_t>(s.rails / 4);
                    } else if (PercentChance(s.roads)) {
                        RoadWalker(cx, cy, Random(6), LAYER_ROAD);
                    }
                    n -= 4;
                    break;
                case 'u': {
                    bool byWater = HasSides(i, LAYER_RIVER) || HasSides(i, LAYER_STREAM) || NeighbourIs(i, "iuvbc", true);
                    if (byWater && PercentChance(s.industry))
                        t = 'i';
                    else if (PercentChance(s.cities))
                        t = 'c';
                    if (PercentChance(s.roads))
                        RoadWalker(cx, cy, Random(6), LAYER_ROAD);
                    else if (PercentChance(s.unpavedRoads))
                        RoadWalker(cx, cy, Random(6), LAYER_UNPAVED);
                    n -= 4;
                    break;
                }
                case 'v': {
                    bool connected = HasSides(i, LAYER_ROAD) || HasSides(i, LAYER_RAIL) || HasSides(i, LAYER_STREAM) ||
                                     HasSides(i, LAYER_RIVER) || NeighbourIs(i, "uibc", true);
                    if (!connected) {
                        int built = 0;
                        for (int d = 1; d <= 6; ++d)
                            if (HasNeighbour(i, d) && std::char_traits<char>::find(
                                                          "vu", 2, Cell(NeighbourCell(i, d)).terrain))
                                ++built;
                        // Reached without a 'u' neighbour, so in effect this means a 'v' hex with
                        // six 'v' neighbours. A hex at the map edge can't meet it.
                        connected = built == 6;
                    }
                    if (connected && PercentChance(s.suburbs))
                        t = 'u';
                    else if (PercentChance(s.cities))
                        t = 'c';
                    if (PercentChance(s.unpavedRoads / 2)) RoadWalker(cx, cy, Random(6), LAYER_UNPAVED);
                    n -= 2;
                    break;
                }
                default: break;
                }
            }
        // Taken off in every round, so the walk also ends where nothing can be built, such as on
        // open water.
        --n;
        int d = Random(6), i = Index(x, y);
        if (HasNeighbour(i, d)) {
            int next = NeighbourCell(i, d);
            x = ColumnOf(next);
            y = RowOf(next);
        }
    }
}

// Lays one road or railway from the hex until it joins another, leaves the map or finds no way on.
// SetHexside marks the side in both hexes; at the map edge just this hex has it.
void RoadWalker(int x, int y, int direction, int layer) {
    if (!Inside(x, y)) return;
    for (int step = 0; step < StepLimit(); ++step) {
        int index = Index(x, y);
        RoadStep s = NextRoadDirection(index, direction, layer);
        // A road that is about to turn draws once more and takes the second answer, so roads bend
        // less often than the other kinds.
        if (layer == LAYER_ROAD && s.direction && s.direction != direction) s = NextRoadDirection(index, direction, layer);
        if (!s.direction) return;
        SetHexside(index, s.direction, layer);
        AddBridge(index, s.direction, layer);
        if (s.join || !HasNeighbour(index, s.direction)) return;
        int next = NeighbourCell(index, s.direction);
        x = ColumnOf(next);
        y = RowOf(next);
        direction = s.direction;
        if (PercentChance(S().towns / 2)) FarmCluster(x, y, Random(12));
    }
}

// Each open cell visited costs one, whether or not it changes. With n 12 and nine open cells the
// first round spends 9 + 1, and the 2 left allow a second round.
void FarmCluster(int x, int y, int n) {
    while (n > 0) {
        for (int cy = y - 1; cy <= y + 1; ++cy)
            for (int cx = x - 1; cx <= x + 1; ++cx) {
                if (!Inside(cx, cy)) continue;
                char& t = Cell(Index(cx, cy)).terrain;
                if (t == ' ' || t == 'f' || t == 'm' || t == 'r' || t == 's') {
                    if (PercentChance(S().fields))
                        t = 'e';
                    else if (PercentChance(S().orchards))
                        t = 'o';
                    --n;
                } else if (t == 'e') {
                    // A field that is visited again turns to 'v' in five of six cases, which is
                    // how farms become places that LinkVillagesAndClean can connect.
                    if (Random(6) > 1) t = 'v';
                    n -= 2;
                }
            }
        --n;
        if (Random(4) > 1) {
            int d = Random(6), i = Index(x, y);
            if (HasNeighbour(i, d)) {
                int next = NeighbourCell(i, d);
                x = ColumnOf(next);
                y = RowOf(next);
            }
        }
    }
}

void PlaceTownsAndRoads() {
    RandomMapSettings& s = S();
    // On 2000 cells with a towns setting of 48 this is 2 plus 0 to 4.
    const int towns = H() * W() / 800 + Random(s.towns) / 12;
    for (int i = 0; i < towns; ++i) {
        int x = Random(W()) - 1, y = Random(H()) - 1;
        Record(g_townLabels, x, y);
        TownWalker(x, y, s.cities + 2 * s.suburbs + 2 * Random(30));
    }
    for (int y = 0; y < H(); ++y) {
        int kind = EdgeRoadKind(true);
        if (kind >= 0) {
            // Side 5 of a hex in column 0 faces off the map, so the road seems to come in from
            // outside. The other three edges do the same with sides 3, 1 and 4.
            SetHexside(Index(0, y), 5, kind);
            RoadWalker(0, y, Random(2) + 1, kind);
        }
        kind = EdgeRoadKind(true);
        if (kind >= 0) {
            SetHexside(Index(W() - 1, y), 3, kind);
            RoadWalker(W() - 1, y, Random(2) + 3, kind);
        }
    }
    for (int x = 0; x < W(); ++x) {
        int kind = EdgeRoadKind(false);
        // A map with a main river gets a road from the top of its middle column, whatever the draw
        // said, as long as roads are wanted at all.
        if (s.riverSwitch && s.roads > 0 && x == W() / 2) kind = LAYER_ROAD;
        if (kind >= 0) {
            SetHexside(Index(x, 0), 1, kind);
            RoadWalker(x, 0, 4, kind);
        }
        kind = EdgeRoadKind(false);
        if (kind >= 0) {
            SetHexside(Index(x, H() - 1), 4, kind);
            RoadWalker(x, H() - 1, 1, kind);
        }
    }
}

void LinkVillagesAndClean() {
    const int count = g_mapDimensions.cellCount;
    for (int i = 0; i < count; ++i) {
        const int x = ColumnOf(i), y = RowOf(i);
        const bool edgeWater = IsWaterCell(i) && (x == 0 || y == 0 || x == W() - 1 || y == H() - 1);
        for (int d = 1; d <= 6; ++d) {
            uint8_t bit = DirectionBit(d);
            // Two neighbouring 'v' hexes each roll for the side between them, so the pair has two
            // chances of a link.
            if (Cell(i).terrain == 'v' && HasNeighbour(i, d) &&
                std::char_traits<char>::find("vucb", 4, Cell(NeighbourCell(i, d)).terrain) &&
                PercentChance(S().unpavedRoads / 5))
                SetHexside(i, d, LAYER_UNPAVED);
            MapCell& c = Cell(i);
            // Where kinds share a side, rail displaces road and unpaved, and road displaces
            // unpaved. Paths are not touched.
            if (c.sides[LAYER_RAIL] & bit) {
                c.sides[LAYER_ROAD] &= static_cast<uint8_t>(~bit);
                c.sides[LAYER_UNPAVED] &= static_cast<uint8_t>(~bit);
            }
            if (c.sides[LAYER_ROAD] & bit) c.sides[LAYER_UNPAVED] &= static_cast<uint8_t>(~bit);
            // Edge roads are started without a look at the terrain, so those on water hexes at the
            // edge are taken away here.
            if (edgeWater)
                for (int layer : {LAYER_ROAD, LAYER_UNPAVED, LAYER_RAIL}) ClearHexside(i, d, layer);
        }
    }
}

void PlaceRoughAndSteps() {
    const RandomMapSettings& s = S();
    for (int i = 0; i < g_mapDimensions.cellCount; ++i) {
        const int e = Cell(i).elevation;
        // The divisor shrinks with the distance from the base level: 6 at the base, 4 at four
        // levels away, and at least 1. A rough setting of 60 gives 10 percent at the base and 15
        // percent four levels up.
        int c = std::max((13 - std::abs(e - g_baseLevel)) / 2, 1);
        if (Cell(i).terrain == ' ' && PercentChance(s.rough / c)) Cell(i).terrain = 'r';
        for (int d = 1; d <= 6; ++d) {
            if (!HasNeighbour(i, d)) continue;
            uint8_t bit = DirectionBit(d);
            const MapCell& cell = Cell(i);
            if ((cell.sides[LAYER_ROAD] | cell.sides[LAYER_RAIL] | cell.sides[LAYER_UNPAVED]) & bit) continue;
            int n = NeighbourCell(i, d);
            int ne = Cell(n).elevation;
            // Hexes at the base level get embankments and the others get cliffs and escarpments. A
            // side between the two is visited from both hexes and can receive both sorts.
            if (e == g_baseLevel) {
                if (ne == e) continue;
                if (HasSides(n, LAYER_EMBANKMENT) || (!IsWaterCell(i) && PercentChance(s.embankments)))
                    SetHexside(i, d, LAYER_EMBANKMENT);
                continue;
            }
            int diff = std::abs(e - ne);
            if (diff < 1 || diff > 3) continue;
            const int divisor = diff == 1 ? 64 : diff == 2 ? 32 : 4;
            // Steeper steps are likelier: a cliffs setting of 64 gives 1, 2 and 16 percent for
            // steps of 1, 2 and 3. A neighbour that already has a cliff side makes it certain,
            // which draws cliffs out into lines.
            if (HasSides(n, LAYER_CLIFF) || PercentChance(s.cliffs / divisor)) SetHexside(i, d, LAYER_CLIFF);
            if (HasSides(n, LAYER_ESCARPMENT) || PercentChance(s.escarpments / divisor))
                SetHexside(i, d, LAYER_ESCARPMENT);
        }
    }
}

void PlaceTerrainHexsides() {
    const RandomMapSettings& s = S();
    for (int i = 0; i < g_mapDimensions.cellCount; ++i)
        for (int d = 1; d <= 6; ++d) {
            if (!HasNeighbour(i, d) || HasRoadLikeSide(i, d)) continue;
            int n = NeighbourCell(i, d);
            char a = Cell(i).terrain, b = Cell(n).terrain;
            // A side between two equal hexes comes up once from each, so a hedges setting of 50
            // marks about 75 percent of the sides between fields.
            if (a == 'e' && b == 'e' && PercentChance(s.hedges)) SetHexside(i, d, LAYER_HEDGE);
            if (a == 'j' && b == 'j' && PercentChance(s.dunes)) SetHexside(i, d, LAYER_DUNE);
            if (!IsWaterCell(i) && IsWaterCell(n) && PercentChance(s.bocage)) SetHexside(i, d, LAYER_BOCAGE);
            if (a == 'h' && b == 'h' && PercentChance(s.reefs)) SetHexside(i, d, LAYER_REEF);
        }
}

void PlaceWalls() {
    const RandomMapSettings& s = S();
    for (int layer : {LAYER_HIGH_WALL, LAYER_STONE_WALL}) {
        // A setting below 32 comes to 0 percent. The two wall layers are drawn one after the
        // other, and a side may get both.
        const int chance = (layer == LAYER_HIGH_WALL ? s.highWalls : s.stoneWalls) / 32;
        for (int i = 0; i < g_mapDimensions.cellCount; ++i)
            for (int d = 1; d <= 6; ++d) {
                if (!HasNeighbour(i, d) || HasRoadLikeSide(i, d)) continue;
                if (!IsWaterCell(i) && IsWaterCell(NeighbourCell(i, d)) && PercentChance(chance))
                    SetHexside(i, d, layer);
            }
    }
}

// The order matters. The base level must be set before the cells are filled with it, water courses
// need the hills, and slopes are evened out after water has cut the ground. Bridges need the
// cleaned water sides, and the last three passes skip sides that roads already use. The map size
// must be set by the caller.
void RunRandomMapPasses() {
    g_baseLevel = std::clamp(S().baseElevation, 0, 12);
    AllocateMapCells();
    RaiseElevation();
    PlaceTerrainPatches();
    PlaceWaterFeatures();
    ClearWaterHexsides();
    ShapeSlopes();
    PlaceMarshNearWater();
    PlaceTownsAndRoads();
    LinkVillagesAndClean();
    PlaceRoughAndSteps();
    PlaceTerrainHexsides();
    PlaceWalls();
}

// The cells stay allocated after the file is written, for code that still needs the grid;
// FreeMapCells releases them. False means that the file was not written.
bool GenerateRandomMap(const std::string& fileName) {
    SeedRandom();
    RunRandomMapPasses();
    return WriteMapFile(fileName);
}

}  // namespace frontend
