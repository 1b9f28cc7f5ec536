/*
 * Checks the reading of hex map files, the terrain and condition rules that work on a map, and the
 * header line of a turn record. Maps are built as text and read in this order: version line, size,
 * header values, terrain rows, elevation rows, hex-side layer blocks, art variants from version 2,
 * labels. A block starts with 1 when its rows follow and is a lone 0 when they don't. The number
 * of layer blocks depends on version and theatre, so a text with the wrong count shifts what comes
 * after it.
 */
#include "gamedata/hex_map.h"

#include <gtest/gtest.h>

#include "gamedata/scrambler.h"
#include "gamedata/testing/test_support.h"

namespace {

using gamedata_testing::Scrambled;

// A 4 x 3 map written by hand; each present hex-side layer k holds the set
// (k % 63) + 1 in every hex, so a layer read from the wrong block shows.
struct MapSpec {
    int version;
    const char* marker;  // the rest of the version line
    int theatre;         // written from version 3
    int slot;            // 0 plain, 1 to 3 the scrambler's key slot
    int layers;          // layer blocks in the file
};

std::string MapText(const MapSpec& m) {
    // Slots 2 and 3 use the same scrambling call, so the marker in the version line is what tells
    // them apart. Size, header, terrain and elevation lines go through here; the version line and
    // the later blocks stay plain.
    auto line = [&](const std::string& text) {
        if (m.slot == 1) return Scrambled(text) + "\n";
        if (m.slot >= 2) return ScrambleTextWithKey(text, nullptr) + "\n";
        return text + "\n";
    };
    std::string t = std::to_string(m.version) + m.marker + "\n";
    t += line("4 3");
    t += line("100 25 7 8 9" + (m.version >= 3 ? " " + std::to_string(m.theatre) : std::string()));
    for (const char* row : {"wf b", " vca", "orhA"}) t += line(row);
    for (const char* row : {"0123", "4567", "89ab"}) t += line(row);
    for (int k = 0; k < m.layers; ++k) {
        t += "1 layer flag\n";
        // The character is 32 plus the mask: layer 0 gives '!' for mask 1, layer 18 gives '3' for
        // mask 19.
        std::string row(4, static_cast<char>(33 + k % 63));
        t += row + "\n" + row + "\n" + row + "extra\n";
    }
    // Blanks between variants are skipped, so the first row is 0, 1, 2, 3 and the third begins
    // with 'x'. Letters go on from 9, which makes 'c' 12.
    if (m.version >= 2) t += "1\n0 1 2 3\nabc9\n x000 \n";
    t += "1.5 2.5 1 2 3 First label\n0.5 0.5 0 0 0 Second\n";
    return t;
}

bool ReadMap(CHexMap& map, const std::string& text) {
    platform::TextReader in(text);
    return map.Read(in);
}

}  // namespace

