#pragma once
// The organization picker of a new dynamic campaign without its widgets:
// the top-level formations (corps, else divisions, else brigades) of the
// nation, role and date, and the drill-down from a chosen formation to its
// sub-formations until one of the commander's level is chosen.
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct OrgPickerFilter {
    int nation = 0;
    int level = 1;  // the wanted size digit: the command level
    int32_t date = 0;
    int32_t endDate = 0;  // the campaign's end date (0: any)
    int role = 2;         // the organization type
};

struct OrgChoice {
    std::string text;         // the list line
    std::string designation;
    int32_t endDate = 0;      // yymm00
};

// The candidates of the template file of the level (0 "Company.OOB" 'C' ..
// 5 "campaign.oob" 'K', any other "Army.OOB" 'A'); a missing file is
// reported with its name ("Error loading file") and gives none.
std::vector<OrgChoice> ReadOrgCandidates(int nation, int level, int32_t date, int role);
// The text a formation's name is listed with.
std::string OrgDisplayText(const std::string& name);
// 1 "Bat", 2 "Reg", ...: the level's word is in the name.
bool NameHasLevelWord(const std::string& name, int level);

class OrganizationPicker {
public:
    explicit OrganizationPicker(const OrgPickerFilter& filter) : filter_(filter) {}
    // The top level; false when there is nothing to offer.
    bool FillTopLevel();
    const std::vector<OrgChoice>& choices() const { return choices_; }
    bool atTopLevel() const { return topLevel_; }

    enum class Ok { kChosen, kListed, kNoLowerLevel };
    // OK on a line: the formation is the commander's (kChosen: the results
    // are set), or its sub-formations are listed, or it has none to offer.
    Ok Choose(int index);

    std::string unitName, designation, topDesignation;

private:
    bool FillChildren(const OrgChoice& parent, int size);

    OrgPickerFilter filter_;
    std::vector<OrgChoice> choices_;
    bool topLevel_ = true;
};

}  // namespace frontend
