// The organization file.
#include <cstdint>

#include "gamedata/org_tree.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TextReader in(platform::testing::FuzzBytes(data, size));
    COrgTree tree;
    // The queries run only after a successful read; a failed read skips them, and the input still
    // returns 0.
    if (tree.Read(in)) {
        tree.HighestNumber();
        tree.FindByNumber(tree.nextNumber - 1);
    }
    return 0;
}
