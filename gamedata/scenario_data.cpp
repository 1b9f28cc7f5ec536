/*
 * Builds the scenario's data and keeps the pointers between its parts valid. Load reads the lower
 * layer's files, then the map, which sets the size of the per-hex arrays, and last the
 * organization tree. Units and releases point straight into that tree, so replacing it means
 * finding their nodes again by number. The remaining functions reset the scenario, detect changed
 * files, and count or mark units by walking the stacks.
 */
#include "gamedata/scenario_data.h"

#include <unordered_map>

#include "gamedata/nations.h"
#include "platform/core/game_files.h"

CScenarioData::CScenarioData() {
    catalogueError_ = catalogue_.LoadAll("platoon.obx", "platoon%02d.obx");
    // One counter per catalogue entry; CountUnitsByType takes the size of its results from this
    // list.
    losses_.assign(static_cast<std::size_t>(catalogue_.Count()), 0);
    AllocateHexArrays();
}

// The turn record also holds the map, so its size is right only after ReadMapFile.
void CScenarioData::AllocateHexArrays() {
    stacks_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), CUnitList());
    marks_.Allocate(turnRecord_.GetColumns(), turnRecord_.GetRows(), HexMarks());
}

void CScenarioData::FreeHexArrays() {
    stacks_.Free();
    marks_.Free();
}

// Types keep the looked-up weapon and movement records, so this must run again whenever those
// tables are reloaded.
void CScenarioData::LinkUnitTypes() {
    for (CAvailableUnit* entry : catalogue_.Entries()) {
        CPlatoonType* type = entry->AsPlatoonType();
        if (!type) continue;
        type->weapon = FindWeapon(type->reference);
        for (int table = 0; table < kMovementTables; ++table) type->movement[table] = GetMovementRecord(table, *type);
    }
}

std::string CScenarioData::Load() {
    std::string error = CWeaponLayer::Load();
    if (!error.empty()) return error;
    FreeHexArrays();
    std::string mapFile = FindDataFile(mapFileName_);
    // HasDataChanged compares the file with this time.
    if (!mapFile.empty() && platform::GameFileExists(mapFile)) mapFileTime_ = platform::GameFileTime(mapFile);
    std::string mapError = ReadMapFile();
    // The movement file goes by the theatre of the map just read, not of the
    // one before it.
    ReadMovement();
    LinkUnitTypes();
    AllocateHexArrays();
    std::string orgFile = FindDataFile(orgFileName_);
    if (!orgFile.empty() && platform::GameFileExists(orgFile)) orgFileTime_ = platform::GameFileTime(orgFile);
    // A map error is held back until here so that the hex arrays freed above exist again even
    // after a failed read. The organization file is then not read.
    if (!mapError.empty()) return mapError;
    return ReadOrgFile();
}

std::string CScenarioData::ReadMapFile() {
    // No name means no file to read, which is not an error.
    if (mapFileName_.Length() == 0) return "";
    platform::TextReader in;
    if (!in.Open(FindDataFile(mapFileName_))) return "Error opening map file: main.map";
    if (!turnRecord_.Read(in)) return "Error reading from map file: main.map";
    return "";
}

std::string CScenarioData::ReadOrgFile() {
    loadNotes_.clear();
    if (orgFileName_.Length() == 0) return "";
    platform::TextReader in;
    if (!in.Open(FindDataFile(orgFileName_))) return "Error opening org file: main.org";
    // Records still point into the tree that the reading replaces.
    std::unordered_map<const COrgNode*, int32_t> oldNumbers;
    CLinkedList<COrgNode*> all;
    orgTree_.CollectAll(all);
    // The numbers must be saved before the reading. Afterwards the old addresses serve only as
    // keys and are not followed.
    for (const COrgNode* node : all) oldNumbers.emplace(node, node->number);
    orgTree_.Read(in);
    // Comes before the check for failure, so that even a broken file leaves no record pointing
    // into the old tree.
    RebindOrgNodes(oldNumbers);
    if (in.fail()) return "Error reading from org file: main.org";
    return "";
}

// A record whose old node had number 12 gets node 12 of the new tree. A node missing from the
// table leaves the number at -1, which then appears in the note.
void CScenarioData::RebindOrgNodes(const std::unordered_map<const COrgNode*, int32_t>& oldNumbers) {
    auto numberOf = [&](const COrgNode* node, int32_t& number) {
        auto it = oldNumbers.find(node);
        if (it == oldNumbers.end()) return false;
        number = it->second;
        return true;
    };
    auto rebindUnit = [&](UnitRecord& unit) {
        if (!unit.orgNode) return;
        int32_t number = -1;
        COrgNode* now = numberOf(unit.orgNode, number) ? orgTree_.FindByNumber(number) : nullptr;
        if (!now)
            loadNotes_.push_back("Unit " + std::string(unit.type ? unit.type->name.c_str() : "") +
                                 " no longer belongs to organization " + std::to_string(number));
        // May store null: the unit stays in the scenario without an organization.
        unit.orgNode = now;
    };
    for (int c = 0; c < stacks_.Columns(); ++c)
        for (int r = 0; r < stacks_.Rows(); ++r)
            for (UnitRecord& unit : *stacks_.Find(c, r)) rebindUnit(unit);
    for (OffBoardArtilleryEntry& entry : offBoard_) rebindUnit(entry.unit);
    for (ReinforcementGroup& group : reinforcements_)
        for (UnitRecord& unit : group.units) rebindUnit(unit);
    for (UnitRecord& unit : unitListA_) rebindUnit(unit);
    for (UnitRecord& unit : unitListB_) rebindUnit(unit);
    for (auto* n = releases_.First(); n;) {
        // Taken first because the node may be removed below.
        auto* next = n->next;
        ReleaseRecord& release = n->value;
        int32_t number = -1;
        COrgNode* now =
            release.orgNode && numberOf(release.orgNode, number) ? orgTree_.FindByNumber(number) : nullptr;
        if (now) {
            release.orgNode = now;
        } else {
            // A release frees a formation; without one it has no meaning.
            loadNotes_.push_back("Release at time " + std::to_string(release.time) + " dropped: organization " +
                                 std::to_string(number) + " is gone");
            releases_.Remove(n);
        }
        n = next;
    }
}

