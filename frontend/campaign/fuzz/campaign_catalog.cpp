// The campaign catalogues "chardesc.txt" and "chardesc1.txt".
#include <cstdint>
#include <cstdlib>

#include "frontend/campaign/campaign_catalog.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = platform::testing::FuzzBytes(data, size);
    for (bool numbered : {false, true}) {
        for (const frontend::CampaignCatalogEntry& e : frontend::ReadCampaignCatalog(bytes, numbered)) {
            // Both nation numbers must lie in 0 to 22, and the texts and the theatre list within
            // their caps, before the date lookups run on the entry.
            if (e.theatreIds.size() > frontend::kCatalogTheatreCapacity || e.description.size() > 9999 ||
                e.displayName.size() > 49 || e.nation < 0 || e.nation > 22 || e.enemy < 0 || e.enemy > 22)
                std::abort();
            frontend::CatalogTheatreForDate(e, e.startDate);
            frontend::CatalogTheatreNameForDate(e, e.endDate);
        }
    }
    // substr stops at the end of the bytes, so an input under 40 long, even empty, is passed
    // whole.
    frontend::CommanderNameProblem(std::string(bytes.substr(0, 40)));
    return 0;
}
