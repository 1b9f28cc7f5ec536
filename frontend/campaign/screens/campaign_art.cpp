/*
 * Keeps the pictures that the campaign screens draw and works out which cell of a sheet to use.
 * LoadLeaderSheets fills two arrays indexed by nation, and the accessors hand out references into
 * them until FreeLeaderSheets releases the pixels. The unit patch works differently:
 * DrawCommanderPicture loads it when it is first needed and keeps it under its file name.
 */
#include "frontend/campaign/screens/campaign_art.h"

#include <array>

#include "frontend/common/campaign_tables.h"
#include "frontend/shell/back_buffer.h"
#include "frontend/shell/front_end.h"
#include "platform/core/game_files.h"
#include "platform/core/text_writer.h"

namespace frontend {

namespace {

std::array<Bitmap, kFrontEndNationCount> g_leaderSheets;
std::array<Bitmap, kFrontEndNationCount> g_medalSheets;
Bitmap g_unitPatch;
std::string g_unitPatchName;
const Bitmap kNoBitmap;

}  // namespace

const char* LeaderSheetName(int nation) {
    switch (nation) {
        case 0: return "RussianLeaders.bmp";
        case 1: return "GermanLeaders.bmp";
        case 2: return "ItalianLeaders.bmp";
        case 3: return "RomanianLeaders.bmp";
        case 4: return "HungarianLeaders.bmp";
        case 5: return "FinnishLeaders.bmp";
        case 7: return "PolishLeaders.bmp";
        case 8: return "FrenchLeaders.bmp";
        case 9: return "BritishLeaders.bmp";
        case 10: return "AmericanLeaders.bmp";
        case 21: return "JapaneseLeaders.bmp";
        default: return "";
    }
}

Bitmap LoadBitmapIfPresent(const std::string& name) {
    if (name.empty() || !platform::GameFileExists(name)) return Bitmap{};
    return CreateBitmapFromFile(name);
}

void LoadLeaderSheets() {
    for (int n = 0; n < kFrontEndNationCount; ++n) {
        g_leaderSheets[n] = LoadBitmapIfPresent(LeaderSheetName(n));
        g_medalSheets[n] = LoadBitmapIfPresent(platform::StrPrintf("Medals%d.bmp", n));
    }
}

void FreeLeaderSheets() {
    for (Bitmap& b : g_leaderSheets) FreeBitmapPixels(b);
    for (Bitmap& b : g_medalSheets) FreeBitmapPixels(b);
    FreeUnitPatchImage();
}

const Bitmap& LeaderSheet(int nation) {
    return nation >= 0 && nation < kFrontEndNationCount ? g_leaderSheets[nation] : kNoBitmap;
}

const Bitmap& MedalSheet(int nation) {
    return nation >= 0 && nation < kFrontEndNationCount ? g_medalSheets[nation] : kNoBitmap;
}

void FreeUnitPatchImage() {
    FreeBitmapPixels(g_unitPatch);
    // With the name left in place, the next draw would take the freed patch as still loaded.
    g_unitPatchName.clear();
}

EmblemCell NationEmblemCell(int n) {
    if (n == 1) return {286, 200};
    // Cells lie 46 apart in rows of nine, so nation 12 is at (46, 338). Nation 0 and numbers
    // outside the table get the cell of the last line.
    if (n >= 2 && n <= 10) return {static_cast<int16_t>(46 * (n - 2)), 292};
    if (n >= 11 && n <= 19) return {static_cast<int16_t>(46 * (n - 11)), 338};
    if (n >= 20 && n <= 22) return {static_cast<int16_t>(46 * (n - 20)), 384};
    return {357, 200};
}

bool PortraitCell(const Bitmap& sheet, int portrait, int16_t& sx, int16_t& sy) {
    if (portrait < 0 || portrait >= kPortraitCount) return false;
    // Twelve portraits to a row: number 14 is column 2, row 1, at (264, 105), and needs a sheet of
    // at least 396 by 210.
    sx = static_cast<int16_t>(portrait % 12 * kPortraitWidth);
    sy = static_cast<int16_t>(portrait / 12 * kPortraitHeight);
    return sheet.HasPixels() && sx + kPortraitWidth <= sheet.width && sy + kPortraitHeight <= sheet.height;
}

void DrawCommanderPicture(const CampaignRecord& r, int16_t x, int16_t y, int16_t emblemX, int16_t emblemY) {
    if (r.portrait == -1) {
        // The last four characters are replaced: "east.lcg" gives "east_patch.bmp". A name shorter
        // than that gives an empty one, which loads nothing.
        std::string name = r.dataSet.size() >= 4 ? r.dataSet.substr(0, r.dataSet.size() - 4) + "_patch.bmp" : "";
        if (name != g_unitPatchName) {
            FreeBitmapPixels(g_unitPatch);
            g_unitPatch = LoadBitmapIfPresent(name);
            // The name is stored even when the file is missing, so the file is not looked for
            // again at each draw.
            g_unitPatchName = name;
        }
        // The 122 x 99 patch sits inside the 132 x 105 portrait area, hence the offset of 4 and 3.
        BlitToBackBuffer(x + 4, y + 3, &g_unitPatch, 0, 0, 122, 99);
    } else {
        int16_t sx = 0, sy = 0;
        const Bitmap& sheet = LeaderSheet(r.nation);
        if (PortraitCell(sheet, r.portrait, sx, sy))
            BlitToBackBuffer(x, y, &sheet, sx, sy, kPortraitWidth, kPortraitHeight);
    }
    EmblemCell cell = NationEmblemCell(r.nation);
    BlitTransparentToBackBuffer(emblemX, emblemY, &g_controlsSheet, cell.x, cell.y, 46, 48);
}

std::string UnitNameWithoutSuffix(const std::string& name) {
    // Without a '(' find gives npos, and substr then takes the whole name.
    std::string text = name.substr(0, name.find('('));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return text;
}

}  // namespace frontend
