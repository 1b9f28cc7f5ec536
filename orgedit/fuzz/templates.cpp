// The organization editor's template files. The first byte picks the level
// ('1' to '7' for 1 to 7); the rest is a file of that level. The catalogue
// and the demo's templates are loaded once; each input's records are read
// against them, as the loader reads a file's records one by one.
#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/testing/demo_game_data.h"
#include "orgedit/available_units.h"

namespace {
CAvailableUnitTable* g_table = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedata_fuzz::EnterDemoGameFolder();
    gamedata_fuzz::EnterDemoGameFolder("generator.manifest");
    static CAvailableUnitTable table;
    if (!table.LoadAll().empty()) std::abort();  // the demo data must load
    g_table = &table;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t level = 1 + data[0] % kTopTemplateLevel;
    platform::TextReader in(platform::testing::FuzzBytes(data + 1, size - 1));
    std::vector<std::unique_ptr<COrgTemplate>> read;
    int lineCounter = 0;
    while (in.good()) {
        auto entry = std::make_unique<COrgTemplate>(level);
        if (!entry->Read(level, in, lineCounter, *g_table).empty()) break;
        for (const TemplateSlot& slot : entry->slots) {
            slot.GetLevel();
            slot.IsAvailableAt(6, 43);
        }
        read.push_back(std::move(entry));
    }
    return 0;
}
