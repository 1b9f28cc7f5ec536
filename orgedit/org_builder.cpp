/*
 * Turns a template into a tree of formations and leaves, either by random rolls or by asking the
 * user. Both modes recurse through BuildOrg: it names the formation, picks a choice for each slot
 * available at the filter date, and builds that choice as a child, which may be a template again.
 * The text that replaced a name's marker is handed down as the parent text, so a '#' further down
 * repeats it. Numbers already drawn are kept in the builder and shared by the names it builds.
 */
#include "orgedit/org_builder.h"

#include <cmath>
#include <cstring>

#include "gamedata/platoon_types.h"

namespace {

const char kIndependentUnit[] = "Independent Unit";

bool IsTemplateLevel(int level) { return level >= 1 && level <= kTopTemplateLevel; }

// Null for a leaf entry, which tells the build functions whether to recurse. The level is tested
// before the cast.
const COrgTemplate* AsTemplate(const CAvailableUnit* entry) {
    return entry && IsTemplateLevel(entry->level) ? dynamic_cast<const COrgTemplate*>(entry) : nullptr;
}

// A whole number as the range of a name template writes it: blanks, a sign,
// digits; the value is held to the bound.
int32_t ReadRangeNumber(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        // Capping after each digit keeps the value small, so a long run of digits cannot overflow.
        if (value > kMaxNameNumber) value = kMaxNameNumber;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// A fraction from 0 up to but not including 1 gives 0 to 99, to be compared with percentages:
// 0.375 gives 37.
int Roll(double fraction) { return static_cast<int>(fraction * 100); }

}  // namespace

const char* OrdinalSuffix(int32_t number) {
    // Widened first, because the lowest 32-bit number has no positive counterpart in 32 bits.
    int64_t n = number < 0 ? -static_cast<int64_t>(number) : number;
    // The tens digit decides before the last digit: 12 and 112 take "th", while 22 takes "nd".
    if (n / 10 % 10 == 1) return "th";
    switch (n % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

// Subtracts the largest value that still fits, with the pairs such as 900 and 4 in the table: 1944
// becomes M, CM, XL, IV. The table must stay in descending order. Zero and negative numbers give
// an empty text.
std::string ToRomanNumeral(int32_t number) {
    static const struct {
        int32_t value;
        const char* symbol;
    } kSymbols[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                    {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& s : kSymbols)
        while (number >= s.value) {
            out += s.symbol;
            number -= s.value;
        }
    return out;
}

// Compares entry pointers and probabilities in list order, so the same choices in another order
// count as different. A null slot counts as one without choices.
bool SameChoices(const TemplateSlot* a, const TemplateSlot* b) {
    const auto* x = a ? a->choices.First() : nullptr;
    const auto* y = b ? b->choices.First() : nullptr;
    for (; x && y; x = x->next, y = y->next)
        if (x->value.entry != y->value.entry || x->value.probability != y->value.probability) return false;
    return !x && !y;
}

// Only the first marker is interpreted. The text after it goes to rest, with later markers left as
// they are, and text in front of it is not kept. "$(1-10) Battalion" gives marker '$', low 1, high
// 10 and rest " Battalion".
NameMarker ScanNameTemplate(std::string_view text) {
    NameMarker m;
    std::size_t at = text.find_first_of("#$@&");
    if (at == std::string_view::npos) {
        m.rest = std::string(text);
        return m;
    }
    m.marker = text[at];
    std::size_t restAt = at + 1;
    if ((m.marker == '$' || m.marker == '@') && restAt < text.size() && text[restAt] == '(') {
        // Every scan ends at the end of the text: a range without its '-'
        // or ')' takes what there is.
        std::size_t pos = restAt + 1;
        m.low = ReadRangeNumber(text, pos);
        std::size_t dash = text.find('-', pos);
        if (dash != std::string_view::npos) {
            pos = dash + 1;
            m.high = ReadRangeNumber(text, pos);
        } else {
            m.high = 0;
        }
        std::size_t close = text.find(')', at + 1);
        restAt = close == std::string_view::npos ? text.size() : close + 1;
    }
    if (restAt > text.size()) restAt = text.size();
    m.rest = std::string(text.substr(restAt));
    // A period right after the marker turns the ordinal ending off but stays in rest, so 3 gives
    // "3. Battalion" and not "3rd. Battalion".
    m.noSuffix = !m.rest.empty() && m.rest[0] == '.';
    return m;
}

// Creates a generator only if the source has none yet, so one already in place continues its
// sequence. Choices, numbers, unit names and leader names each draw from their own source, so
// draws from one do not shift the others.
double COrgBuilder::Next(std::optional<CRandom>& source) {
    if (!source) source.emplace();
    return source->Next();
}

double COrgBuilder::RandomFraction() { return Next(program_); }

// The leaf knows its parent, but the parent does not own it until BuildOrg calls AddChild. The
// entry must not be null; both callers check that first.
std::unique_ptr<COrgNode> COrgBuilder::NewLeaf(const CAvailableUnit* entry, COrgFormation* parentNode) {
    auto leaf = std::make_unique<COrgNode>(0);
    leaf->reference = entry->reference;
    leaf->parent = parentNode;
    return leaf;
}

std::unique_ptr<COrgNode> COrgBuilder::BuildAuto(const CAvailableUnit* entry, const CHeapString& parentText,
                                                 COrgFormation* parentNode, const char* nameText) {
    if (!entry) return nullptr;
    if (const COrgTemplate* t = AsTemplate(entry)) return BuildOrgAuto(t, parentNode, parentText, nameText);
    auto leaf = NewLeaf(entry, parentNode);
    // A leader's name text is used as a plain prefix, without expanding markers, and a drawn
    // leader name follows it.
    if (IsLeaderRef(entry)) {
        std::string name = nameText ? nameText : "";
        if (!name.empty()) name += ' ';
        name += PickLeaderName(GetRefNation(entry)).str();
        leaf->SetName(name.c_str());
    } else if (nameText) {
        CHeapString replacement;
        leaf->SetName(ExpandNameAuto(nameText, parentText, replacement, entry));
    } else {
        leaf->SetName(kIndependentUnit);
    }
    return leaf;
}

std::unique_ptr<COrgFormation> COrgBuilder::BuildOrgAuto(const COrgTemplate* tmpl, COrgFormation* parentNode,
                                                         const CHeapString& parentText, const char* nameText) {
    return BuildOrg(tmpl, parentNode, parentText, nameText, false);
}

std::unique_ptr<COrgFormation> COrgBuilder::BuildOrg(const COrgTemplate* tmpl, COrgFormation* parentNode,
                                                     const CHeapString& parentText, const char* nameText, bool user) {
    auto formation = std::make_unique<COrgFormation>(tmpl->level);
    formation->reference = tmpl->reference;
    formation->parent = parentNode;
    CHeapString replacement;
    const char* name = nameText ? nameText : tmpl->name.c_str();
    // The name is expanded before any slot is visited, because this fills replacement, the parent
    // text of all children. It also means a formation draws its number before its children do.
    formation->SetName(user ? ExpandNameUser(name, parentText, replacement, tmpl)
                            : ExpandNameAuto(name, parentText, replacement, tmpl));
    // Automatic mode rolls once for the formation; the roll is drawn again
    // for every slot whose choices differ from the previous slot's, so slots
    // in a row with the same choices share one roll (or one asked choice).
    int pick = user ? -1 : Roll(Next(choices_));
    const TemplateSlot* previous = nullptr;
    for (const TemplateSlot& slot : tmpl->slots) {
        // A skipped slot does not become previous, so the available slots on either side of it can
        // still share a roll.
        if (!slot.IsAvailableAt(month_, year_)) continue;
        if (!SameChoices(&slot, previous)) pick = user ? AskChoice(*tmpl, slot) : Roll(Next(choices_));
        auto child = user ? BuildChoiceUser(slot, pick, formation.get(), replacement)
                          : PickChoice(slot, pick, formation.get(), replacement);
        // A slot may yield nothing, and the formation then simply has one child fewer. Otherwise
        // ownership passes to the formation.
        if (child) formation->AddChild(child.release());
        previous = &slot;
    }
    return formation;
}

// Walks the running sum of probabilities until it passes the roll. With choices of 60 and 40,
// rolls 0-59 take the first and 60-99 the second; with 30 and 50, rolls 80-99 build nothing. Slots
// that share a roll still expand their own names, so each draws its own number.
std::unique_ptr<COrgNode> COrgBuilder::PickChoice(const TemplateSlot& slot, int roll, COrgFormation* parentNode,
                                                  const CHeapString& parentText) {
    int64_t sum = 0;
    for (const SlotChoice& choice : slot.choices) {
        sum += choice.probability;
        if (roll < sum) {
            CHeapString replacement;
            CHeapString name = ExpandNameAuto(slot.name, parentText, replacement, choice.entry);
            // The slot's expanded name becomes the child's name text, and its replacement the
            // child's parent text. If "$(1-3) Battalion" draws 2, the child is "2nd Battalion",
            // and a slot "# Staff" inside it becomes "2nd Staff".
            return BuildAuto(choice.entry, replacement, parentNode, name);
        }
    }
    return nullptr;  // the probabilities add up to less than the roll
}

// Unlike BuildAuto, this has no leader case: a leader gets its expanded name text and no drawn
// name.
std::unique_ptr<COrgNode> COrgBuilder::BuildUser(const CAvailableUnit* entry, const CHeapString& parentText,
                                                 COrgFormation* parentNode, const char* nameText) {
    if (!entry) return nullptr;
    if (const COrgTemplate* t = AsTemplate(entry)) return BuildOrgUser(t, parentNode, parentText, nameText);
    auto leaf = NewLeaf(entry, parentNode);
    if (nameText) {
        CHeapString replacement;
        leaf->SetName(ExpandNameUser(nameText, parentText, replacement, entry));
    } else {
        leaf->SetName(kIndependentUnit);
    }
    return leaf;
}

std::unique_ptr<COrgFormation> COrgBuilder::BuildOrgUser(const COrgTemplate* tmpl, COrgFormation* parentNode,
                                                         const CHeapString& parentText, const char* nameText) {
    return BuildOrg(tmpl, parentNode, parentText, nameText, true);
}

// A single choice at 100 percent is taken without asking. With no one to ask, the answer is -1,
// which leaves the slot empty.
int COrgBuilder::AskChoice(const COrgTemplate& tmpl, const TemplateSlot& slot) {
    const auto* first = slot.choices.First();
    if (first && !first->next && first->value.probability == 100) return 0;
    return questions_ ? questions_->ChooseSlotChoice(tmpl, slot) : -1;
}

std::unique_ptr<COrgNode> COrgBuilder::BuildChoiceUser(const TemplateSlot& slot, int index,
                                                       COrgFormation* parentNode, const CHeapString& parentText) {
    // Tested before the cast, which would turn a negative index into a huge position.
    if (index < 0) return nullptr;
    const auto* chosen = slot.choices.At(static_cast<std::size_t>(index));
    if (!chosen) return nullptr;
    CHeapString replacement;
    CHeapString name = ExpandNameUser(slot.name, parentText, replacement, chosen->value.entry);
    return BuildUser(chosen->value.entry, replacement, parentNode, name);
}

CHeapString COrgBuilder::ExpandNameAuto(const char* nameTemplate, const CHeapString& parentText,
                                        CHeapString& replacement, const CAvailableUnit* entry) {
    NameMarker m = ScanNameTemplate(nameTemplate ? nameTemplate : "");
    switch (m.marker) {
        case 0:
            // Without a marker the parent text is passed on unchanged, so a '#' can still pick it
            // up several levels further down.
            replacement = parentText;
            return CHeapString(nameTemplate ? nameTemplate : "");
        case '#':
            replacement = parentText;
            break;
        case '$': {
            int32_t n = DrawUniqueNumber(m.low, m.high);
            std::string text = std::to_string(n);
            if (!m.noSuffix) text += OrdinalSuffix(n);
            replacement = CHeapString(std::string_view(text));
            break;
        }
        case '@':
            replacement = CHeapString(std::string_view(ToRomanNumeral(DrawUniqueNumber(m.low, m.high))));
            break;
        case '&':
            replacement = PickUnitName(entry);
            break;
    }
    return replacement + m.rest.c_str();
}

// Only the number markers ask the user. The typed text stands in for the number as it is: the
// range is ignored, no ordinal ending is added and nothing is recorded as used. Other names go
// through ExpandNameAuto.
CHeapString COrgBuilder::ExpandNameUser(const char* nameTemplate, const CHeapString& parentText,
                                        CHeapString& replacement, const CAvailableUnit* entry) {
    NameMarker m = ScanNameTemplate(nameTemplate ? nameTemplate : "");
    if (m.marker != '$' && m.marker != '@') return ExpandNameAuto(nameTemplate, parentText, replacement, entry);
    std::string typed = questions_ ? questions_->AskDescription(m.rest) : std::string();
    if (typed.size() > kMaxDescriptionLength) typed.resize(kMaxDescriptionLength);
    replacement = CHeapString(std::string_view(typed));
    return replacement + m.rest.c_str();
}

// Draws a number in the range and, if it is taken, steps upward and wraps from high to low until a
// free one turns up. For 1-3 a fraction of 0.5 gives 2; if 2 is taken it tries 3, then 1. '$' and
// '@' share the used numbers, so a 2 also blocks II.
int32_t COrgBuilder::DrawUniqueNumber(int32_t low, int32_t high) {
    if (low < 1) low = 1;
    // A single number such as "$(5)" is scanned with high 0, and this makes it the range 5-5.
    if (high < low) high = low;
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    int32_t n = static_cast<int32_t>(static_cast<int64_t>(Next(numbers_) * static_cast<double>(span)) + low);
    if (n > high) n = high;
    const int32_t start = n;
    int32_t candidate = n;
    while (usedNumbers_.count(candidate)) {
        candidate = candidate == high ? low : candidate + 1;
        if (candidate == start) break;
    }
    if (!usedNumbers_.count(candidate)) {
        usedNumbers_.insert(candidate);
        return candidate;
    }
    return start;  // the whole range is used up
}

// Picks evenly in one pass without counting first: name i replaces the pick with chance 1/i. Of
// three names, the first survives with 1/2 * 2/3 = 1/3. One fraction is drawn for each name, so
// the list's length affects later draws from the same source.
CHeapString COrgBuilder::PickLeaderName(int nation) {
    CHeapString pick;
    int i = 0;
    for (const CHeapString& name : names_.LeaderNames(nation)) {
        ++i;
        if (RandomFraction() < 1.0 / i) pick = name;
    }
    return pick;
}

// Chosen names are not recorded, so two units can get the same one. A missing entry or an empty
// list gives an empty name.
CHeapString COrgBuilder::PickUnitName(const CAvailableUnit* entry) {
    if (!entry) return CHeapString();
    const CLinkedList<CHeapString>& list = names_.UnitNames(GetRefNation(entry), entry->level);
    const std::size_t count = list.Count();
    if (count == 0) return CHeapString();
    std::size_t k = static_cast<std::size_t>(Next(unitNames_) * static_cast<double>(count));
    // Keeps the index on the last name even if the product reaches count.
    if (k >= count) k = count - 1;
    return list.At(k)->value;
}
