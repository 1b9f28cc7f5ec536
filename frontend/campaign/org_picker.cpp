/*
 * Reads formations from the echelon template files and narrows them, list by list, to one of the
 * commander's level. Lines are cleaned, parsed and filtered by date, nation and role, then
 * gathered without repeats into choices_. FillTopLevel has to come first, because Choose takes an
 * index into the current list; Choose then either sets the result strings or replaces the list
 * with the sub-formations. Reading runs under a PickerScope, which holds a global flag.
 */
#include "frontend/campaign/org_picker.h"

#include <algorithm>

#include "frontend/common/game_text_file.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/unit_node.h"

namespace frontend {

namespace {

const char* const kTemplateFiles[] = {"Company.OOB", "Battalion.OOB", "Regiment.OOB", "Brigade.OOB",
                                      "Division.OOB", "campaign.oob", "Army.OOB"};
// Parallel to kTemplateFiles, so one LevelIndex value selects both: index 3 gives Brigade.OOB and
// 'G'.
const char kLevelLetters[] = {'C', 'B', 'R', 'G', 'D', 'K', 'A'};

int LevelIndex(int level) { return level >= 0 && level <= 5 ? level : 6; }

// The 30 is added to a yymm00 number, so it stays within the month: a formation ending 430500
// passes for a campaign ending 430500 and fails for 430600.
bool WithinDateTolerance(int32_t campaignEnd, int32_t candidateEnd) {
    return campaignEnd == 0 || campaignEnd < candidateEnd + 30;
}

bool IsCandidate(const UnitNode& node, char letter, const OrgPickerFilter& f) {
    return DesignationLetter(node.designation) == letter && IsDateInWindow(f.date, node.dateFrom, node.dateTo) &&
           NationMatches(DesignationNation(node.designation), f.nation) &&
           DesignationRole(node.designation) == f.role && DesignationNumber(node.designation) != 999;
}

// Listed once: designations compared over 25 characters.
void AddChoice(std::vector<OrgChoice>& list, const UnitNode& node) {
    // The first entry wins: a later line with the same 25 characters is dropped even if its name
    // or end date differs.
    for (const OrgChoice& c : list)
        if (c.designation.compare(0, 25, node.designation, 0, 25) == 0) return;
    list.push_back({OrgDisplayText(node.name), node.designation, node.dateTo});
}

std::vector<OrgChoice> Candidates(GameTextFile& file, char letter, const OrgPickerFilter& f, bool tolerance) {
    std::vector<OrgChoice> list;
    std::string raw;
    while (file.ReadLine(raw)) {
        std::string line = CleanTemplateLine(raw);
        if (line.empty()) continue;
        UnitNode node;
        if (!ParseOrganizationLine(node, line) || !IsCandidate(node, letter, f)) continue;
        if (tolerance && !WithinDateTolerance(f.endDate, node.dateTo)) continue;
        AddChoice(list, node);
    }
    return list;
}

// Numbers are not drawn for names while the picker lists.
struct PickerScope {
    // The destructor clears the flag on each return path, but it writes false instead of the
    // earlier value, so an inner scope would end the outer one's effect.
    PickerScope() { g_orgPickerActive = true; }
    ~PickerScope() { g_orgPickerActive = false; }
};

}  // namespace

std::string OrgDisplayText(const std::string& name) {
    std::string text = name;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty()) {
        // Leading marks are blanked, not erased, and the trim at the end removes the gap: "$A4th
        // Div" gives "4th Div", while "1.Corps" gives "1 Corps".
        if (text[0] == '#' || text[0] == ')') {
            text[0] = ' ';
        } else if (text[0] == '$' || text[0] == '@') {
            text[0] = ' ';
            if (text.size() > 1) text[1] = ' ';
        }
    }
    if (text.size() > 1 && text[1] == '.') text[1] = ' ';
    std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

bool NameHasLevelWord(const std::string& name, int level) {
    static const char* const kWords[] = {"Com", "Bat", "Reg", "Bri", "Div", "cam", "Arm"};
    return name.find(kWords[LevelIndex(level)]) != std::string::npos;
}

std::vector<OrgChoice> ReadOrgCandidates(int nation, int level, int32_t date, int role) {
    PickerScope scope;
    GameTextFile file;
    int index = LevelIndex(level);
    if (!OpenEchelonTemplate(file, nation, index)) {
        ShowGeneratorMessage(kTemplateFiles[index], "Error loading file");
        return {};
    }
    OrgPickerFilter f;
    f.nation = nation;
    f.level = level;
    f.date = date;
    f.role = role;
    return Candidates(file, kLevelLetters[index], f, false);
}

bool OrganizationPicker::FillTopLevel() {
    PickerScope scope;
    choices_.clear();
    topLevel_ = true;
    for (char letter : {'K', 'D', 'G'}) {
        GameTextFile file;
        // The three letters are sought in the same campaign.oob, so a failed open ends the search;
        // reopening starts each letter at the top of the file.
        if (!OpenEchelonTemplate(file, filter_.nation, 5)) break;
        choices_ = Candidates(file, letter, filter_, true);
        if (!choices_.empty()) break;
    }
    return !choices_.empty();
}

bool OrganizationPicker::FillChildren(const OrgChoice& parent, int size) {
    PickerScope scope;
    GameTextFile file;
    std::vector<OrgChoice> list;
    if (OpenEchelonTemplate(file, filter_.nation, size) && FindTemplateLine(file, parent.designation)) {
        std::string raw;
        while (file.ReadLine(raw)) {
            std::string line = CleanTemplateLine(raw);
            // A blank line closes the parent's block here, whereas Candidates skips blank lines.
            if (line.empty()) break;
            UnitNode unit;
            if (!ParseSubunitLine(unit, line, &file, nullptr)) continue;
            // Takes the first variant whose dates hold the filter's date; valid ends up null when
            // none does.
            const UnitNode* valid = &unit;
            while (valid && !IsDateInWindow(filter_.date, valid->dateFrom, valid->dateTo)) valid = valid->nextVariant;
            // Sizes below the wanted level are left out: level 2 keeps digits 2 and 3 but not 1.
            if (valid && !IsPlatoonDesignation(valid->designation) &&
                NationMatches(DesignationNation(valid->designation), filter_.nation) &&
                DesignationSizeDigit(valid->designation) - '0' >= filter_.level &&
                DesignationRole(valid->designation) == filter_.role && DesignationNumber(valid->designation) != 999)
                AddChoice(list, *valid);
            // The node itself is a local, so just the chain behind it is freed, and after
            // AddChoice, as valid may point into that chain.
            FreeUnitTree(unit.nextVariant);
            unit.nextVariant = nullptr;
        }
    }
    // Returning before the move leaves the shown list and topLevel_ as they were.
    if (list.empty()) return false;
    choices_ = std::move(list);
    topLevel_ = false;
    return true;
}

OrganizationPicker::Ok OrganizationPicker::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(choices_.size())) return Ok::kNoLowerLevel;
    OrgChoice chosen = choices_[index];
    char digit = DesignationSizeDigit(chosen.designation);
    // 'K' counts as 5 whatever its digit; a character that is no digit counts as 6.
    int size = DesignationLetter(chosen.designation) == 'K' ? 5 : digit >= '0' && digit <= '9' ? digit - '0' : 6;
    if (topLevel_) topDesignation = chosen.designation;
    if (size == filter_.level || NameHasLevelWord(chosen.text, filter_.level)) {
        unitName = chosen.text;
        designation = chosen.designation;
        return Ok::kChosen;
    }
    return FillChildren(chosen, size) ? Ok::kListed : Ok::kNoLowerLevel;
}

}  // namespace frontend
