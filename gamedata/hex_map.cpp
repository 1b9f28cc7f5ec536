/*
 * Parses a map file into cells and offers the lookups for terrain letters, names, elevations and
 * theatre rules. CHexMap::Read takes the parts in file order: version with key letters, size,
 * header, terrain rows, elevation rows, hex-side layers, art variants, labels. The version and key
 * flags set at the start steer ReadLine, and version and theatre together steer IsLayerPresent, so
 * they must be known before the rows and layers. CTurnRecord reads its own header separately from
 * the map.
 */
#include "gamedata/hex_map.h"

#include "gamedata/nations.h"
#include "gamedata/scrambler.h"

namespace {

// Letters of terrain codes 0 to 27; code 11 (Impassible) has none of its own.
constexpr char kTerrainLetters[kTerrainCount + 1] = " wfmbvcaorh?ieusntdgjklpqyzA";

const char* const kTerrainNames[kTerrainCount + kHexSideLayerCount] = {
    "Open", "Water", "Forest", "Marsh", "Building", "Village", "City", "Beach", "Orchard", "Rough",
    "Shallow Water", "Impassible", "Industrial", "Field", "Suburb", "Swamp", "Vineyard", "Cactus", "Hammada",
    "Scrub", "Soft Sand", "Wadi", "Rice Paddy", "Flooded Paddy", "Palm Trees", "Lt. Jungle", "Jungle", "Kunai",
    "Road", "Rail", "Stream", "River", "Hv Bridge", "Med Bridge", "Lt Bridge", "Hedge", "Dune", "Cliff",
    "Embankment", "Unpaved", "Gully", "Ford", "Path", "High Wall", "Stone Wall", "Bocage", "Escarpment", "Reef",
};

const char* const kTheatrePrefixes[] = {"NWE-", "MED-", "DES-", "TRO-", "TEM-"};

}  // namespace

