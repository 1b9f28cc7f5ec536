// The name lists ("leader%d.oob", "company%d.txt" and the other levels' files): one name a line.
#include <cstdint>
#include <fstream>

#include "orgedit/name_lists.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::testing::EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream("leader0.oob", std::ios::binary | std::ios::trunc) << platform::testing::FuzzBytes(data, size);
    COrgNameLists lists;
    lists.LoadLeaderNames("leader%d.oob", 0);
    for (const CHeapString& name : lists.LeaderNames(0)) name.Length();
    return 0;
}