TEST(HexMap, VersionsTheatresAndScramblingDecideTheBlocksRead) {
    // Version 1 has 10 layers and version 2 has 15. Versions 3 and 4 have 19, or 20 with theatre 3
    // or 4, and version 5 has 20 even without such a theatre. From version 4 the lines are
    // scrambled: no marker means slot 1, X slot 2 and Y slot 3, with Y winning in "XY".
    const MapSpec cases[] = {
        {1, "", -1, 0, 10},   {2, "", -1, 0, 15},  {3, "", -1, 0, 19}, {3, "", 0, 0, 19},  {3, "", 2, 0, 19},
        {3, "", 3, 0, 20},    {3, "", 4, 0, 20},   {4, "", 0, 1, 19},  {4, " X", 3, 2, 20}, {4, " Y", 1, 3, 19},
        {4, "XY", 4, 3, 20},  {5, "", -1, 1, 20},  {5, " X", 0, 2, 20}, {5, " Y junk", 2, 3, 20},
    };
    for (const MapSpec& m : cases) {
        SCOPED_TRACE(std::to_string(m.version) + m.marker + " theatre " + std::to_string(m.theatre));
        CHexMap map;
        ASSERT_TRUE(ReadMap(map, MapText(m)));
        EXPECT_EQ(map.GetVersion(), m.version);
        EXPECT_EQ(map.GetColumns(), 4);
        EXPECT_EQ(map.GetRows(), 3);
        EXPECT_EQ(map.GetTheatre(), m.version >= 3 ? m.theatre : -1);
        // The key 2 flag is set for slot 3 as well, so telling the two apart takes the key 3 flag.
        EXPECT_EQ(map.IsScrambledWithKey2(), m.slot >= 2);
        EXPECT_EQ(map.IsScrambledWithKey3(), m.slot == 3);
        EXPECT_EQ(map.GetBaseElevation(), 100);
        EXPECT_EQ(map.GetMetresPerLevel(), 25);
        EXPECT_EQ(map.GetHeaderPairFirst(), 7);
        EXPECT_EQ(map.GetHeaderPairSecond(), 8);
        EXPECT_EQ(map.GetHeaderValue(), 9);
        EXPECT_EQ(map.GetStoredTerrain(0, 0), kTerrainWater);
        EXPECT_EQ(map.GetStoredTerrain(2, 0), kTerrainOpen);
        EXPECT_EQ(map.GetStoredTerrain(3, 2), kTerrainKunai);
        EXPECT_EQ(map.GetElevation(3, 2), 11);
        for (int layer = 0; layer < kHexSideLayerCount; ++layer)
            EXPECT_EQ(map.GetHexSides(3, 2, layer).Mask(), layer < m.layers ? static_cast<uint32_t>(layer % 63 + 1) : 0u)
                << layer;
        EXPECT_EQ(map.GetArtVariant(1, 0), m.version >= 2 ? 1 : 0);
        EXPECT_EQ(map.GetArtVariant(2, 1), m.version >= 2 ? 12 : 0);
        EXPECT_EQ(map.GetArtVariant(0, 2), 0);  // 'x' is no variant
        ASSERT_EQ(map.GetLabels().Count(), 2u);
        const MapLabel& first = map.GetLabels().First()->value;
        EXPECT_EQ(first.x, 1.5);
        EXPECT_EQ(first.y, 2.5);
        EXPECT_EQ(first.c, 3);
        EXPECT_EQ(first.text, "First label");
        EXPECT_EQ(map.GetLabels().Last()->value.text, "Second");
    }
}

TEST(HexMap, TheMarkerChoosesTheKeySlot) {
    // Scrambled with slot 1 but marked 'Y': the lines come out as garbage.
    CHexMap map;
    EXPECT_FALSE(ReadMap(map, MapText({4, " Y", 0, 1, 19})));
    // The reverse case: no marker selects slot 1, but the text was scrambled for slot 3.
    EXPECT_FALSE(ReadMap(map, MapText({5, "", 0, 3, 20})));
}

TEST(HexMap, ATheatreNeverCarriesOverToTheNextMap) {
    CHexMap map;
    ASSERT_TRUE(ReadMap(map, MapText({3, "", 3, 0, 20})));
    EXPECT_EQ(map.GetTheatre(), 3);
    // The same object is read again. Version 1 has no theatre field and 10 layers, so theatre 3
    // and the mask 13 of layer 12 would remain if the read did not reset them.
    ASSERT_TRUE(ReadMap(map, MapText({1, "", -1, 0, 10})));
    EXPECT_EQ(map.GetTheatre(), -1);
    EXPECT_EQ(map.GetHexSides(0, 0, 12).Mask(), 0u);
}