// All four numbers go to locals first, so a failed stream leaves the conditions as they were.
// Values out of range are pulled to the nearest end: trees 5 becomes 3, water -1 becomes 0.
bool ScenarioConditions::Read(platform::TextReader& in) {
    int32_t t, g, w, f;
    in >> t >> g >> w >> f;
    if (in.fail()) return false;
    auto clamp = [](int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    trees = clamp(t, 3);
    ground = clamp(g, 3);
    water = clamp(w, 1);
    fields = clamp(f, 2);
    return true;
}

void ScenarioConditions::Write(platform::TextWriter& out) const {
    out << trees << ' ' << ground << ' ' << water << ' ' << fields;
}

// The '?' in slot 11 makes it match Impassible like any unknown letter; 'm' gives 3.
int TerrainFromLetter(char letter) {
    for (int code = 0; code < kTerrainCount; ++code)
        if (kTerrainLetters[code] == letter) return code;
    return kTerrainImpassible;
}

char GetTerrainLetter(int code) {
    return code >= 0 && code < kTerrainCount && code != kTerrainImpassible ? kTerrainLetters[code] : '?';
}

const char* GetTerrainName(int code) {
    // Layer Hedge is 7, so its name is at 28 + 7 = 35.
    return code >= 0 && code < kTerrainCount + kHexSideLayerCount ? kTerrainNames[code] : "";
}

// The cast keeps characters above 127 positive. 'c' gives 99 - 87 = 12, the highest level Read
// keeps; 'A' gives 65 - 87 = -22, which Read turns into 0.
int ElevationFromChar(char c) { return c >= '0' && c <= '9' ? c - '0' : static_cast<unsigned char>(c) - 87; }

std::string FormatElevation(int level, int metresPerLevel, int baseElevation) {
    return std::to_string(level * metresPerLevel + baseElevation) + "m";
}

const char* GetTheatrePrefix(int theatre) { return theatre >= 0 && theatre <= 4 ? kTheatrePrefixes[theatre] : ""; }

std::string FormatHexLocation(int column, int row) {
    return " at " + std::to_string(column) + ", " + std::to_string(row);
}

bool IsGroundConditionAllowed(int theatre, int ground) {
    if (theatre == kTheatreDesert) return ground != kGroundSoft && ground != kGroundSnow;
    if (theatre == kTheatreTropics) return ground != kGroundSnow;
    return true;
}

bool IsWaterConditionAllowed(int theatre, int water) {
    if (theatre >= kTheatreMediterranean && theatre <= kTheatreTropics) return water != kWaterFrozen;
    return true;
}

bool IsTreeConditionAllowed(int theatre, int trees) {
    // Desert refuses every tree condition, 0 included, whereas the tropics accept 0.
    if (theatre == kTheatreDesert) return false;
    if (theatre == kTheatreTropics) return trees == 0;
    return true;
}

bool IsFieldConditionAllowed(int theatre, int /*fields*/) { return theatre != kTheatreDesert; }

CHexMap::CHexMap(int columns, int rows) {
    // Read bypasses this rounding and calls Allocate with the file's own size, so a loaded map can
    // have an odd column count.
    if (columns < 2) columns = 1;
    else if (columns % 2 == 1) ++columns;
    if (rows < 1) rows = 1;
    Allocate(columns, rows);
}

// Resets all terrain, elevations, sides and variants. Both vectors get the same size because Index
// serves them both.
void CHexMap::Allocate(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    std::size_t n = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    cells_.assign(n, HexCell{});
    variants_.assign(n, 0);
}

bool CHexMap::HasCrossingAlong(int c, int r, HexDirection direction) const {
    auto crosses = [&](HexDirection d) {
        return GetHexSides(c, r, kSideRoad).Contains(d) || GetHexSides(c, r, kSideUnpaved).Contains(d) ||
               GetHexSides(c, r, kSideRail).Contains(d);
    };
    // The two ends may differ in kind: a road on one side and a rail on the opposite one count as
    // a crossing.
    return crosses(direction) && crosses(direction.Opposite());
}

bool CHexMap::HasBridge(int c, int r) const {
    int terrain = GetStoredTerrain(c, r);
    if (terrain != kTerrainWater && terrain != kTerrainShallowWater) return false;
    // Three directions cover all six sides, as HasCrossingAlong also tests the opposite one.
    for (int32_t d : {HexDirection::kUp, HexDirection::kUpRight, HexDirection::kDownRight})
        if (HasCrossingAlong(c, r, d)) return true;
    return false;
}

bool CHexMap::IsRubbleTerrain(int c, int r) const {
    int terrain = GetStoredTerrain(c, r);
    return terrain == kTerrainVillage || terrain == kTerrainSuburb || terrain == kTerrainCity ||
           terrain == kTerrainIndustrial;
}

bool CHexMap::ReadLine(platform::TextReader& in, std::string& line) const {
    if (!in.getline(line, '\n', 1023)) return false;
    // Files of versions 1 to 3 are plain text. Key 3 is asked first because 'Y' sets both flags;
    // the other order would choose slot 2 for it.
    if (version_ >= 4) {
        if (key3_) UnscrambleTextSlot3(line);
        else if (key2_) UnscrambleTextSlot2(line);
        else if (!UnscrambleText(line)) return false;
    }
    return true;
}

bool CHexMap::IsLayerPresent(int layer) const {
    // The file does not name its layers, so this must match what was written, or the next flag is
    // read from the wrong place. Version 4 with theatre 0 stops at layer 18; with theatre 3 it
    // also has layer 19, Reef.
    return (version_ == 1 && layer < 10) || (version_ == 2 && layer < 15) || (version_ >= 3 && layer < 19) ||
           theatre_ == kTheatreTropics || theatre_ == kTheatreTemperate || version_ == 5;
}

bool CHexMap::ReadHexSideLayer(platform::TextReader& in, int layer) {
    std::string line;
    for (int r = 0; r < rows_; ++r) {
        // Layer rows are taken as they stand, without the unscrambling of ReadLine. Characters
        // beyond the last column are ignored.
        if (!in.getline(line, '\n', 1023) || line.size() < static_cast<std::size_t>(columns_)) return false;
        for (int c = 0; c < columns_; ++c) cells_[Index(c, r)].sides[layer] = HexDirectionSet::FromChar(line[c]);
    }
    return true;
}

bool CHexMap::ReadVariantGrid(platform::TextReader& in) {
    int32_t flag;
    in >> flag;
    if (in.fail()) return false;
    // Without a grid the zeros set by Allocate stay.
    if (flag == 0) return true;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            char ch;
            in >> ch;
            if (in.fail()) return false;
            int variant = 0;
            // '7' gives 7 and 'b' gives 11; other characters leave 0.
            if (ch >= '0' && ch <= '9') variant = ch - '0';
            else if (ch >= 'a' && ch <= 'c') variant = ch - 'a' + 10;
            variants_[Index(c, r)] = variant;
        }
    }
    return true;
}

