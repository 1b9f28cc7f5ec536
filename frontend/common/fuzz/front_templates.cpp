// The front end's order-of-battle templates. The first byte picks the file
// ('0' company to '5' corps, '6' army) of nation 01, which the input replaces;
// the other files stay the demo's. The first and the last formation of the
// file are built and expanded at a date of 1943, and the corps lists are taken.
#include <cstdint>
#include <string>

#include "frontend/common/testing/front_end_folder.h"
#include "frontend/common/oob_builder.h"

namespace {

const char* const kFiles[7] = {"Company01.OOB",  "Battalion01.OOB", "Regiment01.OOB", "Brigade01.OOB",
                               "Division01.OOB", "Campaign01.OOB",  "Army01.OOB"};
std::string g_demo[7];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    for (int i = 0; i < 7; ++i) g_demo[i] = frontend_fuzz::ReadFile(kFiles[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    frontend_fuzz::StartInput();
    const int file = static_cast<uint8_t>(data[0] - '0') % 7;
    frontend_fuzz::WriteFile(kFiles[file], platform::testing::FuzzBytes(data + 1, size - 1));
    frontend::GameTextFile text;
    std::string raw, first, last;
    if (text.Open(kFiles[file])) {
        for (int lines = 0; lines < 256 && text.ReadLine(raw); ++lines) {
            std::string line = frontend::CleanTemplateLine(raw);
            if (line.empty()) continue;
            frontend::UnitNode node;
            if (frontend::ParseOrganizationLine(node, line)) (first.empty() ? first : last) = node.designation;
            frontend::FreeUnitTree(node.nextVariant);
        }
    }
    for (const std::string& designation : {first, last})
        if (!designation.empty())
            frontend::FreeUnitTree(
                frontend::BuildOrganization(430601, frontend::DesignationNation(designation), designation));
    for (int role = 0; role < 3; ++role) frontend::ListCorpsOrganizations(1, 430601, role);
    frontend_fuzz::WriteFile(kFiles[file], g_demo[file]);
    return 0;
}
