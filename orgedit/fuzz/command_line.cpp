// The organization editor's command line: the flag and the file left over.
#include <cstdint>
#include <cstdlib>

#include "orgedit/editor_command_line.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = platform::testing::FuzzBytes(data, size);
    OrgEditorCommandLine parsed = ParseOrgEditorCommandLine(text);
    // The file is what is left at the end of the text, and it always sets the flag.
    if (parsed.file.size() > text.size() || text.substr(text.size() - parsed.file.size()) != parsed.file)
        std::abort();
    if (!parsed.file.empty() && !parsed.startedByFrontEnd) std::abort();
    return 0;
}
