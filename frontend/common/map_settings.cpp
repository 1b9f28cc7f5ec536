/*
 * Loads the random map settings from a numbered line of a text file into the shared
 * g_randomMapSettings. ReadMapDescription clears the old values first, then asks
 * DescriptionSetting which field each number of the line belongs to.
 */
#include "frontend/common/map_settings.h"

#include "frontend/common/game_text_file.h"
#include "frontend/common/generation_inputs.h"
#include "platform/core/text_reader.h"

namespace frontend {

RandomMapSettings g_randomMapSettings;
MapDimensions g_mapDimensions;

// Assigning a fresh object resets all densities and switches at once; the three values saved
// beforehand are the only ones that survive.
void RandomMapSettings::ClearDensities() {
    int32_t t = theatre, r = region, b = baseElevation;
    *this = RandomMapSettings{};
    theatre = t;
    region = r;
    baseElevation = b;
}

// Slot 0 is a filler so that the index equals the number in the file.
int8_t* RandomMapSettings::DescriptionSetting(int n) {
    int8_t* const table[] = {nullptr,       &hills,  &rough,    &cliffs,   &embankments, &lakes,
                             &bigWater,     &rivers, &streams,  &gullies,  &marsh,       &forest,
                             nullptr,       &hedges, &paths,    &unpavedRoads, &roads,   &rails,
                             &fields,       &orchards, &towns,  &suburbs,  &cities,      &industry,
                             nullptr};
    return n >= 1 && n <= 24 ? table[n] : nullptr;
}

int MapDescriptionExists(int n) {
    GameTextFile file;
    if (!file.Open("Map Description.dat")) return 2;
    std::string line;
    int count = 0;
    while (count < n && file.ReadLine(line)) ++count;
    return count >= n ? 2 : 0;
}

std::string ReadMapDescription(int n) {
    GameTextFile file;
    if (!file.Open("Map Description.dat")) return "";
    std::string line, last;
    bool any = false;
    for (int i = 0; i < n && file.ReadLine(line); ++i) {
        last = line;
        any = true;
    }
    RandomMapSettings& s = g_randomMapSettings;
    s.theatre = -1;
    s.ClearDensities();
    if (!any) return "";
    platform::TextReader in{std::string_view(last)};
    // All 30 numbers must be read for the title to start in the right place; those without a field
    // are dropped. A shorter line gives "", but the values stored so far remain.
    for (int k = 1; k <= 30; ++k) {
        int32_t v = 0;
        if (!(in >> v)) break;
        if (int8_t* setting = s.DescriptionSetting(k)) *setting = static_cast<int8_t>(v);
    }
    if (in.fail()) return "";
    std::string title(in.remaining());
    std::size_t first = title.find_first_not_of(" \t");
    return first == std::string::npos ? "" : title.substr(first);
}

}  // namespace frontend