void CHexMap::ReadMapLabels(platform::TextReader& in) {
    labels_.Clear();
    for (;;) {
        MapLabel label;
        in >> label.x >> label.y >> label.a >> label.b >> label.c;
        char separator;
        if (in.fail() || !in.get(separator) || !label.text.ReadLine(in)) break;
        labels_.Append(label);
    }
    // Running out of labels is the normal end and leaves the stream failed; clearing it lets the
    // caller read on. A malformed label ends the list the same way, without failing Read.
    in.clear();
}

bool CHexMap::Read(platform::TextReader& in) {
    key2_ = key3_ = false;
    // A theatre never carries over from an earlier map (versions 1 and 2 hold none).
    theatre_ = kTheatreNone;
    baseElevation_ = 0;
    metresPerLevel_ = 25;
    headerPair_[0] = headerPair_[1] = -1;
    headerValue_ = 0;
    labels_.Clear();
    Allocate(1, 1);

    in >> version_;
    if (in.fail() || version_ < 1 || version_ > 5) return false;
    char c;
    // Takes the rest of the version line with its newline, so that the first ReadLine starts on
    // the size and already knows the key.
    while (in.get(c) && c != '\n') {
        if (c == 'X') key2_ = true;
        else if (c == 'Y') key2_ = key3_ = true;
    }

    std::string line;
    if (!ReadLine(in, line)) return false;
    {
        platform::TextReader size(line);
        int32_t columns, rows;
        size >> columns >> rows;
        if (size.fail() || columns < 1 || columns > kMaxMapColumns || rows < 1 || rows > kMaxMapRows) return false;
        Allocate(columns, rows);
    }

    if (!ReadLine(in, line)) return false;
    {
        platform::TextReader header(line);
        header >> baseElevation_ >> metresPerLevel_ >> headerPair_[0] >> headerPair_[1] >> headerValue_;
        if (header.fail()) return false;
        if (version_ >= 3) {
            int32_t theatre;
            header >> theatre;
            if (header.fail()) return false;
            theatre_ = theatre;
        }
    }

    for (int r = 0; r < rows_; ++r) {
        if (!ReadLine(in, line) || line.size() < static_cast<std::size_t>(columns_)) return false;
        for (int col = 0; col < columns_; ++col) cells_[Index(col, r)].terrain = TerrainFromLetter(line[col]);
    }
    for (int r = 0; r < rows_; ++r) {
        if (!ReadLine(in, line) || line.size() < static_cast<std::size_t>(columns_)) return false;
        for (int col = 0; col < columns_; ++col) {
            int level = ElevationFromChar(line[col]);
            // An index into the display's height tables: out of range counts as level 0.
            cells_[Index(col, r)].elevation = level >= 0 && level <= kMaxElevationLevel ? level : 0;
        }
    }

    for (int layer = 0; layer < kHexSideLayerCount; ++layer) {
        if (!IsLayerPresent(layer)) continue;
        int32_t flag;
        in >> flag;
        if (in.fail()) return false;
        // Drops the rest of the flag's line; otherwise the first getline of ReadHexSideLayer would
        // take it as row 0.
        in.ignore_line();
        if (flag != 0 && !ReadHexSideLayer(in, layer)) return false;
    }

    if (version_ >= 2 && !ReadVariantGrid(in)) return false;
    ReadMapLabels(in);
    return true;
}

const char* GetPhaseName(int phase) {
    if (phase == kPhaseDefensiveFire) return "Defensive Fire Phase";
    if (phase == kPhaseFinal) return "Final Phase";
    return "Initial Phase";
}

// Leaves the map itself untouched.
void CTurnRecord::Reset() {
    turn = 0;
    side = 0;
    phase = 0;
    length = 60;
}

bool CTurnRecord::ReadHeader(platform::TextReader& in) {
    int32_t t, s, p, l;
    in >> t >> s >> p >> l;
    if (in.fail() || (s != 0 && s != 1)) return false;
    turn = t < 0 ? 0 : t;
    side = s;
    phase = p;
    length = l;
    return true;
}

bool CTurnRecord::WriteHeader(platform::TextWriter& out) const {
    out << turn << ' ' << side << ' ' << phase << ' ' << length;
    return true;
}

std::string CTurnRecord::GetCaption(bool withPhase) const {
    return std::string(GetSideName(side)) + " " + (withPhase ? GetPhaseName(phase) : "Turn");
}