// Names that start with a slash or backslash, and all names when no folder is set, are returned
// unchanged. With folder "docs", "a.map" becomes "docs/a.map" if that file exists, else it stays
// "a.map".
std::string CScenarioData::FindDataFile(const CHeapString& name) const {
    std::string bare = name.str();
    if (bare.empty() || documentFolder_.empty() || bare[0] == '/' || bare[0] == '\\') return bare;
    std::string beside = documentFolder_ + "/" + bare;
    return platform::GameFileExists(beside) ? beside : bare;
}

bool CScenarioData::HasDataChanged() {
    // Each check is stored first, so a change found early does not skip the later ones.
    bool lower = CWeaponLayer::HasDataChanged();
    bool map = FileChangedSince(FindDataFile(mapFileName_), mapFileTime_);
    bool org = FileChangedSince(FindDataFile(orgFileName_), orgFileTime_);
    return lower || map || org;
}

bool CScenarioData::HexHasUnits(int c, int r) const {
    const CUnitList* stack = GetStack(c, r);
    return stack && !stack->IsEmpty();
}

// While this is not overridden, IsSideHiddenFromView answers false too, by night as well as by
// day.
bool CScenarioData::IsSideHidden(int /*side*/) const { return false; }

void CScenarioData::Reset() {
    ScenarioHeader fresh;
    // An emptied scenario starts at 100 percent, not at the 50 of a newly constructed header.
    fresh.ai[0] = fresh.ai[1] = 100;
    fresh.smoke[0] = header_.smoke[0];
    fresh.smoke[1] = header_.smoke[1];
    header_ = fresh;
    turnRecord_.Reset();
    for (int c = 0; c < stacks_.Columns(); ++c)
        for (int r = 0; r < stacks_.Rows(); ++r) stacks_.Find(c, r)->Clear();
    HexMarks resetMarks;
    // The default mark carries a pontoon strength of 9, which a cleared hex must not keep.
    resetMarks.pontoon.strength = 0;
    marks_.Fill(resetMarks);
    targeting_.Clear();
    offBoard_.Clear();
    reinforcements_.Clear();
    releases_.Clear();
    unitListA_.Clear();
    unitListB_.Clear();
    airplanes_.Clear();
    // Zeroed in place, since the list must keep one entry per catalogue entry.
    for (int32_t& n : losses_) n = 0;
    orgTree_.ClearMarks();
}

// The argument must not be the list from GetAirplanes, which the first step empties. Types of a
// side other than 0 or 1 are kept but not counted.
void CScenarioData::SetAirplanes(const CLinkedList<const CPlatoonType*>& types) {
    airplanes_.Clear();
    header_.air[0] = header_.air[1] = 0;
    for (const CPlatoonType* type : types) {
        int side = GetRefSide(type);
        if (side == 0 || side == 1) ++header_.air[side];
        airplanes_.Append(type);
    }
}

std::string CScenarioData::GetTurnCaption() const {
    return turnRecord_.GetCaption((header_.optionWord2 & kOptionPhasedTurns) != 0);
}

// By day a side can be hidden only if the scenario's option asks for it; at night the option does
// not matter.
bool CScenarioData::IsSideHiddenFromView(int side) const {
    if (!header_.night && (header_.optionWord2 & kOptionHiddenByDay) == 0) return false;
    return IsSideHidden(side);
}

// Reinforcements and the two unit lists are left out of the counts.
void CScenarioData::CountUnitsByType(std::vector<int32_t>& counts, std::vector<int32_t>& disrupted) const {
    counts.assign(losses_.size(), 0);
    disrupted.assign(losses_.size(), 0);
    auto count = [&](const UnitRecord& unit) {
        // A negative index becomes a huge one in this cast, so the single test below drops units
        // outside the catalogue at either end.
        std::size_t i = static_cast<std::size_t>(catalogue_.IndexOf(unit.type));
        if (i >= counts.size()) return;
        ++counts[i];
        if (unit.Has(kUnitDisrupted)) ++disrupted[i];
    };
    for (int c = 0; c < stacks_.Columns(); ++c)
        for (int r = 0; r < stacks_.Rows(); ++r)
            for (const UnitRecord& unit : *stacks_.Find(c, r)) count(unit);
    for (const OffBoardArtilleryEntry& entry : offBoard_) count(entry.unit);
}

void CScenarioData::MarkOrgNodesOnMap() {
    // Without this, nodes whose units have left the map would stay marked.
    orgTree_.ClearMarks();
    for (int c = 0; c < stacks_.Columns(); ++c)
        for (int r = 0; r < stacks_.Rows(); ++r)
            for (UnitRecord& unit : *stacks_.Find(c, r))
                if (unit.orgNode) unit.orgNode->MarkWithAncestors();
}
