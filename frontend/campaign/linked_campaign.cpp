/*
 * Moves a linked campaign between its text files and memory. The catalogue reader yields the
 * battles and the ids that lead from one to the next. The save reader and formatter mirror each
 * other field by field, so a change to one needs the same change to the other. The save object
 * owns its unit tree and history until they are taken into a campaign record. A force can also be
 * built by going from catalogue to scenario to organization file, and a scenario can be copied
 * with the force's strength and morale written into its unit lines.
 */
#include "frontend/campaign/linked_campaign.h"

#include <algorithm>
#include <utility>

#include "frontend/campaign/campaign_roster.h"
#include "frontend/common/campaign_tables.h"
#include "frontend/common/game_text_file.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/text_lines.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

namespace frontend {

namespace {

constexpr std::size_t kTitleLength = 255;
constexpr std::size_t kDescriptionLineLength = 10239;
constexpr std::size_t kDescriptionLength = 10242;
constexpr std::size_t kScenarioFieldLength = 259;
constexpr std::size_t kScenarioLineLength = 1023;

// A newline and the end of the text are not blanks, so the skipping loops stay on the current line
// and stop.
bool IsBlank(int c) { return c == ' ' || c == '\t'; }

std::vector<std::string> SplitLines(std::string_view text, std::size_t maxChars = kScenarioLineLength) {
    std::vector<std::string> lines;
    platform::TextReader in(text);
    std::string line;
    while (in.getline(line, '\n', maxChars)) lines.push_back(line);
    return lines;
}

// Reads one battle entry; false at the end of the text or when the entry is cut short.
bool ReadLinkedBattle(platform::TextReader& in, LinkedBattle& battle) {
    if (!(in >> battle.battleId)) return false;
    while (IsBlank(in.peek())) in.get();
    std::string text;
    // Characters past the cap are still consumed, so an overlong name is cut but the reader ends
    // at the '/' as usual.
    for (int c = in.peek(); c != platform::TextReader::kEof && c != '/' && c != '\n'; c = in.peek()) {
        in.get();
        if (text.size() < kScenarioFieldLength) text += static_cast<char>(c);
    }
    if (in.peek() == '/') in.get();
    battle.scenarioFile = text;
    // An entry with an id below 1 is kept with just its id and file name. Only an empty name at
    // the end of the text ends the list here.
    if (battle.battleId < 1) return !text.empty() || in.peek() != platform::TextReader::kEof;
    in >> battle.markerX >> battle.markerY;
    for (int32_t& id : battle.nextBattleIds) in >> id;
    in >> battle.replacementPoints;
    if (in.fail()) return false;
    // The character after the points tells whether a title follows: a newline or the end means
    // none, anything else is the separator and is dropped.
    int c = in.get();
    if (c == platform::TextReader::kEof || c == '\n') return true;
    std::string title;
    in.clear();
    if (in.getline(title, '\n', kTitleLength)) battle.title = title;
    return true;
}

// Writes the tree in preorder, two lines a unit, with the depth first so that the reader can
// rebuild the links: a formation at 0 is followed by its children at 1. Newlines are stripped from
// copies, leaving the tree as it was.
void WriteLinkedTree(platform::TextWriter& out, const UnitNode* node, int depth) {
    for (const UnitNode* n = node; n; n = n->nextSibling) {
        std::string name = n->name, text = n->text;
        StripNewline(name);
        StripNewline(text);
        out.Printf("%d %s %d %d %d %d %s\n", depth, n->designation.c_str(), n->morale, n->strength, n->experience,
                   n->unitId, name.c_str());
        out.Printf("%s\n", text.c_str());
        WriteLinkedTree(out, n->firstChild, depth + 1);
    }
}

std::string TrimLeadingBlanks(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

// "designation unit-id morale name" (the name runs to any '#').
bool ParseScenarioOrgLine(const std::string& line, UnitNode& node) {
    platform::TextReader in{std::string_view(line)};
    std::string designation;
    int32_t id = 0, morale = 0;
    if (!(in >> designation >> id >> morale)) return false;
    while (IsBlank(in.peek())) in.get();
    std::string name(in.remaining());
    // Without a '#', find gives npos and substr keeps the whole name.
    name = name.substr(0, name.find('#'));
    if (name.empty()) return false;
    SetDesignation(node, designation);
    node.morale = morale;
    node.name = node.text = name;
    if (IsPlatoonDesignation(node.designation)) LoadPlatoonRecord(node, node.designation);
    // The id is set after the platoon record is loaded, so the file's id stands whatever the load
    // did.
    node.unitId = id;
    return true;
}

// Puts the force's current strength (field 7) and morale (field 9) into a unit line, matching on
// the id in field 4. With unit 79 at strength 2 and morale 60, "0 1 2 3 79 5 6 4 8 50 10 11"
// becomes "0 1 2 3 79 5 6 2 8 60 10 11". Short lines and units outside the tree come back
// unchanged; a unit at strength 0 clears keep, and the caller drops its line.
std::string RewriteUnitLine(const std::string& line, UnitNode* tree, bool extras, bool& keep) {
    keep = true;
    int32_t v[12];
    if (ParseLineNumbers(line, v, 12) < 12) return line;
    const UnitNode* node = FindUnitById(tree, v[4]);
    if (!node) return line;
    if (node->strength == 0) {
        keep = false;
        return "";
    }
    v[7] = node->strength;
    v[9] = node->morale;
    std::string out = platform::StrPrintf("%d %d %d %d %d %d %d %d %d %d %d %d", v[0], v[1], v[2], v[3], v[4], v[5],
                                          v[6], v[7], v[8], v[9], v[10], v[11]);
    return extras ? out + " 3 3 3" : out;
}

// A group member is never dropped, because the group line before it is copied with its member
// count unchanged; a strength of 0 is written as 1 instead. The indent keeps the first character
// from being read as the '0' or '7' that marks other lines.
std::string RewriteGroupUnitLine(const std::string& line, UnitNode* tree, bool extras) {
    int32_t v[9] = {};
    ParseLineNumbers(line, v, 9);
    if (const UnitNode* node = FindUnitById(tree, v[1])) {
        v[4] = std::max(node->strength, 1);
        v[6] = node->morale;
    }
    std::string out = platform::StrPrintf("    %d %d %d %d %d %d %d %d %d", v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                          v[7], v[8]);
    return extras ? out + " 3 3 3" : out;
}

}  // namespace

// Results run from -2 to 2 and are shifted by 2 into the table, so 0 gives "Draw"; anything
// outside gives an empty string.
const char* LinkedResultName(int result) {
    static const char* const kNames[] = {"Major Defeat", "Minor Defeat", "Draw", "Minor Victory", "Major Victory"};
    return result >= -2 && result <= 2 ? kNames[result + 2] : "";
}

void ReadLinkedCampaign(LinkedCampaign& c, std::string_view text) {
    c = LinkedCampaign{};
    platform::TextReader in(text);
    in >> c.commanderUnitId >> c.reserved >> c.commandLevel;
    // Reading numbers leaves the rest of their line unread, and the title would otherwise be taken
    // from that remainder.
    in.ignore_line();
    std::string line;
    if (in.getline(line, '\n', kTitleLength)) c.title = line;
    in >> c.nation >> c.enemy >> c.theatre >> c.startDate;
    in.ignore_line();
    while (in.getline(line, '\n', kDescriptionLineLength)) {
        // An empty line or one that starts with a space closes the description; the lines before
        // it are joined with single spaces.
        if (line.empty() || line[0] == ' ') break;
        if (!c.description.empty()) c.description += ' ';
        c.description += line;
    }
    if (c.description.size() > kDescriptionLength) c.description.resize(kDescriptionLength);
    // The description loop may have ended on a failed read, which must not carry over into the
    // battle entries.
    in.clear();
    for (;;) {
        LinkedBattle battle;
        // The first incomplete entry ends the list; the battles read before it are kept.
        if (!ReadLinkedBattle(in, battle)) break;
        c.battles.push_back(battle);
    }
}

// False means only that the file could not be read. Malformed text still gives true, with whatever
// fields were found.
bool ReadLinkedCampaignFile(const std::string& name, LinkedCampaign& campaign) {
    std::string text;
    if (!platform::ReadGameFile(name, text)) return false;
    ReadLinkedCampaign(campaign, text);
    return true;
}

// The pointer goes into the campaign's own vector, so it lasts only while that vector is
// unchanged. With duplicate ids the first entry wins.
const LinkedBattle* FindLinkedBattle(const LinkedCampaign& campaign, int32_t id) {
    for (const LinkedBattle& b : campaign.battles)
        if (b.battleId == id) return &b;
    return nullptr;
}

int32_t FirstLinkedBattleId(const LinkedCampaign& campaign) {
    return campaign.battles.empty() ? 0 : campaign.battles.front().battleId;
}

// An index out of range is clamped to the nearest end, so the array is never read outside its
// bounds.
int32_t NextLinkedBattleId(const LinkedBattle& battle, int index) {
    return battle.nextBattleIds[std::clamp(index, 0, kLinkedResultCount - 1)];
}

LinkedCampaignSave::~LinkedCampaignSave() {
    FreeUnitTree(unitTree);
    FreeCampaignHistory(history);
}

// Taking hands ownership to the caller and leaves null behind, so the destructor does not free the
// same nodes again.
UnitNode* LinkedCampaignSave::TakeTree() { return std::exchange(unitTree, nullptr); }
CampaignHistoryEntry* LinkedCampaignSave::TakeHistory() { return std::exchange(history, nullptr); }

bool ReadLinkedCampaignSave(LinkedCampaignSave& save, std::string_view text) {
    // The old contents are taken before they are freed, so an early return below leaves no pointer
    // to freed nodes in the save.
    FreeUnitTree(save.TakeTree());
    FreeCampaignHistory(save.TakeHistory());
    platform::TextReader in(text);
    std::string line;
    if (!in.getline(line, '\n', kTitleLength)) return false;
    save.campaignFile = line;
    if (!(in >> save.battleId >> save.nation >> save.currentDate >> save.theatre)) return false;
    save.nation = std::clamp(save.nation, 0, 22);
    save.theatre = std::clamp(save.theatre, 0, 5);
    int32_t count = 0;
    in >> count;
    in.ignore_line();
    // The stream check bounds the loop when the count is larger than the text can supply.
    for (int32_t i = 0; i < count && in.good(); ++i) {
        std::string title;
        if (!in.getline(title, '\n', 254)) break;
        auto* entry = new CampaignHistoryEntry;
        entry->title = title;
        in >> entry->date >> entry->rating >> entry->battleType;
        in.ignore_line();
        // Each entry goes to the front, so the list runs opposite to the file: A then B in the
        // text becomes B, A in memory. The formatter reverses it again.
        entry->next = save.history;
        save.history = entry;
    }
    in.clear();
    UnitNode* root = nullptr;
    UnitNode* cursor = nullptr;
    int previousDepth = 0;
    for (;;) {
        int32_t depth = -1;
        if (!(in >> depth) || depth == -1) break;
        auto* node = new UnitNode;
        std::string designation;
        in >> designation >> node->morale >> node->strength >> node->experience >> node->unitId;
        // A unit cut short is discarded and ends the tree; the units already linked stay.
        if (in.fail()) {
            delete node;
            break;
        }
        SetDesignation(*node, designation);
        // Only the one separator before the name is removed, so further leading blanks stay part
        // of it.
        in.get();
        std::string name, nodeText;
        in.getline(name, '\n', kUnitTextLength);
        in.getline(nodeText, '\n', kUnitTextLength);
        // A missing name or text does not reject the unit; the next depth read decides whether the
        // tree goes on.
        in.clear();
        node->name = name;
        node->text = nodeText;
        node->state = UNIT_STATE_SELECTED;
        if (IsPlatoonDesignation(node->designation)) {
            // The save holds no full strength, so it comes from the platoon's record. That is
            // loaded into a scratch node to protect the saved values, and the id counter is put
            // back so that reading a save uses up no ids.
            UnitNode record;
            int32_t nextId = g_nextUnitId;
            LoadPlatoonRecord(record, node->designation);
            g_nextUnitId = nextId;
            node->maxStrength = record.maxStrength;
        }
        LinkUnitByDepth(node, depth, root, cursor, previousDepth);
    }
    save.unitTree = root;
    return true;
}

std::string FormatLinkedCampaignSave(const LinkedCampaignSave& save) {
    platform::TextWriter out;
    out.Printf("%s\n", save.campaignFile.c_str());
    out.Printf("%d %d %d %d\n", save.battleId, save.nation, save.currentDate, save.theatre);
    std::vector<const CampaignHistoryEntry*> history;
    for (const CampaignHistoryEntry* e = save.history; e; e = e->next) history.push_back(e);
    out.Printf("%d\n", static_cast<int>(history.size()));
    // Walking the list backwards restores the file's order, so repeated loading and saving does
    // not flip the history.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        out.Printf("%s\n", (*it)->title.c_str());
        out.Printf("%d %d %d\n", (*it)->date, (*it)->rating, (*it)->battleType);
    }
    WriteLinkedTree(out, save.unitTree, 0);
    // The reader expects a depth here, and -1 tells it that the tree is finished.
    out << "-1\n";
    return out.str();
}

bool WriteLinkedCampaignSave(const LinkedCampaignSave& save, const std::string& fileName, std::string* error) {
    return platform::WriteGameFileSafely(fileName, FormatLinkedCampaignSave(save), error);
}

// Moves the history and tree out of the save, whose pointers are null afterwards; the record then
// owns them. Fields that the save format does not carry get fixed values.
void SetCampaignFromLinkedSave(CampaignRecord& record, const std::string& fileName, LinkedCampaignSave& save) {
    ReleaseCampaignContents(record);
    // The last four characters are dropped as the extension, so "abc.ccl" gives "abc"; a shorter
    // name gives an empty string.
    record.commanderName = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : "";
    record.dataSet = save.campaignFile;
    record.designation.clear();
    record.linked = true;
    record.linkedBattleId = save.battleId;
    record.nation = save.nation;
    record.currentDate = save.currentDate;
    record.theatre = save.theatre;
    record.history = save.TakeHistory();
    record.unitTree = save.TakeTree();
    if (record.unitTree) record.unitName = record.unitTree->name;
    record.commandLevel = 0;
    record.portrait = record.rank = record.hqUnitId = -1;
    record.dateOffset = 0;
    std::fill(std::begin(record.medals), std::end(record.medals), 0);
    // A linked campaign has no A/I level of its own.
    record.aiLevel = AI_LEVEL_EASY;
}

// The record is touched only after the file has been read and parsed, so on failure it keeps its
// former contents.
bool LoadLinkedCampaignSave(CampaignRecord& record, const std::string& fileName) {
    std::string text;
    if (!platform::ReadGameFile(fileName, text)) return false;
    LinkedCampaignSave save;
    if (!ReadLinkedCampaignSave(save, text)) return false;
    SetCampaignFromLinkedSave(record, fileName, save);
    return true;
}

// Copies only names and numbers. Unlike the full load, the tree and history stay with the local
// save and are freed on return, so the record gains nothing to release.
bool ReadLinkedCampaignSummary(const std::string& fileName, CampaignRecord& record) {
    std::string text;
    if (!platform::ReadGameFile(fileName, text)) return false;
    LinkedCampaignSave save;
    if (!ReadLinkedCampaignSave(save, text)) return false;
    record.commanderName = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : "";
    record.dataSet = save.campaignFile;
    record.designation.clear();
    if (save.unitTree) record.unitName = save.unitTree->name;
    record.nation = save.nation;
    record.currentDate = save.currentDate;
    record.portrait = record.rank = -1;
    record.commandLevel = 0;
    record.dateOffset = 0;
    record.catalogIndex = -1;
    return true;
}

void InstallLinkedCampaignReaders() {
    SetLinkedCampaignReaders({LoadLinkedCampaignSave, ReadLinkedCampaignSummary});
}

std::string ScenarioOrgFileName(std::string_view scenarioText) {
    std::vector<std::string> lines = SplitLines(scenarioText);
    if (lines.size() < 10) return "";
    int version = ReadScenarioVersion(lines[0]);
    std::string name = lines[9];
    // The order matters: from version 9 a single trailing blank is removed first, then the name is
    // unscrambled, as it is from version 8 on. Older names are used as they stand.
    if (version > 8 && !name.empty() && name.back() == ' ') name.pop_back();
    if (version > 7 && !UnscrambleText(name)) return "";
    return name;
}

// Builds the part of the organization under one unit; the caller owns the result, which is null if
// the id is not found. expectChild is true just after a formation, when the next unit is its first
// child; otherwise the next unit is a sibling of cursor. For the lines F, P1, P2, End, with F the
// wanted formation, P1 is attached to F, P2 follows P1, and End climbs back to F and stops.
UnitNode* ReadScenarioOrgSubtree(std::string_view orgText, int32_t unitId) {
    std::vector<std::string> lines = SplitLines(orgText);
    UnitNode* root = nullptr;
    UnitNode* cursor = nullptr;
    bool expectChild = false;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        std::string line = TrimLeadingBlanks(lines[i]);
        if (!root) {
            UnitNode node;
            if (!ParseScenarioOrgLine(line, node) || node.unitId != unitId) continue;
            root = new UnitNode(node);
            cursor = root;
            if (IsPlatoonDesignation(root->designation)) break;
            expectChild = true;
            continue;
        }
        if (line.compare(0, 3, "End") == 0) {
            // An "End" right after a formation closes its empty list.
            if (expectChild) {
                expectChild = false;
                if (cursor == root) break;
                continue;
            }
            // This closes the list that cursor is in, so the parent becomes the unit that the next
            // line follows. Back at the root, what remains of the file belongs to other units.
            cursor = cursor->parent;
            if (!cursor || cursor == root) break;
            continue;
        }
        auto* node = new UnitNode;
        if (!ParseScenarioOrgLine(line, *node)) {
            delete node;
            continue;
        }
        if (expectChild) {
            AttachChild(node, cursor);
        } else {
            // The cursor is never the root here, since closing the root's list leaves the loop;
            // the new unit therefore stays inside the subtree.
            node->parent = cursor->parent;
            cursor->nextSibling = node;
            if (node->parent) node->parent->lastChild = node;
        }
        cursor = node;
        expectChild = !IsPlatoonDesignation(node->designation);
    }
    return root;
}

