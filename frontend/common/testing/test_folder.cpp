/*
 * Builds the text of data files for tests, which write it through TestFolder; nothing here touches
 * the disk.
 */
#include "frontend/common/testing/test_folder.h"

#include "platform/core/text_writer.h"

namespace frontend::testing {

std::string CatalogueLine(const std::string& designation, int strength, int cost, unsigned classFlags,
                          unsigned capabilityFlags, unsigned third, unsigned fourth, const std::string& name,
                          int fromYear, int fromMonth, int toYear, int toMonth) {
    // Columns 4-19 and the icon token carry values nothing here reads.
    return platform::StrPrintf("%s %d 4 4 40 30 100 4 0 0 1 0 0 0 0 0 1 1 Icon %d %u %u %u %u 0 %d %d %d %d 0 0 0 %s",
                               designation.c_str(), strength, cost, classFlags, capabilityFlags, third, fourth,
                               fromYear, fromMonth, toYear, toMonth, name.c_str());
}

}  // namespace frontend::testing

namespace frontend::testing {

std::string CampaignPdt(const std::vector<std::string>& sections) {
    std::string text;
    // The output holds 13 end lines whatever the input. Entries past the thirteenth are dropped,
    // and the rows of a section must bring their own final line break, or the "-1" would join the
    // last row.
    for (std::size_t i = 0; i < 13; ++i) {
        if (i < sections.size()) text += sections[i];
        text += "-1\n";
    }
    return text;
}

}  // namespace frontend::testing
