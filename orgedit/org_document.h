#pragma once
// The organization editor's document operations without widgets: the
// created organization is one COrgTree; these are the steps of New, Open,
// Append, Save, adding a built organization and changing command ratings,
// and the texts of the two trees' items.
#include <string>
#include <vector>

#include "gamedata/org_tree.h"
#include "orgedit/available_units.h"
#include "orgedit/editions.h"

// Version 1, next number 0, dated 6/41 (12/41 in the sister edition).
void NewOrgDocument(COrgTree& document, const OrgEdition& edition);

// Reads a whole organization file into a tree of its own and takes it only
// when the reading succeeded; a failed read leaves the document as it was.
bool ReadOrgDocument(COrgTree& document, platform::TextReader& in);
// Reads a whole organization file and appends it renumbered; a file that
// cannot be read in full appends nothing.
bool AppendOrgDocument(COrgTree& document, platform::TextReader& in);
// The bytes of the organization file.
std::string WriteOrgDocument(const COrgTree& document);

// Takes ownership of a built organization and adds it at the end of the top
// level with that morale (the sister edition's rule for its nation).
void AddCreatedNode(COrgTree& document, const OrgEdition& edition, COrgNode* node, int32_t morale);

// True when the node is a leader or holds one anywhere below it.
bool HasLeaders(const COrgNode* node);
inline constexpr const char* kNoLeadersText = "Selected unit or organization has no leaders";
inline constexpr const char* kNoSuchLeaderText = "No leader type of the catalogue has that command rating";
// Gives every leader at or below the node the command rating (held to 0-5).
// Refused with a text, nothing changed, when a leader's new reference names
// no platoon type of the catalogue; "" when done.
std::string ChangeCommandRating(COrgNode* node, int32_t rating, const CAvailableUnitTable& catalogue);

// Item texts of the trees.
// The name; a plain platoon type (no leader, no headquarters) adds " [strength]".
std::string AvailableEntryText(const CAvailableUnit* entry);
// Airplanes are left out of the available tree.
bool IsShownInAvailableTree(const CAvailableUnit* entry);
// The name at 100 percent, otherwise "(n%) name".
std::string FormatChoiceLine(int32_t probability, const CAvailableUnit* entry);
// The type line under a created platoon: "type name (rating)".
std::string CreatedTypeLineText(const CAvailableUnit* type, const COrgNode* node);

// One item of the available tree below a level folder: an entry, or below a
// template its slots and their choices, recursively.
struct AvailableItem {
    std::string text;
    int image = kRootImage;
    const CAvailableUnit* entry = nullptr;  // none for slots
    std::vector<AvailableItem> children;
};

// The entries of a nation available at the date, in loading order, under
// their level (index 0 platoons .. 7 armies). Templates without an available
// slot, and slots without an available choice, add their "Missing subunits
// for: " texts to missing.
struct AvailableFolders {
    std::vector<AvailableItem> levels[8];
    std::vector<std::string> missing;
};
AvailableFolders BuildAvailableFolders(const CAvailableUnitTable& catalogue, const OrgEdition& edition, int nation,
                                       int month, int year);
inline constexpr const char* kMissingSubunitsCaption = "Internal Data Error";
