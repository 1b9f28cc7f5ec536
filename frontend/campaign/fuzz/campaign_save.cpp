// The dynamic campaign's save file (".ccd"): read whole, written back as text,
// and read as the selection screen's summary.
#include <cstdint>

#include "frontend/campaign/campaign_record.h"
#include "frontend/common/testing/front_end_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace frontend;
    frontend_fuzz::WriteFile("fuzz.ccd", platform::testing::FuzzBytes(data, size));
    CampaignRecord record;
    if (LoadCampaignSave(record, "fuzz.ccd")) {
        FormatCampaignSave(record);
        FormatCampaignDate(record.currentDate);
    }
    ReleaseCampaignContents(record);
    CampaignRecord summary;
    ReadCampaignSummary("fuzz.ccd", summary);
    ReleaseCampaignContents(summary);
    return 0;
}
