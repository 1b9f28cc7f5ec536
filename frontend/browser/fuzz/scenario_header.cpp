// The scenario browser's reader of the facts of a scenario file or saved
// battle, for every choice of what is listed, with the date sort key of what
// it read.
#include <cstdint>
#include <cstdlib>

#include "frontend/browser/scenario_header.h"
#include "frontend/browser/scenario_list.h"
#include "frontend/common/text_lines.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = platform::testing::FuzzBytes(data, size);
    for (bool scenarios : {true, false}) {
        for (char kind : {'S', 'M', 'E', 'H', 'C'}) {
            frontend::ScenarioInfo info;
            frontend::ReadScenarioHeaderText(bytes, info, {scenarios, kind});
            frontend::ScenarioDateSortKey(info.date);
            // Every text stays within its field, the wrapped lines within their buffer.
            if (info.title.size() > frontend::kTitleChars || info.date.size() > frontend::kDateChars ||
                info.author.size() > frontend::kAuthorChars ||
                info.description.size() > frontend::kDescriptionChars || info.sizeClass < 1 ||
                info.sizeClass > 10 || frontend::g_textLineCount > frontend::kTextLineCapacity)
                std::abort();
        }
    }
    return 0;
}
