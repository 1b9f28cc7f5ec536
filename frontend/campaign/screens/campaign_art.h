#pragma once
// The pictures the campaign screens share: the leader-portrait and medal
// sheets of the nations, a linked campaign's unit patch, the commander
// picture with the nation's emblem, and the small texts beside them.
#include <cstdint>
#include <string>

#include "frontend/campaign/campaign_record.h"
#include "frontend/shell/bitmap.h"

namespace frontend {

inline constexpr int kPortraitWidth = 132;
inline constexpr int kPortraitHeight = 105;

// At start-up and shut-down (the shell's hooks).
void LoadLeaderSheets();
void FreeLeaderSheets();
// None (an empty bitmap) for a nation without a sheet.
const Bitmap& LeaderSheet(int nation);
const Bitmap& MedalSheet(int nation);
// The file of a nation's leader sheet ("" for nations without one).
const char* LeaderSheetName(int nation);
// A picture of the game folder, or none when the file is missing.
Bitmap LoadBitmapIfPresent(const std::string& name);

// The cached unit patch of a linked campaign; freed whenever another
// campaign may be shown.
void FreeUnitPatchImage();

// The cell of the nation's 46 x 48 emblem on "controls.bmp".
struct EmblemCell {
    int16_t x, y;
};
EmblemCell NationEmblemCell(int nation);
// Portrait p: column p mod 12, row p / 12; a cell outside the sheet is not drawn.
bool PortraitCell(const Bitmap& sheet, int portrait, int16_t& sx, int16_t& sy);

// The portrait (or a linked campaign's unit patch) at (x, y), then the emblem.
void DrawCommanderPicture(const CampaignRecord& record, int16_t x, int16_t y, int16_t emblemX, int16_t emblemY);

// The name cut before its first '(' and without trailing blanks.
std::string UnitNameWithoutSuffix(const std::string& name);

}  // namespace frontend
