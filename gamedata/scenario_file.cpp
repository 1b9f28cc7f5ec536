// The scenario file: header, records, losses table and trailing value.
#include "gamedata/scrambler.h"
#include "gamedata/scenario_data.h"

namespace {

// The numbers are the file format itself, so a tag can't be renumbered without breaking saved
// scenarios. 3 is a gap that ReadRecords refuses, and a new tag needs its upper bound raised as
// well as a case in ReadRecord.
enum RecordTag {
    kTagUnit = 0, kTagWrecks = 1, kTagHexFlags = 2, kTagSpotting = 4, kTagObjective = 5, kTagOffBoard = 6,
    kTagReinforcement = 7, kTagHexByte = 8, kTagSmoke = 9, kTagTargetMark = 10, kTagPontoon = 11,
    kTagRelease = 12, kTagOverlay = 13, kTagTargeting = 14, kTagUnitListA = 15, kTagUnitListB = 16,
    kTagDamagedSides = 17, kTagGroundWreck = 18, kTagAirplane = 19, kTagLit = 20, kTagLightSource = 21,
    kTagEnd = -1,
};

// A file-name line: from version 9 one trailing blank is the writer's, from
// version 8 the name is scrambled.
CHeapString ReadFileName(platform::TextReader& in, int version) {
    std::string line;
    in.getline(line, '\n', 1023);
    if (version >= 9 && !line.empty() && line.back() == ' ') line.pop_back();
    // The failure is left in the stream's state, where the in.fail() tests of ReadHeader find it
    // and refuse the scenario.
    if (version >= 8 && !UnscrambleText(line)) in.setstate_fail();
    return CHeapString(line.c_str());
}

// The blank is written even for an empty name. Without it, a scrambled text that happens to end in
// a blank would lose that character when read back.
void WriteFileName(platform::TextWriter& out, const CHeapString& name) {
    out << ScrambleText(name.view()) << " \n";
}

}  // namespace

// The flag depends on the version in the file's header, so header_.version must still be the
// file's own while units are being read.
bool CScenarioData::ReadUnit(platform::TextReader& in, UnitRecord& unit) const {
    return unit.Read(in, catalogue_, orgTree_, header_.version >= 7);
}

// The order matters: the header supplies the version and the map and organization file names, Load
// must succeed before any record is placed, and the records look up the hexes, catalogue and
// organization tree. After a false return the object may be partly filled.
bool CScenarioData::ReadScenarioFile(platform::TextReader& in, bool stampCurrentVersion) {
    Reset();
    if (!ReadHeader(in)) return false;
    if (!Load().empty()) return false;
    if (!ReadRecords(in)) return false;
    // Neither the counts nor the trailing value is tested for failure, so a file that ends with
    // its body still loads.
    ReadUnitTypeCounts(in);
    in >> header_.trailingValue;
    // Stamped last because the version steers the parsing. Stamped earlier, it would make a
    // version 2 spotting record expect a turn number that the file doesn't hold.
    if (stampCurrentVersion) header_.version = kCurrentScenarioVersion;
    return true;
}

bool CScenarioData::ReadHeader(platform::TextReader& in) {
    ScenarioHeader& h = header_;
    in >> h.version;
    if (in.fail() || h.version < 1 || h.version > kCurrentScenarioVersion) return false;
    in.ignore_line();
    h.title.ReadLine(in);
    for (char* p = h.title.Buffer(); *p; ++p)
        if (*p == '|') *p = ' ';
    if (!turnRecord_.ReadHeader(in)) return false;
    h.conditions.Read(in);
    in >> h.visibility >> h.air[0] >> h.air[1] >> h.smoke[0] >> h.smoke[1] >> h.ammo[0] >> h.ammo[1] >>
        h.firstSide;
    for (int32_t& v : h.victoryLevels) in >> v;
    in >> h.mission >> h.ai[0] >> h.ai[1] >> h.optionWord1 >> h.optionWord2;
    // The numbers above leave the rest of their line unread. Without this skip the first name
    // would be read from that remainder and the second from the first name's line.
    in.ignore_line();
    mapFileName_ = ReadFileName(in, h.version);
    orgFileName_ = ReadFileName(in, h.version);
    // The fields of later versions follow the names in the order they were introduced: version 1
    // has neither block, versions 2 to 9 have this one, and version 10 adds the night line.
    if (h.version >= 2) {
        for (auto& block : h.eighteen)
            for (auto& row : block)
                for (int32_t& v : row) in >> v;
        if (in.fail()) return false;
    }
    if (h.version >= 10) {
        int32_t night;
        in >> night >> h.starshells[0] >> h.starshells[1];
        // Any non-zero number means night; WriteHeader stores it back as 1.
        if (!in.fail()) h.night = night != 0;
    }
    // A header cut short is no scenario, whatever its version.
    return !in.fail();
}

