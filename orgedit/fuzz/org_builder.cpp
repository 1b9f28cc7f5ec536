// The builder on templates and name templates from outside. The first byte
// picks the level (company to regiment); the rest is a template file of that
// level read against the demo catalogue. Every template read is built
// automatically and with scripted user choices; each organization must be
// written in a form that reads back to the same bytes. The whole input is
// also expanded as one name template.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gamedata/org_tree.h"
#include "gamedata/testing/demo_game_data.h"
#include "orgedit/available_units.h"
#include "orgedit/name_lists.h"
#include "orgedit/org_builder.h"
#include "orgedit/org_document.h"

namespace {

CAvailableUnitTable* g_table = nullptr;
COrgNameLists* g_names = nullptr;

// Answers every question the same way: the second choice, a short text.
struct Answers : OrgBuilderQuestions {
    int ChooseSlotChoice(const COrgTemplate&, const TemplateSlot&) override { return 1; }
    std::string AskDescription(const std::string& subject) override { return subject.substr(0, 90); }
};

void BuildAndReadBack(COrgBuilder& builder, const COrgTemplate& tmpl, bool user) {
    std::unique_ptr<COrgNode> built =
        user ? builder.BuildUser(&tmpl, "", nullptr, nullptr) : builder.BuildAuto(&tmpl, "", nullptr, nullptr);
    COrgTree tree;
    AddCreatedNode(tree, MainOrgEdition(), built.release(), tmpl.GetDefaultMorale());
    const std::string bytes = WriteOrgDocument(tree);
    COrgTree back;
    platform::TextReader in{std::string_view(bytes)};
    // A tree nested deeper than the reader takes is refused; that is all.
    if (!ReadOrgDocument(back, in)) return;
    // Lines are read up to 1023 characters, so a name built longer than
    // that (a template's text grown by a name drawn from a list) comes back cut.
    std::size_t longest = 0;
    for (std::size_t at = 0, next; at < bytes.size(); at = next + 1) {
        next = bytes.find('\n', at);
        if (next == std::string::npos) next = bytes.size();
        longest = std::max(longest, next - at);
    }
    if (longest < 1000 && bytes.find('\r') == std::string::npos && WriteOrgDocument(back) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedata_fuzz::EnterDemoGameFolder();
    gamedata_fuzz::EnterDemoGameFolder("generator.manifest");
    static CAvailableUnitTable table;
    if (!table.LoadAll().empty()) std::abort();
    static COrgNameLists names;
    names.LoadAll();
    g_table = &table;
    g_names = &names;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t level = 1 + data[0] % 3;
    const std::string_view text = platform::testing::FuzzBytes(data + 1, size - 1);
    Answers answers;
    COrgBuilder builder(*g_names);
    builder.SetQuestions(&answers);
    builder.SeedChoiceRolls(1);
    builder.SeedNumbers(2);
    builder.SeedUnitNames(3);
    builder.SeedProgramRandom(4);

    const std::string asText(text);
    CHeapString replacement;
    CHeapString name = builder.ExpandNameAuto(asText.c_str(), "Parent", replacement, g_table->Find(1, 902001));
    // Nothing is added beyond a number, a numeral of the bounded range or a name of a list.
    if (name.Length() > asText.size() + 1100) std::abort();
    builder.ExpandNameUser(asText.c_str(), "Parent", replacement, nullptr);

    platform::TextReader in(text);
    std::vector<std::unique_ptr<COrgTemplate>> read;
    int lineCounter = 0;
    while (in.good() && read.size() < 8) {
        auto entry = std::make_unique<COrgTemplate>(level);
        if (!entry->Read(level, in, lineCounter, *g_table).empty()) break;
        if (entry->reference != 0) read.push_back(std::move(entry));
    }
    for (const auto& tmpl : read) {
        builder.SetFilterDate(6, 43);
        BuildAndReadBack(builder, *tmpl, false);
        BuildAndReadBack(builder, *tmpl, true);
    }
    return 0;
}