TEST(HexMap, LettersAndLevels) {
    // The position in the string is the terrain code. The '?' holds the place of the impassible
    // code, which the loop skips and which unknown letters turn into.
    const char* letters = " wfmbvcaorh?ieusntdgjklpqyzA";
    for (int code = 0; code < kTerrainCount; ++code) {
        if (code == kTerrainImpassible) continue;
        EXPECT_EQ(TerrainFromLetter(letters[code]), code) << letters[code];
        EXPECT_EQ(GetTerrainLetter(code), letters[code]);
    }
    for (char unknown : {'x', 'B', '#', '?'}) EXPECT_EQ(TerrainFromLetter(unknown), kTerrainImpassible);
    EXPECT_STREQ(GetTerrainName(kTerrainFloodedPaddy), "Flooded Paddy");
    // Hex-side names are numbered from 28, after the terrains; 48 is past them and gives an empty
    // text.
    EXPECT_STREQ(GetTerrainName(28 + kSideReef), "Reef");
    EXPECT_STREQ(GetTerrainName(48), "");
    EXPECT_EQ(ElevationFromChar('7'), 7);
    EXPECT_EQ(ElevationFromChar('b'), 11);
    // 11 levels of 25 metres on a base of 100 make 375.
    EXPECT_EQ(FormatElevation(11, 25, 100), "375m");
    EXPECT_EQ(FormatHexLocation(3, 12), " at 3, 12");
    const char* prefixes[] = {"", "NWE-", "MED-", "DES-", "TRO-", "TEM-", ""};
    for (int theatre = -1; theatre <= 5; ++theatre) EXPECT_STREQ(GetTheatrePrefix(theatre), prefixes[theatre + 1]);
}

TEST(HexMap, IndexValuesOutOfRangeBecomeNeutral) {
    // Elevation 'z' (level 35) and a set character '~' (mask 94) index nothing.
    std::string text = "3\n2 1\n0 25 -1 -1 0 -1\nff\n1z\n1\n!~\n";
    // Layer 0 is already in the text, so 18 of the 19 blocks remain, followed by the flag for the
    // art variants.
    for (int k = 1; k < 19; ++k) text += "0\n";
    text += "0\n";
    CHexMap map;
    ASSERT_TRUE(ReadMap(map, text));
    EXPECT_EQ(map.GetElevation(0, 0), 1);
    EXPECT_EQ(map.GetElevation(1, 0), 0);
    EXPECT_EQ(map.GetHexSides(0, 0, 0).Mask(), 1u);
    EXPECT_EQ(map.GetHexSides(1, 0, 0).Mask(), 0u);
}

TEST(HexMap, SizesOutsideTheBoundsFail) {
    // Columns and rows may each be 1 to 500. The product of the last pair does not fit in 32 bits,
    // so the numbers have to be checked before they are multiplied.
    for (const char* size : {"0 5", "5 0", "-2 4", "501 10", "10 501", "x 4", "100000000 100000000"}) {
        CHexMap map;
        std::string text = std::string("3\n") + size + "\n0 25 -1 -1 0 -1\n";
        EXPECT_FALSE(ReadMap(map, text)) << size;
        // A refused size still leaves a map of one hex, so callers find at least (0, 0).
        EXPECT_EQ(map.GetColumns(), 1);
        EXPECT_EQ(map.GetRows(), 1);
    }
    CHexMap big;
    std::string text = "3\n500 1\n0 25 -1 -1 0 -1\n" + std::string(500, 'f') + "\n" + std::string(500, '0') + "\n";
    for (int k = 0; k < 19; ++k) text += "0\n";
    text += "0\n";
    EXPECT_TRUE(ReadMap(big, text));
    EXPECT_EQ(big.GetStoredTerrain(499, 0), kTerrainForest);
}

