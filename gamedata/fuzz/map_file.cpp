// The map file, from plain text: from version 4 on, the size, header, terrain
// and elevation lines are scrambled here as the files hold them (with the key
// that the first line's marks choose).
#include <cstdint>
#include <string>

#include "gamedata/hex_map.h"
#include "gamedata/testing/demo_game_data.h"
#include "platform/core/text_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetScrambleKeyText(kBuildKeyText);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(platform::testing::FuzzBytes(data, size));
    platform::TextReader first(text);
    int32_t version = 0, columns = 0, rows = 0;
    std::string marks, sizeLine;
    first >> version;
    first.getline(marks);
    first.getline(sizeLine);
    platform::TextReader(sizeLine) >> columns >> rows;
    if (version >= 4 && rows > 0 && rows <= kMaxMapRows) {
        const bool noKeyText = marks.find_first_of("XY") != std::string::npos;
        int line = 0;
        text = platform::testing::CodeEachLine(text, [&](std::string_view l) {
            ++line;
            if (line < 2 || line > 3 + 2 * rows) return std::string(l);
            return ScrambleTextWithKey(l, noKeyText ? nullptr : kBuildKeyText);
        });
    }
    CHexMap map;
    platform::TextReader in(text);
    if (map.Read(in)) {
        const int c = map.GetColumns() - 1, r = map.GetRows() - 1;
        map.GetTerrainName(c, r);
        map.GetElevationText(c, r);
    }
    return 0;
}
