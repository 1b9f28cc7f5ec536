// The editor's command line: the flag and the file name left over.
#include <cstdint>
#include <cstdlib>

#include "platform/testing/fuzz_support.h"
#include "scenedit/editor_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = platform::testing::FuzzBytes(data, size);
    EditorCommandLine parsed = ParseEditorCommandLine(text);
    // The name is what is left at the end of the text, and it always sets the flag.
    if (parsed.fileName.size() > text.size() || text.substr(text.size() - parsed.fileName.size()) != parsed.fileName)
        std::abort();
    if (!parsed.fileName.empty() && !parsed.relaunch) std::abort();
    return 0;
}