TEST(HexMap, CutAndGarbledFilesFailCleanly) {
    const std::string golden = MapText({5, " X", 3, 2, 20});
    // Everything up to the last art variant is required.
    const std::size_t required = golden.rfind("x000") + 4;
    // Tries each shorter beginning of the text. Past the required part either result is accepted,
    // since what is left there is mostly labels.
    for (std::size_t cut = 0; cut < golden.size(); ++cut) {
        CHexMap map;
        bool ok = ReadMap(map, golden.substr(0, cut));
        if (cut < required) {
            EXPECT_FALSE(ok) << cut;
        }
        EXPECT_GE(map.GetColumns(), 1);
        EXPECT_LE(map.GetLabels().Count(), 2u);
    }
    for (std::size_t at = 0; at < golden.size(); ++at) {
        for (char garble : {'x', '\n', '9', '-', '\0'}) {
            std::string text = golden;
            text[at] = garble;
            CHexMap map;
            // The result is ignored because some changes do no harm; what counts is that sizes,
            // levels and masks stay in range afterwards.
            ReadMap(map, text);
            ASSERT_GE(map.GetColumns(), 1);
            ASSERT_LE(map.GetColumns(), kMaxMapColumns);
            for (int c = 0; c < map.GetColumns(); ++c)
                for (int r = 0; r < map.GetRows(); ++r) {
                    ASSERT_LE(map.GetElevation(c, r), kMaxElevationLevel);
                    for (int layer = 0; layer < kHexSideLayerCount; ++layer)
                        ASSERT_LE(map.GetHexSides(c, r, layer).Mask(), 63u);
                }
        }
    }
}

TEST(HexMap, TerrainUnderTheConditions) {
    // The terrain row is marsh, field, swamp, forest, water and open, in columns 0 to 5.
    std::string text = "3\n6 1\n0 25 -1 -1 0 -1\nmesfw \n000000\n";
    for (int k = 0; k < 19; ++k) text += "0\n";
    text += "0\n";
    CHexMap map;
    ASSERT_TRUE(ReadMap(map, text));
    struct Case {
        ScenarioConditions conditions;
        int marsh, field, swamp, forest;
    };
    // Frozen water turns marsh into open ground and swamp into forest, while snow changes the
    // marsh but not the swamp. Fields become open ground when there are none, but stay fields when
    // plowed.
    const Case cases[] = {
        {{0, 0, 0, 0}, kTerrainMarsh, kTerrainField, kTerrainSwamp, kTerrainForest},
        {{0, kWaterFrozen, 0, 0}, kTerrainOpen, kTerrainField, kTerrainForest, kTerrainForest},
        {{kGroundSnow, 0, 0, 0}, kTerrainOpen, kTerrainField, kTerrainSwamp, kTerrainForest},
        {{0, 0, 0, kFieldsNone}, kTerrainMarsh, kTerrainOpen, kTerrainSwamp, kTerrainForest},
        {{0, 0, 0, kFieldsPlowed}, kTerrainMarsh, kTerrainField, kTerrainSwamp, kTerrainForest},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(map.GetTerrain(0, 0, k.conditions), k.marsh);
        EXPECT_EQ(map.GetTerrain(1, 0, k.conditions), k.field);
        EXPECT_EQ(map.GetTerrain(2, 0, k.conditions), k.swamp);
        EXPECT_EQ(map.GetTerrain(3, 0, k.conditions), k.forest);
    }
    EXPECT_STREQ(map.GetTerrainName(4, 0), "Water");
    EXPECT_EQ(map.GetTerrain(9, 9, {}), kTerrainOpen);  // off the map
}

