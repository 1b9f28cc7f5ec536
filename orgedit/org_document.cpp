/*
 * Carries out the editor's document work on COrgTree and prepares the items of the available tree
 * as plain data, so that no widget is needed here. Files are read into a scratch tree first and
 * reach the document by swap or append after a full read. BuildAvailableFolders picks the entries
 * of one nation and date, and InsertTemplateItems and InsertSlotChoices call each other to follow
 * a template down through its slots, collecting texts about gaps on the way.
 */
#include "orgedit/org_document.h"

#include "gamedata/platoon_types.h"
#include "orgedit/org_builder.h"

void NewOrgDocument(COrgTree& document, const OrgEdition& edition) {
    document.Clear();
    // Set after Clear, so that the edition's month stands whatever date Clear leaves.
    document.month = edition.defaultMonth;
}

namespace {

bool ReadWhole(COrgTree& into, platform::TextReader& in) {
    into.Read(in);
    // Failure is looked at once, after the whole read, so into may be partly filled; callers pass
    // a tree they can throw away.
    return !in.fail();
}

void CollectLeaders(COrgNode* node, std::vector<COrgNode*>& out) {
    if (IsLeaderRef(node)) out.push_back(node);
    if (COrgFormation* f = node->AsFormation())
        for (COrgNode* child : f->children) CollectLeaders(child, out);
}

uint32_t WithCommandRating(uint32_t reference, int32_t rating) {
    uint32_t digits = reference % 100;
    // The last two digits are replaced by the rating, and digits above 5 keep an offset of 5: with
    // rating 3, 1207 becomes 1208 and 1202 becomes 1203.
    return reference - digits + static_cast<uint32_t>(rating + (digits > 5 ? 5 : 0));
}

void InsertTemplateItems(AvailableItem& item, const COrgTemplate& tmpl, const OrgEdition& edition, int month,
                         int year, std::vector<std::string>& missing);

void InsertSlotChoices(AvailableItem& slotItem, const TemplateSlot& slot, const std::string& parentText,
                       const OrgEdition& edition, int month, int year, std::vector<std::string>& missing) {
    for (const SlotChoice& choice : slot.choices) {
        // Choices off the date vanish with their share, so the percentages shown under a slot may
        // add up to less than 100.
        if (!choice.entry || !choice.entry->IsAvailableAt(month, year)) continue;
        AvailableItem item;
        item.text = FormatChoiceLine(choice.probability, choice.entry);
        item.image = NationImage(edition, GetRefNation(choice.entry));
        item.entry = choice.entry;
        if (const auto* t = dynamic_cast<const COrgTemplate*>(choice.entry))
            InsertTemplateItems(item, *t, edition, month, year, missing);
        slotItem.children.push_back(std::move(item));
    }
    // A slot whose choices were all left out stays in the tree, empty, and is reported with the
    // text of the item above it.
    if (slotItem.children.empty())
        missing.push_back("Missing subunits for: " + slot.name.str() + ", " + parentText);
}

void InsertTemplateItems(AvailableItem& item, const COrgTemplate& tmpl, const OrgEdition& edition, int month,
                         int year, std::vector<std::string>& missing) {
    for (const TemplateSlot& slot : tmpl.slots) {
        if (!slot.IsAvailableAt(month, year)) continue;
        AvailableItem slotItem;
        slotItem.text = slot.name.str();
        slotItem.image = LevelImage(slot.GetLevel());
        InsertSlotChoices(slotItem, slot, item.text, edition, month, year, missing);
        item.children.push_back(std::move(slotItem));
    }
    // Reached when every slot was off the date; a template that has no slots at all is no gap.
    if (!tmpl.slots.IsEmpty() && item.children.empty())
        missing.push_back("Missing subunits for: " + tmpl.name.str() + " (" + std::to_string(tmpl.reference) + ")");
}

}  // namespace

bool ReadOrgDocument(COrgTree& document, platform::TextReader& in) {
    COrgTree read;
    if (!ReadWhole(read, in)) return false;
    // The old content goes into read, which ends with this function.
    document.Swap(read);
    return true;
}

bool AppendOrgDocument(COrgTree& document, platform::TextReader& in) {
    COrgTree read;
    if (!ReadWhole(read, in)) return false;
    document.AppendTree(read);
    return true;
}

std::string WriteOrgDocument(const COrgTree& document) {
    platform::TextWriter out;
    document.Write(out);
    return out.str();
}

void AddCreatedNode(COrgTree& document, const OrgEdition& edition, COrgNode* node, int32_t morale) {
    if (!node) return;
    // A negative moraleNation switches the rule off; otherwise that nation's nodes ignore the
    // morale passed in.
    if (edition.moraleNation >= 0 && GetRefNation(node) == edition.moraleNation) morale = edition.moraleValue;
    document.AddNode(node, morale);
}

bool HasLeaders(const COrgNode* node) { return node && node->IsLeader(); }

std::string ChangeCommandRating(COrgNode* node, int32_t rating, const CAvailableUnitTable& catalogue) {
    if (!node) return kNoLeadersText;
    if (rating < 0) rating = 0;
    if (rating > 5) rating = 5;
    std::vector<COrgNode*> leaders;
    CollectLeaders(node, leaders);
    if (leaders.empty()) return kNoLeadersText;
    // Every leader is checked before the first change, so one missing type refuses the whole order
    // and leaves no half-changed formation.
    for (const COrgNode* leader : leaders)
        if (!catalogue.Find(0, WithCommandRating(leader->reference, rating))) return kNoSuchLeaderText;
    node->SetCommandRating(rating);
    return "";
}

std::string AvailableEntryText(const CAvailableUnit* entry) {
    if (!entry) return "";
    std::string text = entry->name.str();
    if (const CPlatoonType* type = entry->AsPlatoonType())
        if (!IsLeaderRef(entry) && !IsHeadquartersRef(entry)) text += " [" + std::to_string(type->strength) + "]";
    return text;
}

bool IsShownInAvailableTree(const CAvailableUnit* entry) {
    // Airplane types that are leaders or headquarters remain visible.
    return entry && !(entry->AsPlatoonType() && IsAirplaneRef(entry) && !IsLeaderRef(entry) &&
                      !IsHeadquartersRef(entry));
}

std::string FormatChoiceLine(int32_t probability, const CAvailableUnit* entry) {
    std::string name = entry ? entry->name.str() : "";
    if (probability == 100) return name;
    return "(" + std::to_string(probability) + "%) " + name;
}

std::string CreatedTypeLineText(const CAvailableUnit* type, const COrgNode* node) {
    return (type ? type->name.str() : std::string()) + " (" + std::to_string(node ? node->rating : 0) + ")";
}

AvailableFolders BuildAvailableFolders(const CAvailableUnitTable& catalogue, const OrgEdition& edition, int nation,
                                       int month, int year) {
    AvailableFolders folders;
    for (const CAvailableUnit* entry : catalogue.Entries()) {
        if (GetRefNation(entry) != nation || !entry->IsAvailableAt(month, year)) continue;
        // The level indexes the eight folders below, so values outside 0 to 7 have to be dropped
        // here.
        if (!IsShownInAvailableTree(entry) || entry->level < 0 || entry->level > 7) continue;
        AvailableItem item;
        item.text = AvailableEntryText(entry);
        item.image = NationImage(edition, nation);
        item.entry = entry;
        if (const auto* t = dynamic_cast<const COrgTemplate*>(entry))
            InsertTemplateItems(item, *t, edition, month, year, folders.missing);
        folders.levels[entry->level].push_back(std::move(item));
    }
    return folders;
}
