#pragma once
// The organization editor's catalogue: the platoon types of the platoon
// catalogue and the organization templates of the ".oob" files, one file of
// templates per level and nation, loaded into one table in that order.
//
// Template grammar. Lines are read one by one; the first "[...]" of a line is
// a comment (an unclosed '[' cuts the line) and a line that holds only a
// comment counts as nothing. A record is a header line, slot lines, and a
// blank line (or the end of the file):
//   header: start-year start-month end-year end-month Lref morale name
//   slot:   start-year start-month end-year end-month [+] choice... name
//   choice: [(probability)] Lref
// with L the level letter (P C B R G D K A) written directly before the
// reference number. Years have two digits; a '0' before a month is skipped.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "gamedata/heap_string.h"
#include "gamedata/linked_list.h"
#include "gamedata/platoon_types.h"
#include "platform/core/text_reader.h"

class CAvailableUnitTable;

// The nations of the two editions: 0-19 for the main game, 0-22 for the sister game.
constexpr int kMainEditionNationCount = 20;
constexpr int kSisterEditionNationCount = 23;
constexpr int kTopTemplateLevel = 7;

// A 7, B 2, C 1, D 5, G 4, K 6, R 3; P and every other character 0.
int OrgLevelFromLetter(char letter);

// One weighted pick of a slot.
struct SlotChoice {
    CAvailableUnit* entry = nullptr;  // an entry of the table (not owned)
    int32_t probability = 100;        // percent

    // "" on success, else the error text.
    std::string Parse(platform::TextReader& line, const CAvailableUnitTable& table);
};

// One place of a template, filled by one of its choices.
struct TemplateSlot {
    CHeapString name;  // a name template
    CLinkedList<SlotChoice> choices;
    int32_t startMonth = 6, startYear = 41, endMonth = 12, endYear = 45;
    uint8_t plus = 0;  // the line carries '+'

    bool IsAvailableAt(int month, int year) const;
    // The level of the first choice's entry (0 without choices).
    int GetLevel() const;
    std::string ParseLine(platform::TextReader& line, const CAvailableUnitTable& table);
};

class COrgTemplate : public CAvailableUnit {
public:
    explicit COrgTemplate(int32_t level) : CAvailableUnit(level) {}

    int32_t GetDefaultMorale() const override { return morale; }

    // Reads one record; a template whose reference is still 0 afterwards
    // (the end of the file, or a header without a reference) is to be dropped.
    std::string Read(int32_t level, platform::TextReader& in, int& lineCounter, const CAvailableUnitTable& table);
    // Stops at the first field that fails and returns its text; what was read
    // before stays.
    std::string ParseHeader(platform::TextReader& line, int32_t level);

    int32_t morale = 6;
    CLinkedList<TemplateSlot> slots;
};

// The next line that is not only a comment, with its comment removed (up to
// 1023 characters); false at the end of the file.
bool ReadTemplateLine(platform::TextReader& in, int& lineCounter, std::string& line);

// The per-level file names: "company%02d.oob" / "company.oob" for level 1 up
// to "army%02d.oob" / "army.oob" for level 7.
const char* TemplateSingleFileName(int level);
const char* TemplateNationFilePattern(int level);

class CAvailableUnitTable {
public:
    explicit CAvailableUnitTable(int nationCount = kMainEditionNationCount) : nationCount_(nationCount) {}
    CAvailableUnitTable(const CAvailableUnitTable&) = delete;
    CAvailableUnitTable& operator=(const CAvailableUnitTable&) = delete;

    // The catalogue, then the templates of levels 1 to 7. The first error
    // ends the loading; what was read stays.
    std::string LoadAll();
    // As the editors' catalogue reader: "platoon%02d.obx" for the edition's
    // nations, "platoon.obx" only when none of them exists.
    std::string LoadPlatoons();
    std::string LoadTemplates(int32_t level, const char* singleName, const char* nationPattern);
    // A missing file is no error (opened stays as it was).
    std::string LoadTemplateFile(int32_t level, const std::string& name, bool& opened);

    // The first entry in loading order with the level and reference.
    CAvailableUnit* Find(int32_t level, uint32_t reference) const;
    bool HasNation(int nation) const;

    void Append(CAvailableUnit* entry) { entries_.Append(entry); }
    void Clear() {
        entries_.Clear();
        index_.clear();
        indexed_ = nullptr;
    }
    int Count() const { return entries_.Count(); }
    int NationCount() const { return nationCount_; }
    const CLinkedList<CAvailableUnit*>& Entries() const { return entries_.Entries(); }

private:
    // Brings the index up to the entries appended since the last look-up.
    void UpdateIndex() const;

    int nationCount_;
    CPlatoonTypeTable entries_;  // owns platoon types and templates alike
    // The first entry of each level and reference, so that reading the
    // templates' choices does not walk the whole table each time.
    mutable std::unordered_map<uint64_t, CAvailableUnit*> index_;
    mutable const CListNode<CAvailableUnit*>* indexed_ = nullptr;  // the last entry in the index
};