// Follows the battle's scenario to its organization file and takes the commander's unit with all
// below it. A failure at any step gives null; otherwise the caller owns the tree.
UnitNode* LoadLinkedCampaignForce(const std::string& campaignFile, int32_t battleId) {
    LinkedCampaign campaign;
    if (!ReadLinkedCampaignFile(campaignFile, campaign)) return nullptr;
    const LinkedBattle* battle = FindLinkedBattle(campaign, battleId);
    std::string scenario, org;
    if (!battle || !platform::ReadGameFile(battle->scenarioFile, scenario)) return nullptr;
    std::string orgName = ScenarioOrgFileName(scenario);
    if (orgName.empty() || !platform::ReadGameFile(orgName, org)) return nullptr;
    return ReadScenarioOrgSubtree(org, campaign.commanderUnitId);
}

// Copies the header as it is, rewrites unit and group lines up to the first "-1", and copies the
// rest verbatim. Every line written ends in a newline, even if the source's last one did not.
std::string CopyScenarioText(std::string_view scenarioText, UnitNode* tree) {
    std::vector<std::string> lines = SplitLines(scenarioText);
    std::string out;
    if (lines.empty()) return out;
    int version = ReadScenarioVersion(lines[0]);
    // Units carry their three extras from version 7 on.
    bool extras = version >= 7;
    std::size_t header = std::min<std::size_t>(ScenarioHeaderLineCount(version), lines.size());
    std::size_t i = 0;
    for (; i < header; ++i) out += lines[i] + "\n";
    int32_t groupCount = 0;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string written = line;
        bool keep = true;
        if (line == "-1") {
            out += line + "\n";
            ++i;
            break;
        }
        if (!line.empty() && line[0] == '0') {
            written = RewriteUnitLine(line, tree, extras, keep);
        } else if (!line.empty() && line[0] == '7') {
            int32_t v[6] = {};
            // The sixth number says how many member lines follow: with 2, the next two lines that
            // start with neither '0' nor '7' are rewritten. A short group line counts as having
            // none.
            groupCount = ParseLineNumbers(line, v, 6) == 6 ? v[5] : 0;
        } else {
            if (groupCount-- > 0) written = RewriteGroupUnitLine(line, tree, extras);
        }
        // Besides the units without strength, empty lines in this section are left out.
        if (keep && !written.empty()) out += written + "\n";
    }
    for (; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

bool CopyScenarioWithCampaignUnits(const std::string& scenario, const std::string& battleFile, UnitNode* tree,
                                   std::string* error) {
    std::string text;
    if (!platform::ReadGameFile(scenario, text)) {
        if (error) *error = "The scenario " + scenario + " could not be read.";
        return false;
    }
    return platform::WriteGameFileSafely(battleFile, CopyScenarioText(text, tree), error);
}

std::string ReadScenarioBriefing(std::string_view scenarioText) {
    std::vector<std::string> lines = SplitLines(scenarioText);
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        int32_t first = 0;
        if (ParseLineNumbers(lines[i], &first, 1) == 1 && first == -1) break;
    }
    // The losses table runs to its "0 -1"; then the trailing value, the author and the date.
    for (++i; i < lines.size(); ++i) {
        int32_t v[2];
        if (ParseLineNumbers(lines[i], v, 2) == 2 && v[0] == 0 && v[1] == -1) break;
    }
    // Passes the "0 -1" line and the three after it: found at index 20, the briefing starts at 24.
    // If either marker is missing, i is already past the end and the briefing is empty.
    i += 4;
    std::string briefing;
    for (; i < lines.size(); ++i) {
        if (!briefing.empty()) briefing += ' ';
        briefing += lines[i];
    }
    if (briefing.size() > kDescriptionLineLength) briefing.resize(kDescriptionLineLength);
    return briefing;
}

// Takes the fifth number of the seventh line. An unreadable file gives 1, while a file with too
// few lines gives 0.
int ReadScenarioBattleType(const std::string& battleFile) {
    std::string text;
    if (!platform::ReadGameFile(battleFile, text)) return 1;
    std::vector<std::string> lines = SplitLines(text, 254);
    if (lines.size() < 7) return 0;
    int32_t v[5] = {};
    ParseLineNumbers(lines[6], v, 5);
    return v[4];
}

int32_t ReadBattleFileDate(const std::string& battleFile) {
    std::string text;
    if (!platform::ReadGameFile(battleFile, text)) return 0;
    std::vector<std::string> lines = SplitLines(text, 254);
    int seen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only lines that are exactly "-1" raise the count, because the second test is skipped for
        // others. With the second such line at index 40, the date is read from index 48; if that
        // is past the end, the result is 0.
        if (lines[i] != "-1" || ++seen < 2) continue;
        int32_t date = 0;
        if (i + 8 < lines.size()) ParseLineNumbers(lines[i + 8], &date, 1);
        return date;
    }
    return 0;
}

}  // namespace frontend