bool CScenarioData::ReadRecords(platform::TextReader& in) {
    for (;;) {
        in.SkipWhite();
        if (in.peek() == platform::TextReader::kEof) {
            in.clear();
            return true;  // the end of the file closes the body as well as "-1"
        }
        int32_t tag;
        in >> tag;
        if (in.fail()) return false;  // a line that is not a record
        if (tag == kTagEnd) return true;
        if (tag < kTagEnd || tag > kTagLightSource || tag == 3) return false;
        // The stream is tested here for every record, so the simple cases of ReadRecord can return
        // true straight after reading. In "1 4 5 x" the wrecks case returns true and this test
        // still rejects the file.
        if (!ReadRecord(in, tag) || in.fail()) return false;
    }
}

bool CScenarioData::ReadRecord(platform::TextReader& in, int tag) {
    const int version = header_.version;
    // Records without a hex keep -1, -1, and their cases must not use m.
    int32_t c = -1, r = -1;
    // Off-board artillery also has a column and row, but they needn't lie on the map, so it is
    // left out of the placed tags and its numbers are read by the next test.
    bool placed = tag != kTagOffBoard && tag != kTagRelease && tag != kTagTargeting && tag != kTagUnitListA &&
                  tag != kTagUnitListB && tag != kTagAirplane;
    if (placed || tag == kTagOffBoard) {
        in >> c >> r;
        if (in.fail()) return false;
    }
    HexMarks* m = GetHexMarks(c, r);
    // The pontoon record tests its hex after all its numbers.
    if (placed && tag != kTagPontoon && !m) return false;

    switch (tag) {
        case kTagUnit: {
            UnitRecord unit;
            if (!ReadUnit(in, unit)) return false;
            // Carrying is rebuilt from the carried flags.
            unit.flags &= ~kUnitCarrying;
            // The carrier must come directly before its passenger in the file, since the last unit
            // already in the stack is marked. This has to happen before the Append below, or the
            // unit would be its own candidate. A carried unit with no carrier to mark is kept but
            // loses its carried flag.
            if (unit.Has(kUnitCarried) && !MarkLastUnitAsCarrier(c, r)) unit.flags &= ~kUnitCarried;
            if (unit.orgNode) unit.orgNode->MarkWithAncestors();
            GetStack(c, r)->Append(unit);
            return true;
        }
        case kTagWrecks: in >> m->wrecks; return true;
        case kTagHexFlags: in >> m->flags; return true;
        case kTagSpotting: {
            int32_t side, state, turn = 1;
            in >> side >> state;
            if (version >= 3) in >> turn;
            if (in.fail()) return false;
            // Side 0 sets only the first entry, side 1 only the second, and another number, such
            // as 2, sets both. Files before version 3 have no turn and get 1.
            if (side != 1) m->spotting[0].Set(state, turn);
            if (side != 0) m->spotting[1].Set(state, turn);
            return true;
        }
        case kTagObjective: in >> m->objectiveValue >> m->objectiveNation; return true;
        case kTagOffBoard: {
            OffBoardArtilleryEntry entry;
            if (!ReadUnit(in, entry.unit)) return false;
            entry.column = c;
            entry.row = r;
            offBoard_.Append(entry);
            return true;
        }
        case kTagReinforcement: {
            // The column and row are already consumed, so group.Read starts with the number after
            // them.
            ReinforcementGroup group(c, r);
            if (!group.Read(in, catalogue_, orgTree_, version >= 4, version >= 7)) return false;
            reinforcements_.Append(group);
            return true;
        }
        case kTagHexByte: {
            int32_t value;
            in >> value;
            // Read as a full integer because extraction into an int8_t would normally take one
            // character instead of a number. The cast keeps the low eight bits: 200 becomes -56.
            m->hexByte = static_cast<int8_t>(value);
            return true;
        }
        case kTagSmoke: in >> m->smoke; return true;
        case kTagTargetMark: in >> m->targetMark >> m->targetSide; return true;
        case kTagPontoon: {
            int32_t direction, strength;
            in >> direction >> strength;
            if (in.fail() || !m) return false;
            // The display indexes its pictures by the direction.
            m->pontoon = PontoonBridge(HexDirection::IsDirectionValue(direction) ? direction : HexDirection::kNone,
                                       strength);
            return true;
        }
        case kTagRelease: {
            ReleaseRecord release;
            if (!release.Read(in, orgTree_)) return false;
            releases_.Append(release);
            return true;
        }
        case kTagOverlay: in >> m->overlay; return true;
        case kTagTargeting: {
            TargetingRecord record;
            record.Read(in);
            if (in.fail()) return false;
            targeting_.Append(record);
            return true;
        }
        case kTagUnitListA:
        case kTagUnitListB: {
            UnitRecord unit;
            if (!ReadUnit(in, unit)) return false;
            (tag == kTagUnitListA ? unitListA_ : unitListB_).Append(unit);
            return true;
        }
        case kTagDamagedSides: {
            in.get();  // the blank before the set's character
            m->damagedSides.ReadChar(in);
            return true;
        }
        case kTagGroundWreck: m->groundWreck.Read(in); return true;
        case kTagAirplane: {
            uint32_t id;
            in >> id;
            if (in.fail()) return false;
            const CPlatoonType* type = catalogue_.FindTypeById(id);
            // An unknown airplane type refuses the whole file, whereas ReadUnitTypeCounts passes
            // over unknown types.
            if (!type) return false;
            airplanes_.Append(type);
            return true;
        }
        case kTagLit: in >> m->lit; return true;
        case kTagLightSource: in >> m->lightSource; return true;
        default: return false;
    }
}

