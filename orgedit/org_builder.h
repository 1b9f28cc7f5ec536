#pragma once
// The organization builder: turns a platoon type or a template of the
// catalogue into a tree of organization nodes, rolling each weighted choice
// (automatic mode) or asking for it (user mode), and expands the name
// templates of the ".oob" files. A name template holds at most one marker
// that counts; the text before it is dropped:
//   #   the parent's text, then the rest
//   $   a unique number with its ordinal suffix ("3rd"); "$." leaves the suffix off
//   @   a unique number as a Roman numeral
//   $(lo-hi) / @(lo-hi)  the number drawn from lo to hi instead of 1 to 999
//   &   a name from the unit-name list of the entry's nation and level
// No widgets: the user-mode questions go through OrgBuilderQuestions.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "gamedata/heap_string.h"
#include "gamedata/org_tree.h"
#include "gamedata/random.h"
#include "orgedit/available_units.h"
#include "orgedit/name_lists.h"

// The choice and description dialogs of the user-mode builder.
class OrgBuilderQuestions {
public:
    virtual ~OrgBuilderQuestions() = default;
    // The index of the chosen choice of the slot, -1 for none.
    virtual int ChooseSlotChoice(const COrgTemplate& owner, const TemplateSlot& slot) = 0;
    // The text typed for "Enter description for: " followed by subject.
    virtual std::string AskDescription(const std::string& subject) = 0;
};

// The numbers in a range are read up to this bound, so that a range cannot
// ask for megabytes of Roman numerals.
constexpr int32_t kMaxNameNumber = 99999;
// What the description dialog keeps of a typed text.
constexpr std::size_t kMaxDescriptionLength = 79;

// "th" when the tens digit is 1, else "st" "nd" "rd" for 1 2 3, else "th".
const char* OrdinalSuffix(int32_t number);
// Subtractive numerals, thousands as repeated M; "" for 0 and below.
std::string ToRomanNumeral(int32_t number);
// Same number of choices and, position by position, the same entry and probability.
bool SameChoices(const TemplateSlot* a, const TemplateSlot* b);

// The marker of a name template and what surrounds it.
struct NameMarker {
    char marker = 0;       // '#', '$', '@', '&' or 0 for none
    std::string rest;      // the text after the marker (after a range's ')')
    int32_t low = 1, high = 999;
    bool noSuffix = false;  // a '.' follows the marker or the range
};
NameMarker ScanNameTemplate(std::string_view text);

class COrgBuilder {
public:
    explicit COrgBuilder(const COrgNameLists& names) : names_(names) {}

    // Only slots available at this date are built.
    void SetFilterDate(int month, int year) {
        month_ = month;
        year_ = year;
    }
    void SetQuestions(OrgBuilderQuestions* questions) { questions_ = questions; }

    // The random sources. Each is seeded from the clock when first used,
    // unless a seed was given before.
    void SeedChoiceRolls(uint32_t seed) { choices_.emplace(seed); }
    void SeedUnitNames(uint32_t seed) { unitNames_.emplace(seed); }
    void SeedNumbers(uint32_t seed) { numbers_.emplace(seed); }
    void SeedProgramRandom(uint32_t seed) { program_.emplace(seed); }
    // The program-wide source (leader names).
    double RandomFraction();

    // Automatic mode.
    std::unique_ptr<COrgNode> BuildAuto(const CAvailableUnit* entry, const CHeapString& parentText,
                                        COrgFormation* parentNode, const char* nameText);
    std::unique_ptr<COrgFormation> BuildOrgAuto(const COrgTemplate* tmpl, COrgFormation* parentNode,
                                                const CHeapString& parentText, const char* nameText);
    std::unique_ptr<COrgNode> PickChoice(const TemplateSlot& slot, int roll, COrgFormation* parentNode,
                                         const CHeapString& parentText);
    // User mode.
    std::unique_ptr<COrgNode> BuildUser(const CAvailableUnit* entry, const CHeapString& parentText,
                                        COrgFormation* parentNode, const char* nameText);
    std::unique_ptr<COrgFormation> BuildOrgUser(const COrgTemplate* tmpl, COrgFormation* parentNode,
                                                const CHeapString& parentText, const char* nameText);
    int AskChoice(const COrgTemplate& tmpl, const TemplateSlot& slot);
    std::unique_ptr<COrgNode> BuildChoiceUser(const TemplateSlot& slot, int index, COrgFormation* parentNode,
                                              const CHeapString& parentText);

    CHeapString ExpandNameAuto(const char* nameTemplate, const CHeapString& parentText, CHeapString& replacement,
                               const CAvailableUnit* entry);
    CHeapString ExpandNameUser(const char* nameTemplate, const CHeapString& parentText, CHeapString& replacement,
                               const CAvailableUnit* entry);

    // A number of the range not handed out before while one is left; then
    // the number drawn.
    int32_t DrawUniqueNumber(int32_t low, int32_t high);
    CHeapString PickLeaderName(int nation);
    CHeapString PickUnitName(const CAvailableUnit* entry);

private:
    std::unique_ptr<COrgFormation> BuildOrg(const COrgTemplate* tmpl, COrgFormation* parentNode,
                                            const CHeapString& parentText, const char* nameText, bool user);
    std::unique_ptr<COrgNode> NewLeaf(const CAvailableUnit* entry, COrgFormation* parentNode);
    static double Next(std::optional<CRandom>& source);

    const COrgNameLists& names_;
    OrgBuilderQuestions* questions_ = nullptr;
    int month_ = 6, year_ = 41;
    std::optional<CRandom> choices_, unitNames_, numbers_, program_;
    std::unordered_set<int32_t> usedNumbers_;
};
