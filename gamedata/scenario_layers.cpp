/*
 * Loads the state these layers add and clears the marks of an assault. A Load runs down through
 * its base classes first, and each grid is freed before that call and allocated after it, so that
 * it takes the map size the lower layers leave in turnRecord_. The grids are allocated even when a
 * lower Load reports an error, which is passed up; the parameter layer stops at such an error
 * instead of reading its file.
 */
#include "gamedata/scenario_layers.h"

#include "gamedata/scrambler.h"

namespace {
const char kMainFile[] = "main.pdx";
}  // namespace

std::string CHexDirectionLayer::Load() {
    directions_.Free();
    std::string error = CUnitVisibilityLayer::Load();
    directions_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), HexDirection::kNone);
    return error;
}

CParameterLayer::CParameterLayer() { ReadParameters(); }

std::string CParameterLayer::Load() {
    std::string error = CReservedLayer::Load();
    if (!error.empty()) return error;
    return ReadParameters();
}

bool CParameterLayer::HasDataChanged() {
    // Both tests run before they are combined; joined directly with ||, the second would be
    // skipped whenever the first is true.
    bool lower = CReservedLayer::HasDataChanged();
    bool own = FileChangedSince(GetParameterFileName(), mainFileTime_);
    return lower || own;
}

std::string CParameterLayer::GetParameterFileName() const { return TheatreFileName(turnRecord_, kMainFile); }

std::string CParameterLayer::ReadParameters() {
    std::string name = GetParameterFileName();
    RememberFileTime(name, mainFileTime_);
    platform::TextReader in;
    if (!in.Open(name)) return "";
    std::string text, line;
    while (in.getline(line, '\n', 1023)) {
        if (!UnscrambleText(line)) return kNoScrambleKeyError;
        text += line;
        // Lines are unscrambled one at a time, and the line end is put back to keep numbers apart:
        // without it "12" and "7" would parse as 127.
        text += '\n';
    }
    platform::TextReader parse(text);
    parameters_.Read(parse);
    // The text names the file this way whatever its prefix.
    if (parse.fail()) return "Error reading from parameter data file: main.pdt";
    return "";
}

int32_t CParameterLayer::GetMoveAllowance(const UnitRecord& unit) const {
    if (!unit.type) return 0;
    return ComputeMoveAllowance(*unit.type, unit.actionPoints, parameters_.minutesPerTurn, parameters_.hexMetres);
}

void CHexIntPairLayer::AllocatePairs() {
    first_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), 0);
    second_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), 0);
}

std::string CHexIntPairLayer::Load() {
    first_.Free();
    second_.Free();
    std::string error = CLineOfSightLayer::Load();
    AllocatePairs();
    return error;
}

void CAssaultLayer::ClearAssaultMarks() {
    if (turnRecord_.IsInside(assaultHex_.column, assaultHex_.row)) {
        auto clear = [&](int c, int r) {
            if (CUnitList* stack = GetStack(c, r))
                for (UnitRecord& unit : *stack) unit.flags &= ~kUnitAssaulting;
        };
        clear(assaultHex_.column, assaultHex_.row);
        // Visits the directions from kUp until Advance leaves the valid range; a neighbour beyond
        // the map's edge is skipped.
        for (HexDirection d = HexDirection::kUp; d.IsValid(); d.Advance()) {
            HexPos n;
            if (turnRecord_.GetNeighbour(d, assaultHex_.column, assaultHex_.row, n)) clear(n.column, n.row);
        }
    }
    // Forgotten last, since the clearing above works from this hex.
    assaultHex_ = HexPos{};
    for (int32_t& v : assaultState_) v = 0;
}

std::string CHexByteMapLayer::Load() {
    bytes_.Free();
    std::string error = CHexPairStateLayer::Load();
    bytes_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), 0);
    return error;
}