// Reads pairs of type id and count until id 0, count -1 or a failed read; the writer's "0 -1"
// meets both end conditions. The count replaces the stored one, so the last of two lines for a
// type wins.
void CScenarioData::ReadUnitTypeCounts(platform::TextReader& in) {
    for (;;) {
        uint32_t id;
        int32_t count;
        in >> id >> count;
        if (in.fail() || id == 0 || count == -1) return;
        if (const CPlatoonType* type = catalogue_.FindTypeById(id)) {
            std::size_t i = static_cast<std::size_t>(catalogue_.IndexOf(type));
            // The cast above turns a negative index into a huge one, so this single test covers
            // both ends.
            if (i < losses_.size()) losses_[i] = count;
        }
    }
}

// Writes the current version's layout whatever version was loaded. The order must match
// ReadHeader, and a new field also needs a version test there so that older files still load.
void CScenarioData::WriteHeader(platform::TextWriter& out) const {
    const ScenarioHeader& h = header_;
    out << kCurrentScenarioVersion << '\n' << h.title.c_str() << '\n';
    if (!turnRecord_.WriteHeader(out)) return;
    out << '\n';
    h.conditions.Write(out);
    out << ' ' << h.visibility << '\n';
    out << h.air[0] << ' ' << h.air[1] << ' ' << h.smoke[0] << ' ' << h.smoke[1] << ' ' << h.ammo[0] << ' '
        << h.ammo[1] << '\n';
    out << h.firstSide << '\n';
    for (int32_t v : h.victoryLevels) out << v << ' ';
    out << h.mission << '\n';
    out << h.ai[0] << ' ' << h.ai[1] << ' ' << h.optionWord1 << ' ' << h.optionWord2 << '\n';
    WriteFileName(out, mapFileName_);
    WriteFileName(out, orgFileName_);
    for (const auto& block : h.eighteen) {
        for (const auto& row : block)
            for (int32_t v : row) out << ' ' << v;
        out << '\n';
    }
    out << (h.night ? 1 : 0) << ' ' << h.starshells[0] << ' ' << h.starshells[1] << '\n';
}