TEST(HexMap, BridgesNeedACrossingOnOppositeSides) {
    // One water hex; layer blocks 0 (Road), 1 (Rail), 11 (Unpaved) set per case.
    struct Case {
        uint32_t road, rail, unpaved;
        bool bridge;
    };
    // The three layers are joined before opposite sides are looked for: road 1 (up) with rail 8
    // (down) makes a bridge, while road 1 | 2 has two adjacent sides and makes none.
    const Case cases[] = {
        {1, 8, 0, true}, {1 | 2, 0, 0, false}, {2, 0, 16, true}, {0, 4, 32, true}, {4 | 32, 0, 0, true}, {0, 0, 0, false},
    };
    for (const Case& k : cases) {
        for (char ground : {'w', 'h', 'f'}) {
            std::string text = std::string("3\n1 1\n0 25 -1 -1 0 -1\n") + ground + "\n0\n";
            for (int layer = 0; layer < 19; ++layer) {
                uint32_t mask = layer == 0 ? k.road : layer == 1 ? k.rail : layer == 11 ? k.unpaved : 0;
                // An empty mask is written as an absent block. Otherwise one character fills the
                // single hex: 4 | 32 gives 68, which is 'D'.
                text += mask ? "1\n" + std::string(1, static_cast<char>(32 + mask)) + "\n" : "0\n";
            }
            text += "0\n";
            CHexMap map;
            ASSERT_TRUE(ReadMap(map, text));
            EXPECT_EQ(map.HasBridge(0, 0), k.bridge && ground != 'f') << k.road << " " << k.rail << " " << ground;
        }
    }
}

TEST(HexMap, NewMapsAndConditionChoices) {
    // A new map rounds 5 columns up to 6 and raises 0 rows to 1, yet a single column stays single.
    CHexMap odd(5, 0);
    EXPECT_EQ(odd.GetColumns(), 6);
    EXPECT_EQ(odd.GetRows(), 1);
    EXPECT_EQ(odd.GetVersion(), 5);
    EXPECT_EQ(odd.GetTheatre(), -1);
    EXPECT_EQ(CHexMap(1, 3).GetColumns(), 1);
    EXPECT_FALSE(IsGroundConditionAllowed(kTheatreDesert, kGroundSoft));
    EXPECT_TRUE(IsGroundConditionAllowed(kTheatreDesert, kGroundMud));
    EXPECT_FALSE(IsGroundConditionAllowed(kTheatreTropics, kGroundSnow));
    EXPECT_FALSE(IsWaterConditionAllowed(kTheatreMediterranean, kWaterFrozen));
    EXPECT_TRUE(IsWaterConditionAllowed(kTheatreTemperate, kWaterFrozen));
    // The desert refuses even the value 0 for trees, and likewise for fields below.
    EXPECT_FALSE(IsTreeConditionAllowed(kTheatreDesert, 0));
    EXPECT_TRUE(IsTreeConditionAllowed(kTheatreTropics, 0));
    EXPECT_FALSE(IsTreeConditionAllowed(kTheatreTropics, kTreesBrown));
    EXPECT_FALSE(IsFieldConditionAllowed(kTheatreDesert, 0));
    EXPECT_TRUE(IsFieldConditionAllowed(kTheatreNone, kFieldsNone));
}

TEST(TurnRecord, HeaderLine) {
    struct Case {
        const char* text;
        bool ok;
        int turn, side;
    };
    // The fields are turn, side, phase and length. A negative turn is raised to 0 and the read
    // succeeds; side 2 or a short line fails and leaves turn and side at 0.
    const Case cases[] = {{"3 1 2 90", true, 3, 1}, {"-4 0 0 60", true, 0, 0}, {"3 2 0 60", false, 0, 0},
                          {"3 1", false, 0, 0}};
    for (const Case& k : cases) {
        CTurnRecord t;
        platform::TextReader in(k.text);
        EXPECT_EQ(t.ReadHeader(in), k.ok) << k.text;
        EXPECT_EQ(t.turn, k.turn);
        EXPECT_EQ(t.side, k.side);
    }
    CTurnRecord t;
    t.side = 1;
    t.phase = 1;
    EXPECT_EQ(t.GetCaption(true), "Axis Defensive Fire Phase");
    EXPECT_EQ(t.GetCaption(false), "Axis Turn");
    // A phase out of range is shown as the initial phase, yet WriteHeader puts out the stored 7
    // unchanged.
    t.phase = 7;
    EXPECT_EQ(t.GetCaption(true), "Axis Initial Phase");
    platform::TextWriter out;
    t.turn = 4;
    t.length = 90;
    t.WriteHeader(out);
    EXPECT_EQ(out.str(), "4 1 7 90");
}
