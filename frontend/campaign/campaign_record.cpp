/*
 * Keeps one campaign as a text save and turns it back into a record. FormatCampaignSave writes
 * fixed lines, then the history, the unit ids and the unit tree. LoadCampaignSave reads them by
 * position, so a change to one must be matched in the other. The tree is saved parent before
 * children with a depth on each line, and LinkUnitByDepth rebuilds the links from those depths.
 * SaveCampaign copies the old save to the backup before replacing it, and RestoreCampaignBackup
 * goes the other way. Names ending in ".ccl" are handed to readers that must first be set with
 * SetLinkedCampaignReaders.
 */
#include "frontend/campaign/campaign_record.h"

#include <algorithm>

#include "frontend/campaign/campaign_state.h"
#include "frontend/common/campaign_tables.h"
#include "frontend/common/game_text_file.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/text_lines.h"
#include "platform/core/game_files.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

namespace frontend {

CampaignRecord g_campaign;
CampaignRecord g_campaignSummary;
BriefingMarker g_briefingMarker;

namespace {

constexpr std::size_t kSaveLineLength = 254;
const char kUpgradesLine[] = "XXXXXXX Upgrades XXXXXXXXXXXX ";
const char kUpgradesEnd[] = "XXXXXXXXXXXXXXXXXXX ";

// The function-local static is built on first use, so readers can be registered whatever the order
// in which globals are initialised.
LinkedCampaignReaders& LinkedReaders() {
    static LinkedCampaignReaders readers;
    return readers;
}

bool EndsWith(const std::string& text, const char* tail) {
    std::size_t n = std::char_traits<char>::length(tail);
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string WithoutNewline(std::string text) {
    StripNewline(text);
    return text;
}

// The writer ends the name and text lines with one blank; it is not part of them.
std::string WithoutWriterBlank(std::string text) {
    // One blank at most is removed, so a name that itself ends in blanks keeps its own.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string TrimLeading(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

void WriteNodeLine(platform::TextWriter& out, const UnitNode& n, int depth, bool indent) {
    if (indent)
        for (int i = 0; i < depth; ++i) out << "   ";
    // ParseNodeLine reads these ten numbers in this order. The designation comes last, so an empty
    // one does not shift a number.
    out.Printf("%d %d %d %d %ld %d %ld %ld %ld %d %s \n", depth, n.state, n.strength, n.maxStrength,
               static_cast<long>(n.cost), n.morale, static_cast<long>(n.dateFrom), static_cast<long>(n.dateTo),
               static_cast<long>(n.unitId), n.experience, n.designation.c_str());
    out.Printf("%s \n", WithoutNewline(n.name).c_str());
    out.Printf("%s \n", WithoutNewline(n.text).c_str());
}

// Writes each node, its variants and then its whole subtree before the next sibling. This order is
// what lets the reader restore the links from the depth alone.
void WriteUnitTree(platform::TextWriter& out, const UnitNode* node, int depth) {
    for (const UnitNode* n = node; n; n = n->nextSibling) {
        WriteNodeLine(out, *n, depth, true);
        // The reader takes this many variants and then one closing line, so the count has to equal
        // the length of the chain written below.
        int count = CountUnitVariants(n);
        out.Printf("%d \n", count);
        if (count) {
            out << kUpgradesLine << '\n';
            // Variants carry the depth of their node, but the reader ignores it and chains them by
            // their place between the two marker lines.
            for (const UnitNode* v = n->nextVariant; v; v = v->nextVariant) WriteNodeLine(out, *v, depth, false);
            out << kUpgradesEnd << '\n';
        }
        WriteUnitTree(out, n->firstChild, depth + 1);
    }
}

// "depth state strength max-strength cost morale from to id experience designation"
bool ParseNodeLine(const std::string& line, int& depth, UnitNode& node) {
    // The state is read as 32 bits and narrowed afterwards. On failure the node may be partly
    // filled, and the callers delete it.
    platform::TextReader in{std::string_view(line)};
    int32_t state = 0;
    in >> depth >> state >> node.strength >> node.maxStrength >> node.cost >> node.morale >> node.dateFrom >>
        node.dateTo >> node.unitId >> node.experience;
    if (in.fail()) return false;
    node.state = static_cast<int16_t>(state);
    std::string designation;
    // A line without a designation is still valid; the node then keeps its initial one.
    if (in >> designation) SetDesignation(node, designation);
    return true;
}

// Reads the two lines that follow a number line. False means the file ended first, though the name
// may already be set.
bool ReadNodeTexts(GameTextFile& file, UnitNode& node) {
    std::string line;
    if (!file.ReadLine(line, kSaveLineLength)) return false;
    node.name = WithoutWriterBlank(line);
    if (!file.ReadLine(line, kSaveLineLength)) return false;
    node.text = WithoutWriterBlank(line);
    return true;
}

// Rebuilds the tree from the lines WriteUnitTree wrote. The caller owns the result, which is null
// when not one node could be read. Damaged input ends the reading, and the nodes linked up to then
// are returned.
UnitNode* ReadCampaignUnitTree(GameTextFile& file) {
    UnitNode* root = nullptr;
    UnitNode* cursor = nullptr;
    int previousDepth = 0;
    std::string line;
    while (file.ReadLine(line, kSaveLineLength)) {
        line = TrimLeading(line);
        int32_t first = 0;
        // A blank line, a line without a leading number or a depth of 0 ends the tree.
        if (line.empty() || ParseLineNumbers(line, &first, 1) == 0 || first == 0) break;
        auto* node = new UnitNode;
        int depth = 0;
        if (!ParseNodeLine(line, depth, *node)) {
            delete node;
            break;
        }
        // An incomplete node is still linked below before the loop stops, so it is freed with the
        // rest of the tree.
        bool complete = ReadNodeTexts(file, *node);
        int32_t variants = 0;
        if (complete && file.ReadLine(line, kSaveLineLength)) ParseLineNumbers(line, &variants, 1);
        if (complete && variants > 0) {
            file.ReadLine(line, kSaveLineLength);  // the "Upgrades" line
            UnitNode* tail = node;
            // The count is tested before the read, so after the last variant the closing line is
            // still unread.
            for (int32_t i = 0; i < variants && file.ReadLine(line, kSaveLineLength); ++i) {
                auto* variant = new UnitNode;
                int ignoredDepth = 0;
                // A broken variant is dropped, while those already chained stay with the node.
                if (!ParseNodeLine(TrimLeading(line), ignoredDepth, *variant) || !ReadNodeTexts(file, *variant)) {
                    delete variant;
                    break;
                }
                // Appending at the tail keeps the variants in file order.
                tail->nextVariant = variant;
                tail = variant;
            }
            file.ReadLine(line, kSaveLineLength);  // the closing line
        }
        LinkUnitByDepth(node, depth, root, cursor, previousDepth);
        if (!complete) break;
    }
    return root;
}

// Values that later index tables stay inside them whatever the file holds.
void ClampIndices(CampaignRecord& r) {
    // Both nations index the same tables, so they share one range.
    r.nation = std::clamp(r.nation, 0, kFrontEndNationCount - 1);
    r.enemy = std::clamp(r.enemy, 0, kFrontEndNationCount - 1);
    r.theatre = std::clamp(r.theatre, 0, 5);
    r.portrait = std::clamp(r.portrait, -1, kPortraitCount - 1);
    // Rank -1 is kept as it is; any other value is forced into 1 to kRankCount, so 0 becomes 1.
    if (r.rank != -1) r.rank = std::clamp(r.rank, 1, kRankCount);
    r.commandLevel = std::clamp(r.commandLevel, 0, 5);
    r.aiLevel = std::clamp(r.aiLevel, AI_LEVEL_EASY, AI_LEVEL_IMPOSSIBLE);
    for (int32_t& m : r.medals) m = std::max(m, 0);
}

// Refuses an empty name or one with a path separator, so that the campaign's files stay in the
// current folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

// For depths 1, 2, 3, 2 the second node becomes the root's child and the third its child. The last
// node climbs one level from the third to the second and is added as its sibling under the root.
// Root, cursor and previousDepth carry the state between calls, so start with a null cursor and
// pass the nodes in file order.
void LinkUnitByDepth(UnitNode* node, int depth, UnitNode*& root, UnitNode*& cursor, int& previousDepth) {
    if (!cursor) {
        root = node;
    } else if (depth == previousDepth) {
        node->parent = cursor->parent;
        cursor->nextSibling = node;
    } else if (depth > previousDepth) {
        node->parent = cursor;
        cursor->firstChild = node;
    } else {
        // Never above the root's chain, whatever the depths say.
        UnitNode* up = cursor;
        // The climb stops at a node without a parent. Depths 1, 3, 1 ask for two steps up, but
        // only one exists, so the last node becomes a sibling of the root.
        for (int i = 0; i < previousDepth - depth && up->parent; ++i) up = up->parent;
        while (up->nextSibling) up = up->nextSibling;
        node->parent = up->parent;
        up->nextSibling = node;
    }
    // Nodes arrive in file order, so the newest one is always its parent's last child. Nodes on
    // the root's level have no parent to update.
    if (node->parent) node->parent->lastChild = node;
    cursor = node;
    previousDepth = depth;
}

void ResetCampaignRecord(CampaignRecord& record) { record = CampaignRecord{}; }

void ReleaseCampaignContents(CampaignRecord& record) {
    FreeUnitTree(record.unitTree);
    // Clearing the pointer keeps the record from referring to freed nodes.
    record.unitTree = nullptr;
    FreeCampaignHistory(record.history);
    record.history = nullptr;
}

void InitCampaignHistoryEntry(CampaignHistoryEntry& entry) { entry = CampaignHistoryEntry{}; }

void FreeCampaignHistory(CampaignHistoryEntry* entry) {
    while (entry) {
        // The link has to be read before the entry that holds it is deleted.
        CampaignHistoryEntry* next = entry->next;
        delete entry;
        entry = next;
    }
}

// The record takes ownership. The entry must come from new, since FreeCampaignHistory deletes it.
void PushHistoryEntry(CampaignRecord& record, CampaignHistoryEntry* entry) {
    entry->next = record.history;
    record.history = entry;
}

int CountHistoryEntries(const CampaignRecord& record) {
    int n = 0;
    for (const CampaignHistoryEntry* e = record.history; e; e = e->next) ++n;
    return n;
}

// A dynamic campaign is over on its end date itself, not the day after: with an end date of
// 430705, a current date of 430705 is finished. Dates in yymmdd form compare correctly as plain
// numbers.
bool IsCampaignFinished(const CampaignRecord& record) {
    return record.linked ? record.linkedBattleId < 0 : record.currentDate >= record.endDate;
}

std::string CampaignFileName(const CampaignRecord& record, const char* extension) {
    return record.commanderName + extension;
}

bool CampaignBattleFileExists(const CampaignRecord& record) {
    return platform::GameFileExists(CampaignFileName(record, ".cpn"));
}

bool CampaignBackupExists(const CampaignRecord& record) {
    return platform::GameFileExists(CampaignFileName(record, ".ccx"));
}

std::string FormatCampaignSave(const CampaignRecord& r) {
    platform::TextWriter out;
    out.Printf("%s\n", WithoutNewline(r.commanderName).c_str());
    // The loader splits this line at its first blank, so the designation itself must not contain
    // one.
    if (r.dataSet.empty())
        out.Printf("%s\n", r.designation.c_str());
    else
        out.Printf("%s %s\n", r.designation.c_str(), r.dataSet.c_str());
    out.Printf("%s\n", WithoutNewline(r.unitName).c_str());
    out.Printf("%d %d %d %d %d %d %d\n", r.nation, r.portrait, r.rank, r.commandLevel, r.aiLevel, r.campaignPoints,
               r.enemy);
    out.Printf("%ld %ld %ld %d %d\n", static_cast<long>(r.startDate), static_cast<long>(r.endDate),
               static_cast<long>(r.currentDate), r.dateOffset, r.catalogIndex);
    out.Printf("%d %ld %d\n", r.theatre, static_cast<long>(r.reserved1), r.reserved2);
    out.Printf("%s \n", r.location.c_str());
    out.Printf("%d %d %d %d %d %d \n", r.medals[0], r.medals[1], r.medals[2], r.medals[3], r.medals[4],
               r.medals[5]);
    // The list runs from newest to oldest but is written oldest first. The loader pushes each
    // entry to the front, which restores the order in memory.
    std::vector<const CampaignHistoryEntry*> history;
    for (const CampaignHistoryEntry* e = r.history; e; e = e->next) history.push_back(e);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        out.Printf("%s\n", WithoutNewline((*it)->title).c_str());
        out.Printf("%d %d %d\n", (*it)->date, (*it)->battleType, (*it)->rating);
    }
    // Ends the history for the loader, which otherwise takes the next line as another title.
    out << "-1\n";
    // The next unit id is a global, not part of the record, so loading a save changes it for the
    // whole program. The enemy is written here a second time, and this later value wins on
    // loading.
    out.Printf("%d %d %d\n", g_nextUnitId, r.hqUnitId, r.enemy);
    out << "ORGANIZATION INFORMATION\n";
    // Depths start at 1 because a 0 would end the tree when it is read.
    WriteUnitTree(out, r.unitTree, 1);
    return out.str();
}

// A failed backup does not keep the new save from being written, but the result is still false and
// the message is shown. If the write fails too, its reason replaces the one about the backup.
bool SaveCampaign(const CampaignRecord& record, std::string* error) {
    std::string reason;
    bool ok = false;
    if (!IsPlainFileName(record.commanderName)) {
        reason = "The commander's name \"" + record.commanderName + "\" cannot name a file of the game folder.";
    } else {
        std::string save = CampaignFileName(record, ".ccd");
        // The copy must come before the write, as afterwards the previous state would be gone. A
        // first save has nothing to back up.
        if (platform::GameFileExists(save) && !platform::CopyGameFile(save, CampaignFileName(record, ".ccx")))
            reason = "The backup " + CampaignFileName(record, ".ccx") + " could not be written.";
        std::string writeError;
        if (platform::WriteGameFileSafely(save, FormatCampaignSave(record), &writeError))
            ok = reason.empty();
        else
            reason = "The campaign could not be saved to " + save + ": " + writeError;
    }
    if (!reason.empty()) ShowGeneratorMessage(reason, "Campaign Error", GeneratorMessageIcon::kError);
    // On success this sets the caller's text to "".
    if (error) *error = reason;
    return ok;
}

bool LoadCampaignSave(CampaignRecord& record, const std::string& fileName) {
    if (EndsWith(fileName, ".ccl")) {
        auto& reader = LinkedReaders().loadSave;
        // Without a registered reader the load simply fails.
        return reader ? reader(record, fileName) : false;
    }
    GameTextFile file;
    if (!file.Open(fileName)) return false;
    // The old contents are released only once the file is open, so a missing file leaves the
    // record alone. Fields the save does not hold keep their previous values; pass a reset record
    // if they matter.
    ReleaseCampaignContents(record);
    record.linked = false;
    std::string line;
    auto next = [&]() { return file.ReadLine(line, kSaveLineLength); };

    if (!next()) return false;
    // The name is also the base of the file names, so blanks at its end must not stay.
    TrimTrailingBlanks(line);
    record.commanderName = line;

    if (!next()) return false;
    {
        // Splits at the first blank: "ab cd" gives the designation "ab" and the data set "cd".
        // Without a second word the data set is empty, and a longer one is cut to
        // kDataSetReadLength characters.
        std::size_t start = line.find_first_not_of(" \t");
        std::size_t end = start == std::string::npos ? start : line.find_first_of(" \t", start);
        record.designation = start == std::string::npos ? "" : line.substr(start, end - start);
        record.dataSet = end == std::string::npos || end + 1 >= line.size()
                             ? ""
                             : line.substr(end + 1, kDataSetReadLength);
    }
    if (!next()) return false;
    record.unitName = line;

    if (!next()) return false;
    int32_t v[7];
    int n = ParseLineNumbers(line, v, 7);
    // Six numbers are enough. When the seventh is absent, the enemy is 0 for nation 1 and 1 for
    // every other nation.
    if (n < 6) return false;
    record.nation = v[0];
    record.portrait = v[1];
    record.rank = v[2];
    record.commandLevel = v[3];
    record.aiLevel = v[4];
    record.campaignPoints = v[5];
    record.enemy = n == 7 ? v[6] : (record.nation == 1 ? 0 : 1);

    if (!next()) return false;
    // A line with too few numbers does not fail the load; the record keeps the values it had. The
    // theatre line below works the same way.
    if (ParseLineNumbers(line, v, 5) == 5) {
        record.startDate = v[0];
        record.endDate = v[1];
        record.currentDate = v[2];
        record.dateOffset = v[3];
        record.catalogIndex = v[4];
    }
    if (!next()) return false;
    if (ParseLineNumbers(line, v, 3) == 3) {
        record.theatre = v[0];
        record.reserved1 = static_cast<int16_t>(v[1]);
        record.reserved2 = static_cast<int16_t>(v[2]);
    }
    if (!next()) return false;
    {
        platform::TextReader in{std::string_view(line)};
        std::string word;
        in >> word;
        record.location = word;
    }
    if (!next()) return false;
    // Starting from zeros makes medals missing from a short line count as none.
    int32_t medals[kMedalClasses] = {};
    ParseLineNumbers(line, medals, kMedalClasses);
    std::copy(medals, medals + kMedalClasses, record.medals);
    // Done before the history, so a file that ends in the history still leaves these values in
    // range.
    ClampIndices(record);

    for (;;) {
        if (!next()) return false;
        if (line.compare(0, 2, "-1") == 0) break;
        auto* entry = new CampaignHistoryEntry;
        entry->title = line;
        bool more = next();
        if (more && ParseLineNumbers(line, v, 3) == 3) {
            entry->date = v[0];
            entry->battleType = v[1];
            entry->rating = v[2];
        }
        // Pushed even when its number line is missing, so that the record owns the entry and can
        // free it.
        PushHistoryEntry(record, entry);
        if (!more) return false;
    }
    if (!next()) return false;
    if (ParseLineNumbers(line, v, 3) == 3) {
        g_nextUnitId = v[0];
        record.hqUnitId = v[1];
        // Clamped here because ClampIndices ran before this second enemy value was read.
        record.enemy = std::clamp(v[2], 0, kFrontEndNationCount - 1);
    }
    // From here on a short file is no failure: the tree may be partial or null and the result is
    // still true.
    next();  // "ORGANIZATION INFORMATION"
    record.unitTree = ReadCampaignUnitTree(file);
    return true;
}

int RestoreCampaignBackup(CampaignRecord& record) {
    std::string backup = CampaignFileName(record, ".ccx");
    if (!platform::GameFileExists(backup)) return -1;
    // The linked flag picks the save's extension and so also the reader that loads it again, which
    // is why it has to be right before the call.
    std::string save = CampaignFileName(record, record.linked ? ".ccl" : ".ccd");
    platform::CopyGameFile(backup, save);
    // A linked campaign's map and organization belong to its scenarios.
    platform::DeleteGameFile(CampaignFileName(record, ".cpn"));
    if (!record.linked)
        for (const char* ext : {".org", ".map"}) platform::DeleteGameFile(CampaignFileName(record, ext));
    return LoadCampaignSave(record, save) ? 1 : 0;
}

std::vector<std::string> ListCampaignSaves() {
    std::vector<std::string> saves = platform::ListGameFiles("*.ccd");
    for (std::string& name : platform::ListGameFiles("*.ccl")) saves.push_back(std::move(name));
    return saves;
}

// Succeeds as soon as the file opens; fields whose lines are absent stay as they were. The unit
// tree and the history are neither read nor freed.
bool ReadCampaignSummary(const std::string& fileName, CampaignRecord& record) {
    if (EndsWith(fileName, ".ccl")) {
        auto& reader = LinkedReaders().readSummary;
        return reader ? reader(fileName, record) : false;
    }
    GameTextFile file;
    if (!file.Open(fileName)) return false;
    std::string line;
    if (file.ReadLine(line, kSaveLineLength)) {
        TrimTrailingBlanks(line);
        record.commanderName = line;
    }
    if (file.ReadLine(line, kSaveLineLength)) record.designation = line;
    if (file.ReadLine(line, kSaveLineLength)) record.unitName = line;
    if (file.ReadLine(line, kSaveLineLength)) {
        platform::TextReader in{std::string_view(line)};
        in >> record.nation >> record.portrait >> record.rank;
        // The command level is one digit.
        char level = 0;
        // Only the first character after the rank counts: "3" gives 3, a letter gives 0.
        // ClampIndices then limits the result to 5.
        if (in >> level) record.commandLevel = level >= '0' && level <= '9' ? level - '0' : 0;
    }
    if (file.ReadLine(line, kSaveLineLength)) {
        int32_t v[5];
        if (ParseLineNumbers(line, v, 5) == 5) {
            record.currentDate = v[2];
            record.dateOffset = v[3];
            record.catalogIndex = v[4];
        }
    }
    ClampIndices(record);
    return true;
}

// Replaces both readers together, so one left empty in the argument turns that operation off.
void SetLinkedCampaignReaders(LinkedCampaignReaders readers) { LinkedReaders() = std::move(readers); }

std::string FormatCampaignDate(int32_t date) {
    if (date == 0) return "N/A";
    static const char* const kMonths[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                          "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
    // For 430705, dividing by 100 gives 4307 and the remainder 7 is July; the day is 5 and 43
    // becomes 1943. A month outside 1 to 12 only drops the name, so 431305 gives "5 1943".
    int month = date / 100 % 100;
    int day = std::clamp(date % 100, 1, 31);
    std::string text = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
    return text + platform::StrPrintf("%d %ld", day, static_cast<long>(1900 + date / 10000));
}

}  // namespace frontend