// Marks at their default value get no line, so a reader has to start from a reset object, as
// ReadScenarioFile does.
bool CScenarioData::WriteScenarioFile(platform::TextWriter& out) const {
    WriteHeader(out);
    // Writes the tag and hex with a closing blank and returns the stream for the values: wrecks of
    // 12 in hex 4, 5 become "1 4 5 12".
    auto hexLine = [&](int tag, int c, int r) -> platform::TextWriter& {
        return out << tag << ' ' << c << ' ' << r << ' ';
    };
    for (int c = 0; c < stacks_.Columns(); ++c) {
        for (int r = 0; r < stacks_.Rows(); ++r) {
            // Stack order must be kept, because the reader appends units as they come and finds a
            // carrier by its place just before the passenger.
            for (const UnitRecord& unit : *stacks_.Find(c, r)) {
                hexLine(kTagUnit, c, r);
                unit.Write(out);
                out << '\n';
            }
            const HexMarks& m = *marks_.Find(c, r);
            if (m.wrecks != 0) hexLine(kTagWrecks, c, r) << m.wrecks << '\n';
            if (m.flags != 0) hexLine(kTagHexFlags, c, r) << m.flags << '\n';
            for (int side = 0; side < 2; ++side)
                if (m.spotting[side].state != 0)
                    hexLine(kTagSpotting, c, r) << side << ' ' << m.spotting[side].state << ' '
                                                << m.spotting[side].turn << '\n';
            if (m.objectiveValue != 0)
                hexLine(kTagObjective, c, r) << m.objectiveValue << ' ' << m.objectiveNation << '\n';
            if (m.hexByte != 0) hexLine(kTagHexByte, c, r) << static_cast<int32_t>(m.hexByte) << '\n';
            // Smoke, light source and lit mark use -1 for none, so a 0 is a real value and is
            // written.
            if (m.smoke != -1) hexLine(kTagSmoke, c, r) << m.smoke << '\n';
            if (m.lightSource != -1) hexLine(kTagLightSource, c, r) << m.lightSource << '\n';
            if (m.lit != -1) hexLine(kTagLit, c, r) << m.lit << '\n';
            if (m.targetMark != 0) hexLine(kTagTargetMark, c, r) << m.targetMark << ' ' << m.targetSide << '\n';
            if (m.pontoon.direction.IsValid())
                hexLine(kTagPontoon, c, r) << m.pontoon.direction.Value() << ' ' << m.pontoon.strength << '\n';
            if (m.overlay != 0) hexLine(kTagOverlay, c, r) << m.overlay << '\n';
        }
    }
    for (const OffBoardArtilleryEntry& entry : offBoard_) {
        hexLine(kTagOffBoard, entry.column, entry.row);
        entry.unit.Write(out);
        out << '\n';
    }
    for (const ReinforcementGroup& group : reinforcements_) {
        out << kTagReinforcement << ' ';
        // Write has to begin with the column and row, which ReadRecord takes before it calls
        // group.Read.
        group.Write(out);
    }
    for (const ReleaseRecord& release : releases_) {
        out << kTagRelease << ' ';
        release.Write(out);
    }
    for (int tag : {kTagUnitListA, kTagUnitListB}) {
        for (const UnitRecord& unit : tag == kTagUnitListA ? unitListA_ : unitListB_) {
            out << tag << ' ';
            unit.Write(out);
            out << '\n';
        }
    }
    for (const TargetingRecord& record : targeting_) {
        out << kTagTargeting << ' ';
        record.Write(out);
        out << '\n';
    }
    for (int c = 0; c < marks_.Columns(); ++c)
        for (int r = 0; r < marks_.Rows(); ++r) {
            const HexMarks& m = *marks_.Find(c, r);
            if (!m.damagedSides.IsEmpty()) {
                // The closing blank of hexLine is the one character ReadRecord drops before
                // ReadChar; a second blank would be taken for the set itself.
                hexLine(kTagDamagedSides, c, r);
                m.damagedSides.WriteChar(out);
                out << '\n';
            }
        }
    for (int c = 0; c < marks_.Columns(); ++c)
        for (int r = 0; r < marks_.Rows(); ++r) {
            const HexMarks& m = *marks_.Find(c, r);
            if (m.groundWreck.kind != -1) {
                hexLine(kTagGroundWreck, c, r);
                m.groundWreck.Write(out);
                out << '\n';
            }
        }
    for (const CPlatoonType* type : airplanes_) out << kTagAirplane << ' ' << type->reference << '\n';
    out << "-1\n";
    int i = 0;
    for (const CAvailableUnit* entry : catalogue_.Entries()) {
        // The index advances for every entry, even one without losses, to stay in step with
        // losses_. The file holds the type's reference rather than this index, so the counts don't
        // depend on catalogue order.
        std::size_t index = static_cast<std::size_t>(i++);
        if (index < losses_.size() && losses_[index] != 0) out << entry->reference << ' ' << losses_[index] << '\n';
    }
    out << "0 -1\n" << header_.trailingValue << '\n';
    return true;
}
